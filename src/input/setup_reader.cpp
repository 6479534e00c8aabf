/*
 * Reads the setup section in a fixed order, refusing bad input at its column, and fills the setup
 * record. Each stage relies on the one before: the staff count bounds the instruments, the
 * instrument count says how many name lines follow, and both shape the clef line and its
 * separators. The column in in.iccount carries the reading position from number to number, while
 * names, clefs and path each take a fresh line.
 */
#include "input/setup_reader.h"

#include <cmath>
#include <string>

#include "base/characters.h"
#include "input/clefs.h"
#include "input/durations.h"
#include "input/lexer.h"
#include "input/numbers.h"
#include "inputline.h"
#include "runstate.h"
#include "setup.h"
#include "texout.h"

Setup setup;

void resetSetupPass() {
  setup.nv = 0;
  setup.noinst = 0;
  setup.nsperi.fill(0);
  setup.mtrnum = 0;
  setup.mtrden = 0;
  setup.mtrnump = 0;
  setup.mtrdenp = 0;
  setup.xmtrnum0 = 0.0;
  setup.isig = 0;
  setup.npages = 0;
  setup.nsyst = 0;
  setup.musicsize = 0;
  setup.fracindent = 0.0;
  setup.lenbar = 0;
  setup.lenbar0 = 0;
  for (std::string& name : setup.inameq) name.clear();
  setup.inameLine.fill(0);
  setup.clefq.clear();
  setup.sepsymq.clear();
  setup.pathq.clear();
  setup.lpath = 0;
  setup.firstClefTreble = false;
  setup.hasType0 = false;
}

