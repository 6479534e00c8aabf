/*
 * Turns note levels, times and durations into the pieces of TeX text and the stem choices that go
 * into a note section. The clef record is reset at each bar and then searched by ncmid, whose
 * middle line feeds the letter, stem and rest functions. Pitch letters depend on the shared
 * lastOctave, so they must be requested once each and in the order they are written.
 */
#include "tex/note_helpers.h"

#include <cmath>
#include <string>

#include "barclefs.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "notestore.h"
#include "notewords.h"
#include "scorecommands.h"
#include "setup.h"

BarClefs barclefs;

// Slot 1 of each staff holds the clef in force at the bar's start, at time 0; ncmid relies on it
// as its fallback.
void resetBarClefsBar(const std::array<int, limits::maxStaves + 1>& startLevels) {
  barclefs.count.fill(1);
  for (auto& t : barclefs.time) t.fill(0.0);
  for (std::size_t iv = 0; iv < barclefs.level.size(); ++iv) {
    barclefs.level[iv].fill(0);
    barclefs.level[iv][1] = startLevels[iv];
  }
}

namespace tex {

int lastOctave = 0;
char lastStemDir = 'u';

// Rounds toward minus infinity for a positive b, where plain division would round toward zero:
// floorDiv(-1, 7) is -1.
static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

static char upcaseq(char c) {
  if (c > 60 && c < 122) return static_cast<char>(c - 32);
  std::string text = "Warning, upcaseq was called with improper argument: ";
  text += c;
  base::internalError(text);
}

// Octave 0 runs from level 27 ("a") to 33 ("g"); middle C (29) is "c".
// MusiXTeX reads an upper-case letter two octaves below its lower-case
// one ("C" is two octaves below middle C, on any staff), so on a bass staff
// the octave marks count from two octaves higher.
std::string noteLetter(int level, int middleLine) {
  int octave = floorDiv(level + 1, 7) - 4;
  // Level 34 gives octave 1 and "a"; with lastOctave 0 the result is "{'a}", and a second call
  // returns just "a".
  char letter = static_cast<char>(98 + level - 7 * floorDiv(level + 1, 7));
  if (middleLine == 23) {
    letter = upcaseq(letter);
    octave += 2;
  }
  if (octave == lastOctave) return std::string(1, letter);
  std::string text = "{";
  if (octave > lastOctave) text.append(static_cast<std::size_t>(octave - lastOctave), '\'');
  else text.append(static_cast<std::size_t>(lastOctave - octave), '`');
  text += letter;
  text += '}';
  lastOctave = octave;
  return text;
}

std::string afterMacroName(const std::string& pitch) { return pitch.size() == 1 ? " " + pitch : pitch; }

std::string noteLetterAfterMacro(int level, int middleLine) { return afterMacroName(noteLetter(level, middleLine)); }

// Staff 2 reads index 0; a staff past the end of sepsymq gets "&".
std::string separatorBefore(int iv) {
  std::size_t k = static_cast<std::size_t>(iv - 2);
  return k < setup.sepsymq.size() ? std::string(1, setup.sepsymq[k]) : std::string("&");
}

std::string separatorsTo(int iv) {
  std::string seps;
  for (int k = 2; k <= iv; ++k) seps += separatorBefore(k);
  return seps;
}

int ncmid(int iv, double time) {
  int c = barclefs.count[static_cast<std::size_t>(iv)];
  if (c == 1) return barclefs.level[static_cast<std::size_t>(iv)][1];
  // Searches backwards for the latest change; the 0.001 lets a clef change at the note's own time
  // count.
  for (int k = c; k >= 1; --k)
    if (barclefs.time[static_cast<std::size_t>(iv)][static_cast<std::size_t>(k)] - 0.001 < time)
      return barclefs.level[static_cast<std::size_t>(iv)][static_cast<std::size_t>(k)];
  base::internalError("Problem in ncmid()");
}

int log2dur(int ticks) { return static_cast<int>(std::log(static_cast<double>(ticks)) / 0.6931472 + 0.0001); }

bool isDotted(int ivx, int ip) {
  int d = notes.notedur[static_cast<std::size_t>(ivx)][static_cast<std::size_t>(ip)];
  if (d == 0) return false;
  // A note following one of zero duration ends an xtuplet, so its duration is no sign of a dot.
  if (ip >= 2 && notes.notedur[static_cast<std::size_t>(ivx)][static_cast<std::size_t>(ip - 1)] == 0) return false;
  // 24 ticks give about 4.585, dotted; 16 give 4.0005, whose fraction stays under the 0.001 limit.
  double x = std::log(static_cast<double>(d)) / 0.6931472 + 0.0005;
  return x - std::floor(x) > 0.001;
}

char stemDir(double meanLevel, int middleLine) {
  if (middleLine == 23 && std::fabs(meanLevel - middleLine) < 0.001 && cmds.bassMidUp) return 'u';
  return meanLevel - middleLine >= -0.001 ? 'l' : 'u';
}

char noteStemDir(int level, int middleLine, std::uint32_t slurw, int voicesOnStaff, int ivx, int nv) {
  char d;
  if (base::testbit(slurw, slurw::stemForced)) d = base::testbit(slurw, slurw::stemUp) ? 'u' : 'l';
  else if (voicesOnStaff == 1) d = stemDir(level, middleLine);
  else d = ivx > nv ? 'u' : 'l';
  lastStemDir = d;
  return d;
}

int restLevel(int level, std::uint32_t restw, int side, int middleLine, int multiplicity) {
  if (!base::testbit(restw, restw::rest)) return level;
  // Brings the level into -20 to 79, an offset from the middle line: 98 becomes -2, 104 becomes 4.
  int r = level - 100 * floorDiv(level + 20, 100);
  int d;
  if (multiplicity <= 0) d = 2 * side;
  else if (multiplicity == 2) d = 2 * side - 1;
  else if (multiplicity == 4) d = 4 * side + 1;
  else d = multiplicity * side;
  return r + middleLine + d;
}

}  // namespace tex
