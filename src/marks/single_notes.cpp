#include "marks/single_notes.h"

#include <cstdlib>

#include "base/bit_fields.h"
#include "notestore.h"
#include "notewords.h"
#include "tex/note_helpers.h"

namespace marks {

static bool isPowerOfTwo(int t) { return t > 0 && (t & (t - 1)) == 0; }

// "p" for a dotted value, "pp" when it is more than 3/2 of its plain part.
static std::string dotSuffix(int t) {
  if (isPowerOfTwo(t)) return "";
  int plain = 1;
  while (plain * 2 <= t) plain *= 2;
  // For 48 the plain part is 32 and 96 > 96 fails, giving "p"; for 56, 112 > 96 gives "pp".
  return 2 * t > 3 * plain ? "pp" : "p";
}

// Notes: the plain values by their ticks, a dotted value by the largest
// plain value it contains, then the pitch letter.
static std::string noteMacro(int ivx, int ip, int middleLine, int voicesOnStaff, int nv) {
  std::size_t v = static_cast<std::size_t>(ivx), p = static_cast<std::size_t>(ip);
  int level = notes.nolev[v][p];
  if (base::testbit(notes.beamw[v][p], beamw::headDown)) --level;
  else if (base::testbit(notes.accw[v][p], accw::headUp)) ++level;
  char d = tex::noteStemDir(notes.nolev[v][p], middleLine, notes.slurw[v][p], voicesOnStaff, ivx, nv);
  std::string pitch = tex::noteLetterAfterMacro(level, middleLine);
  int t = notes.notedur[v][p];
  std::string dir(1, d);
  switch (t) {
    case 1: return "\\cccc" + dir + pitch;
    case 2: return "\\ccc" + dir + pitch;
    case 4: return "\\cc" + dir + pitch;
    case 8: return "\\c" + dir + pitch;
    case 16: return "\\q" + dir + pitch;
    case 32: return "\\h" + dir + pitch;
    case 64: return "\\wh" + pitch;
    case 128: return "\\breve" + pitch;
    default: break;
  }
  std::string suffix = base::testbit(notes.slurw[v][p], slurw::doubleDot) ? "pp" : base::testbit(notes.ornw[v][p], ornw::rightParen) ? "m" : "p";
  std::string base;
  if (t >= 192) base = "breve";
  else if (t >= 96) base = "wh";
  else if (t >= 48) base = "h" + dir;
  else if (t >= 24) base = "q" + dir;
  else if (t >= 12) base = "c" + dir;
  else if (t >= 6) base = "cc" + dir;
  else base = "ccc" + dir;
  return "\\" + base + suffix + pitch;
}

// Rests: short values wrapped in a raise or lower by their offset, long
// values lifted by half the offset.  A second voice's rest without an
// offset of its own stands two levels up; a quarter rest or shorter, three
// interlines tall, goes up four levels instead, so that it clears the
// other voice's note under it as the first voice's rests, four levels
// down, clear the note over them.
constexpr int secondVoiceRest = 2;
constexpr int secondVoiceShortRestRaise = 4;

static std::string restMacro(int ivx, int ip) {
  std::size_t v = static_cast<std::size_t>(ivx), p = static_cast<std::size_t>(ip);
  if (base::testbit(notes.slurw[v][p], slurw::blankRest)) return "";
  int level = notes.nolev[v][p];
  int r = level - 100 * ((level + 20) / 100);
  bool wholeBar = base::testbit(notes.slurw[v][p], slurw::wholeBarRest);
  int t = wholeBar ? 64 : notes.notedur[v][p];
  if (t < 29) {
    std::string name = t < 2 ? "qqs" : t < 4 ? "hs" : t < 8 ? "qs" : t < 15 ? "ds" : "qp";
    name = "\\" + name + dotSuffix(t);
    if (level == secondVoiceRest) r = secondVoiceShortRestRaise;
    if (r == 0) return name;
    return std::string(r > 0 ? "\\raise" : "\\lower") + std::to_string(std::abs(r)) + "\\internote\\hbox{" + name + "}";
  }
  if (r == 0) {
    std::string name = t < 57 ? "hpause" : t < 113 ? (wholeBar && !base::testbit(notes.restw[v][p], restw::restNotCentred) ? "pausc" : "pause")
                                                   : "PAuse";
    return "\\" + name + dotSuffix(t);
  }
  std::string name;
  switch (t) {
    case 32: name = "lifthpause"; break;
    case 48: name = "lifthpausep"; break;
    case 56: name = "lifthpausepp"; break;
    case 64: name = "liftpause"; break;
    case 96: name = "liftpausep"; break;
    case 112: name = "liftpausepp"; break;
    default: name = "liftPAuse"; break;
  }
  std::string lift = std::to_string(r / 2);
  return "\\" + name + (lift.size() == 1 ? lift : "{" + lift + "}");
}

std::string writenote(int ivx, int ip, int middleLine, int voicesOnStaff, int nv) {
  if (base::testbit(notes.restw[static_cast<std::size_t>(ivx)][static_cast<std::size_t>(ip)], restw::rest)) return restMacro(ivx, ip);
  return noteMacro(ivx, ip, middleLine, voicesOnStaff, nv);
}

}  // namespace marks