namespace input {

using base::charAt;


// Both columns are included and trailing blanks are dropped. A blank range, or one with to = from
// - 1, gives an empty string.
static std::string lineText(int from, int to) {
  std::string text(in.lineq.data() + from, static_cast<std::size_t>(to - from + 1));
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// Fetches lines until one does not start with "%"; false at the end of input.
static bool fetchNonComment() {
  do {
    if (!fetchFileLine()) return false;
  } while (charAt(1) == '%');
  return true;
}

static void fetchRequired() {
  if (!fetchNonComment()) inputError(1, "The input ended inside the setup section!");
}

static bool startsWithDashes() { return charAt(1) == '-' && charAt(2) == '-' && charAt(3) == '-'; }

static void readType0() {
  setup.hasType0 = true;
  for (;;) {
    // Fetches directly rather than through fetchNonComment, so TeX lines that start with "%" are
    // kept too.
    if (!fetchFileLine()) inputError(1, "You did not terminate type 0 TeX input with \"---\"");
    if (startsWithDashes()) break;
    if (run.pass == 2) texout.topLines.push_back(lineText(1, limits::lineLength));
  }
}

static bool isClefChar(char c) { return clefNumberOf(c) >= 0; }

// Each number is taken as read (a real) and refused with the setup's own
// message where it has one, before the one checked conversion makes it an
// integer in the range its use allows.
static void readNumbers() {
  double v = readSetupNumber();
  if (v >= limits::maxStaves + 0.5) inputError(in.iccount, "Number of voices cannot exceed 12");
  if (v < 0.5) inputError(in.iccount, "There must be at least one staff!");
  setup.nv = checkedInt(v, 1, limits::maxStaves, in.iccount);

  v = readSetupNumber();
  // Written as a negated "less than", so that a NaN is refused as well.
  if (std::fabs(v) < 0.5 || !(std::fabs(v) < setup.nv + 0.5))
    inputError(in.iccount, "The number of instruments must be from 1 to the number of staves!");
  setup.noinst = checkedInt(v, -setup.nv, setup.nv, in.iccount);
  // A negative count means that the staves of each instrument follow: 4 staves with -2, 3, 1 give
  // two instruments of 3 and 1 staves.
  if (setup.noinst < 0) {
    setup.noinst = -setup.noinst;
    int total = 0;
    for (int i = 1; i <= setup.noinst; ++i) {
      v = readSetupNumber();
      if (v < 0.5) inputError(in.iccount, "Every instrument must have at least one staff!");
      // Only the staves still free may be taken: with 3 of 4 used, 1 passes and 2 is refused. The
      // total can therefore only fall short, which the test after the loop catches.
      if (!(v < setup.nv - total + 0.5))
        inputError(in.iccount, "Staves per instrument must add up to the number of staves!");
      int n = checkedInt(v, 1, setup.nv, in.iccount);
      setup.nsperi[static_cast<std::size_t>(i)] = n;
      total += n;
    }
    if (total != setup.nv) inputError(in.iccount, "Staves per instrument must add up to the number of staves!");
  } else {
    // With a positive count the first instrument takes all the staves the others leave: 4 staves
    // and 2 instruments give 3 and 1.
    setup.nsperi[1] = setup.nv - setup.noinst + 1;
    for (int i = 2; i <= setup.noinst; ++i) setup.nsperi[static_cast<std::size_t>(i)] = 1;
  }

  v = readSetupNumber();
  if (v < 0.5) inputError(in.iccount, "The meter numerator must be at least 1!");
  setup.mtrnum = checkedInt(v, 1, maxMeterNumber, in.iccount);
  v = readSetupNumber();
  if (!(v > -0.5 && v < 16.5)) inputError(in.iccount, "The meter denominator must be 0, 1, 2, 3, 4, 6, 8 or 16!");
  setup.mtrden = checkedInt(v, 0, 16, in.iccount);
  // 9 is ruled out before the lookup, since it is not among the denominators allowed; any other
  // code without a length gives 0 and is refused below.
  int unit = setup.mtrden == 9 ? 0 : ticksOfCode(setup.mtrden);
  if (unit == 0) inputError(in.iccount, "The meter denominator must be 0, 1, 2, 3, 4, 6, 8 or 16!");
  setup.mtrnump = readSetupInt(-maxMeterNumber, maxMeterNumber);
  setup.mtrdenp = readSetupInt(0, maxMeterNumber);
  setup.xmtrnum0 = readSetupNumber();
  if (setup.xmtrnum0 < 0) inputError(in.iccount, "The pickup length cannot be negative!");
  setup.lenbar = setup.mtrnum * unit;
  // A pickup is at most one bar: the bar assembly measures its bar within a full one.
  if (!(setup.xmtrnum0 * unit < setup.lenbar + 0.5))
    inputError(in.iccount, "The pickup cannot be longer than a bar!");
  // The pickup is a real count of meter units, so it may be fractional: at 16 ticks a unit, 0.5
  // becomes 8 ticks.
  setup.lenbar0 = checkedInt(setup.xmtrnum0 * unit, 0, setup.lenbar, in.iccount);
  setup.isig = readSetupInt(-maxKey, maxKey);
  double pages = readSetupNumber();
  // The columns are kept because the range checks come only after later numbers have been read,
  // and a refusal should still point at its own number.
  int pagesColumn = in.iccount;
  double systems = readSetupNumber();
  int systemsColumn = in.iccount;
  setup.musicsize = readSetupInt(1, maxMusicSize);
  double indent = readSetupNumber();
  setup.fracindent = checkedReal(indent, 0.0, maxIndent, in.iccount);
  // Compared after rounding, so that 2.4 pages and 2 systems count as equal and pass.
  if (std::round(pages) > std::round(systems)) inputError(in.iccount, "Error in input file: npages > nsyst");
  if (pages < -0.5 || systems < -0.5) inputError(in.iccount, "The numbers of pages and systems cannot be negative!");
  setup.npages = checkedInt(pages, 0, limits::maxSystems, pagesColumn);
  setup.nsyst = checkedInt(systems, 0, limits::maxSystems, systemsColumn);
}

static void readNames() {
  for (int i = 1; i <= setup.noinst; ++i) {
    fetchRequired();
    // A blank line is accepted and gives an empty name; the line number is stored under the same
    // index.
    setup.inameq[static_cast<std::size_t>(i)] = lineText(1, limits::instrumentNameLength);
    setup.inameLine[static_cast<std::size_t>(i)] = in.linenum;
  }
}

static void readClefs() {
  fetchRequired();
  for (int k = 1; k <= setup.nv; ++k)
    if (!isClefChar(charAt(k))) inputError(k, "There should be a clef symbol here!");
  // The blank proves that the line has no more clefs than staves. Text after it is not looked at.
  if (charAt(setup.nv + 1) != ' ') inputError(setup.nv + 1, "There should be a blank here!");
  setup.clefq.assign(in.lineq.data() + 1, static_cast<std::size_t>(setup.nv));
  // Columns count from 1 but clefq from 0, so clefq[0] is the clef of the first staff.
  setup.firstClefTreble = setup.clefq[0] == 't';
  // '|' joins a staff to the next one of its instrument; '&' ends an instrument.
  setup.sepsymq.clear();
  for (int i = 1; i <= setup.noinst; ++i) {
    int n = setup.nsperi[static_cast<std::size_t>(i)];
    // Instruments of 3 and 1 staves give "||&&", one character for each staff.
    setup.sepsymq.append(static_cast<std::size_t>(n - 1), '|');
    setup.sepsymq += '&';
  }
}

// The path names the directory of the TeX file; a control character in it
// (a NUL would end the file name early) is refused.
static void readPath() {
  fetchRequired();
  // The path ends at the first blank, so it cannot contain one. On a line without blanks the scan
  // stops at lineLength + 1.
  int blank = 1;
  while (blank <= limits::lineLength && charAt(blank) != ' ') ++blank;
  for (int k = 1; k < blank; ++k) {
    // Without the unsigned type, bytes from 128 up could be negative where char is signed, and
    // would be refused as control characters.
    unsigned char c = static_cast<unsigned char>(charAt(k));
    if (c < 32 || c == 127) inputError(k, "The pathname cannot contain control characters!");
  }
  // An empty path, with a blank in column 1, is allowed and skips both checks.
  if (blank > 1) {
    char last = charAt(blank - 1);
    if (last != '/' && last != ':' && last != '\\')
      inputError(blank, "Last character of pathname is not \"/\",\":\", or \"\\\"!");
    if (blank - 1 > limits::pathLength - 1) inputError(blank, "Pathname cannot be longer than 39 characters!");
  }
  setup.pathq = lineText(1, blank - 1 > 0 ? blank - 1 : 0);
  setup.lpath = static_cast<int>(setup.pathq.size());
}

void readSetup() {
  if (!fetchNonComment()) inputError(1, "The input ended inside the setup section!");
  if (startsWithDashes()) {
    readType0();
    // The closing dashes use up their line, so the numbers start on the next one. Without type 0
    // TeX the line just fetched already holds the first number, and reading starts before its
    // column 1.
    in.iccount = limits::lineLength;
  } else {
    in.iccount = 0;
  }
  readNumbers();
  readNames();
  readClefs();
  readPath();
  // Marks the path line as used up, so that reading goes on with the line after it.
  in.iccount = limits::lineLength;
}

}  // namespace input
