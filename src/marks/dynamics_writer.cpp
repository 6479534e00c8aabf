#include "marks/dynamics_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "barassembly.h"
#include "base/bit_fields.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "base/index.h"
#include "beamstate.h"
#include "dynamics.h"
#include "hairpins.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "secondpass.h"
#include "setup.h"
#include "slurtables.h"
#include "tex/note_helpers.h"
#include "tex/tex_output.h"
#include "texout.h"

HairpinState hairpins;

void resetHairpinsPass() {
  hairpins.hpinlevel.fill(0);
  hairpins.hpinopen.fill(false);
  hairpins.hpinuser.fill(0);
  hairpins.hpinsys.fill(0);
  hairpins.hpendlevel = 0;
}

namespace marks {

using base::at;
using base::getbits;
using base::testbit;

namespace {

constexpr int firstHairpinCode = 13;

// The marks by code 1-12: their names, how far a mark is raised when its
// note has several dynamics (levels), and how far a hairpin that starts
// after it on the same note, or ends before it, is moved (note heads).
struct MarkFacts {
  const char* name;
  int stacking;
  double hairpinAfter;
  double hairpinBefore;
};
constexpr std::array<MarkFacts, 13> markFacts = {{
    {"", 0, 0.0, 0.0},
    {"pppp", 0, 2.2, -2.7},
    {"ppp", 0, 1.7, -2.2},
    {"pp", 0, 1.2, -1.7},
    {"p", 0, 0.7, -1.2},
    {"mp", 0, 1.3, -2.3},
    {"mf", 1, 1.3, -2.1},
    {"f", 1, 0.4, -1.0},
    {"fp", 1, 0.8, -1.7},
    {"sfz", 1, 1.2, -2.1},
    {"ff", 1, 0.8, -1.6},
    {"fff", 1, 1.2, -1.9},
    {"ffff", 1, 1.6, -2.3},
}};

// A text dynamic's characters in note heads, for a hairpin that starts
// after it on the same note.
constexpr double textCharWidth = 0.7;

bool isMark(int code) { return code >= 1 && code < firstHairpinCode; }
bool isHairpin(int code) { return code >= firstHairpinCode; }

// With ordinary slurs 13 starts any hairpin and 14, 15 end one; with
// postscript slurs 13 and 14 start one and 15 ends it.
bool startsHairpin(int code) { return code == 13 || (code == 14 && !slurs.ordinarySlurs); }
bool endsHairpin(int code) { return code == 15 || (code == 14 && slurs.ordinarySlurs); }

const char* hairpinMacro(int code) {
  static constexpr std::array<const char*, 3> ordinary = {"\\hpstrt", "\\hpcend", "\\hpdend"};
  static constexpr std::array<const char*, 3> postscript = {"\\Icresc", "\\Idecresc", "\\Tcresc"};
  return (slurs.ordinarySlurs ? ordinary : postscript)[static_cast<std::size_t>(code - firstHairpinCode)];
}

// Hairpins are numbered by their voice, 1 to 12.
std::string hairpinNumber(int ivx) { return ivx <= 9 ? std::to_string(ivx) : "{" + std::to_string(ivx) + "}"; }

// The horizontal argument: "0", or x note heads with one decimal in braces.
std::string shiftArg(double x) {
  if (std::fabs(x) < 0.001) return "0";
  return "{" + fmt::fixedReal(x, fmt::widthF1(x), 1) + "}";
}


int userLevel(std::uint32_t w) { return testbit(w, dynw::vGiven) ? static_cast<int>(getbits(w, dynw::vOffset)) - 64 : 0; }

// The level below which the note's marks hang, and the horizontal base
// under the note.  A rest: the bottom line.  A note with its stem up: the
// bottom line or one level under the note (the lowest of a chord).  A stem
// down: seven levels under the note, half a head to the left, under the
// stem; under an "l" beam below the level the beam start left for it.
// Then five levels more for the mark itself.
struct Base {
  int level;
  double x;
  bool stemUp;
};

// The lowest end level of the open downward slurs and ties of the voice
// (the note's own level n among them), or 0 when none is open.  A slur
// hangs about two levels under its ends and sags up to about three more,
// and a mark reaches some three levels above the level it hangs from: a
// mark that hangs nine levels under the lower end stays clear of the curve.
constexpr int slurClearance = 9;

int lowestOpenSlurBelow(int ivx, int n) {
  int iv = barasm.staffOf[at(ivx)];
  int voiceInStaff = ivx > setup.nv ? 1 : 0;
  int low = 0;
  for (int k = 1; k <= slurs.nslur; ++k) {
    std::uint32_t tag = slurs.slurtag[at(k)];
    if (!testbit(tag, slurtag::opens) || getbits(tag, slurtag::note) != 0 || testbit(tag, slurtag::up)) continue;
    if (getbits(tag, slurtag::staff) != iv || getbits(tag, slurtag::voiceInStaff) != voiceInStaff) continue;
    int start = getbits(slurs.slurpos[at(k)], slurpos::level);
    if (start <= 0 || start > 60) start = n;
    int end = std::min(start, n);
    low = low == 0 ? end : std::min(low, end);
  }
  return low;
}

Base baseLevel(int ivx, int ip, int middle, int ib) {
  std::size_t v = at(ivx);
  std::uint32_t rw = notes.restw[v][at(ip)];
  int bottom = middle - 4;
  Base b{bottom, 0.0, false};
  if (testbit(rw, restw::rest)) {
    b.level -= 5;
    return b;
  }
  int n = testbit(notes.beamw[v][at(ip)], beamw::chordMain) ? notes.chordbot[v][at(ip)] : notes.nolev[v][at(ip)];
  bool drawnBeam = ib > 0 && beams.beamOn[v];
  char stem;
  if (drawnBeam) {
    stem = barasm.beamside[v][at(ib)];
  } else if (ib > 0 && !testbit(notes.slurw[v][at(ip)], slurw::stemForced)) {
    stem = barasm.beamside[v][at(ib)];  // a note of an xtuplet whose beam is not drawn
  } else {
    int iv = barasm.staffOf[v];
    stem = tex::noteStemDir(notes.nolev[v][at(ip)], middle, notes.slurw[v][at(ip)], notes.nvmx[at(iv)], ivx, setup.nv);
  }
  if (stem == 'u') {
    b.stemUp = true;
    b.level = std::min(bottom, n - 1);
  } else if (!drawnBeam) {
    b.level = std::min(bottom, n - 7);
    b.x = -0.5;
  } else {
    b.x = -0.5;
    b.level = n - 5;
    for (int k = 1; k <= beams.sideLevels[v]; ++k)
      if (beams.sideLevelIp[v][at(k)] == ip) b.level = beams.sideLevel[v][at(k)] + 1;
  }
  b.level -= 5;
  // Under a slur or tie of this voice that runs below the notes and is open
  // here (drawn from this note or an earlier one), the marks hang below the
  // slur's curve rather than through it.
  int slurLow = lowestOpenSlurBelow(ivx, n);
  if (slurLow > 0) b.level = std::min(b.level, slurLow - slurClearance);
  // Under an xtuplet whose number (and bracket) stands below the notes, the
  // marks hang below those, wherever the bracket's slope takes it.
  if (ib > 0 && beams.tupletOn[v] && beams.tupletSide[v] == -1) {
    int k = beams.tupletIndex[v];
    double offset = k >= 1 && k <= beams.tupletCount[v] ? beams.tupletOffset[v][at(k)] : 0.0;
    int drop = std::abs(static_cast<int>(std::lround(beams.slopeMedian[v] * offset)));
    b.level = std::min(b.level, beams.tupletLevel[v] - 5 - drop);
  }
  return b;
}

// The text of the k-th text dynamic of the note: the entries with its key,
// in order, after the one used last.
std::string textOf(int key, int& lastUsed) {
  for (int t = lastUsed + 1; t <= dyns.ntext; ++t) {
    if (dyns.textKey[at(t)] != key) continue;
    lastUsed = t;
    std::string text = dyns.text[at(t)];
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  base::internalError("Abnormal stop in putdyn");
}

}  // namespace

// For each dynamic, in order (code c, the k-th of the note's m):
//   level y = base + 1 for "pppp".."mp" (their descender) + 2 for a hairpin;
//   v = y - bottom line, then the score's vertical offset;
//   a hairpin end is drawn at the lower of its start's and its own level;
//   x = the horizontal base, + 0.4 for the narrow p-marks, "fp" and "sfz"
//   under an up stem, + the score's horizontal offset;
//   with several dynamics a mark with stacking 1 is raised a level, and a
//   hairpin that starts after a mark (ends before one) moves right (left)
//   by the mark's width, or by 0.3 heads next to another hairpin.
// A postscript hairpin measures x in internotes from the head's left edge;
// its start gets a blank level that is filled in when its end is known.
void putdyn(int ivx, int ip, int middle, int ib) {
  std::size_t v = at(ivx);
  std::array<int, limits::maxDynamics + 1> entry{};
  int m = 0;
  for (int k = 1; k <= dyns.ndyn; ++k) {
    std::uint32_t w = dyns.dynw[at(k)];
    if (static_cast<int>(getbits(w, dynw::voice)) != ivx) continue;
    int note = static_cast<int>(getbits(w, dynw::note));
    if (note > ip) break;
    if (note == ip) entry[at(++m)] = k;
  }
  Base base = baseLevel(ivx, ip, middle, ib);
  int bottom = middle - 4;
  bool ordinary = slurs.ordinarySlurs;
  int lastText = 0;
  auto codeOf = [&](int k) { return static_cast<int>(getbits(dyns.dynw[at(entry[at(k)])], dynw::code)); };

  for (int k = 1; k <= m; ++k) {
    std::uint32_t w = dyns.dynw[at(entry[at(k)])], w2 = dyns.dynw2[at(entry[at(k)])];
    int c = codeOf(k);
    std::string text = c == 0 ? "\\txtdyn" : isMark(c) ? "\\zubdyn" : hairpinMacro(c) + hairpinNumber(ivx);

    int y = base.level + (c >= 1 && c <= 5 ? 1 : 0) + (isHairpin(c) ? 2 : 0);
    int level = y - bottom;
    if (startsHairpin(c)) {
      hairpins.hpinopen[v] = true;
      hairpins.hpinlevel[v] = level;
      hairpins.hpinuser[v] = userLevel(w);
      hairpins.hpinsys[v] = sp.isyst;
    } else if (endsHairpin(c)) {
      hairpins.hpinopen[v] = false;
      hairpins.hpendlevel = level;
      level = std::min(level, hairpins.hpinlevel[v]);
    }
    level += userLevel(w);

    double x = base.x;
    if (base.stemUp && ((c >= 1 && c <= 4) || c == 8 || c == 9)) x += 0.4;
    if (testbit(w2, dynw2::hGiven)) x += (static_cast<int>(getbits(w2, dynw2::hOffset)) - 256) * 0.1;
    if (m > 1) {
      if (isMark(c)) level += markFacts[at(c)].stacking;
      if (endsHairpin(c) && k < m) {
        int next = codeOf(k + 1);
        x += isMark(next) ? markFacts[at(next)].hairpinBefore : -0.3;
      }
      if (startsHairpin(c) && k > 1) {
        int prev = codeOf(k - 1);
        if (isMark(prev)) x += markFacts[at(prev)].hairpinAfter;
        else if (prev == 0) x += textCharWidth * static_cast<double>(dyns.text[at(lastText)].find_last_not_of(' ') + 1);
        else x += 0.3;
      }
    }
    if (isHairpin(c) && !ordinary) x = (x + 0.5) * 6.0 / 2.5;

    if (!startsHairpin(c)) text += fmt::texInt(level);
    else if (!ordinary) text += "{   }";
    text += shiftArg(x);
    if (isMark(c)) {
      text += "\\";
      text += markFacts[at(c)].name;
    } else if (c == 0) {
      std::string words = textOf(ip * 16 + ivx, lastText);
      text += std::string(setup.musicsize == 20 ? "{\\medtype" : "{\\normtype") + "\\it " + words + "}";
    }
    tex::addstr(text);

    // An ordinary hairpin that started in an earlier system: its start
    // becomes one that also draws the hairpin to the end of its own system,
    // at this end's level, on this voice's staff.
    if (endsHairpin(c) && ordinary && hairpins.hpinsys[v] != sp.isyst) {
      std::string start = "\\hpstrt" + hairpinNumber(ivx);
      std::string broken = std::string(c == 14 ? "\\hpcbrk" : "\\hpdbrk") + hairpinNumber(ivx) + fmt::texInt(level) +
                           "{" + tex::separatorsTo(barasm.staffOf[v]) + "}";
      if (!fillback(start, broken) && run.texon) base::internalError("Problem finding the start of a hairpin in putdyn");
    }
    // The postscript start written bars ago now gets its level: the lower
    // of its two ends, with the offset the score gave at the start.
    if (endsHairpin(c) && !ordinary) {
      int start = hairpins.hpinuser[v] + std::min(hairpins.hpendlevel, hairpins.hpinlevel[v]);
      tex::flushOutbuf();
      std::string pattern = "cresc" + hairpinNumber(ivx);
      if (!fillback(pattern + "{   }", pattern + fmt::texInt(start)) && run.texon)
        base::internalError("Problem finding the start of a hairpin in putdyn");
    }
  }
}

void passUnderHairpin(int ivx, int ip, int middle, int ib) {
  std::size_t v = at(ivx);
  if (!hairpins.hpinopen[v]) return;
  int level = baseLevel(ivx, ip, middle, ib).level + 2 - (middle - 4);
  hairpins.hpinlevel[v] = std::min(hairpins.hpinlevel[v], level);
}

bool fillback(std::string_view pattern, std::string_view replacement) {
  for (auto line = texout.work.rbegin(); line != texout.work.rend(); ++line) {
    std::size_t at = line->find(pattern);
    if (at == std::string::npos) continue;
    line->replace(at, pattern.size(), replacement);
    return true;
  }
  return false;
}

}  // namespace marks
