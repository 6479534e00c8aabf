/*
 * Scans an unsigned number from the body, or a possibly negative one from the setup section, out
 * of the shared line buffer, and moves in.iccount past what it used. Body reads start on the
 * current column and stay on one line; setup reads start one column later and may fetch further
 * lines.
 */
#include "input/numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/characters.h"
#include "input/lexer.h"
#include "inputline.h"

namespace input {

using base::charAt;


static bool isNumberChar(char c, bool setup) {
  return (c >= '0' && c <= '9') || c == '.' || (setup && c == '-');
}

static void notANumber(int col, char c) {
  inputError(col, std::string("Found \"") + c + "\" instead of number");
}

// Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
static int roundToInt(double x) { return static_cast<int>(std::lround(x)); }

// Converts columns from..to of lineq; a run of "." or "-" alone reads as 0.
static double convert(int from, int to) {
  std::string text(in.lineq.data() + from, static_cast<std::size_t>(to - from + 1));
  return std::strtod(text.c_str(), nullptr);
}

double readBodyNumber(char& stop) {
  int start = in.iccount;
  if (!isNumberChar(charAt(start), false)) notANumber(start, charAt(start));
  int col = start;
  while (col < limits::lineLength && isNumberChar(charAt(col + 1), false)) ++col;
  // With "12d" from column 4, iccount becomes 6 and stop 'd'. A number ending in the last column
  // leaves iccount there, with stop blank.
  in.iccount = col + 1 <= limits::lineLength ? col + 1 : limits::lineLength;
  stop = col + 1 <= limits::lineLength ? charAt(col + 1) : ' ';
  return convert(start, col);
}

int readBodyInt(char& stop) { return roundToInt(readBodyNumber(stop)); }

double readSetupNumber() {
  char c = ' ';
  for (;;) {
    if (in.iccount >= limits::lineLength) {
      do {
        if (!fetchFileLine()) inputError(1, "The input ended inside the setup section!");
      } while (charAt(1) == '%');
      // The increment below then starts at column 1.
      in.iccount = 0;
    }
    c = charAt(++in.iccount);
    if (c != ' ') break;
  }
  int start = in.iccount;
  if (!isNumberChar(c, true)) notANumber(start, c);
  while (in.iccount < limits::lineLength && isNumberChar(charAt(in.iccount + 1), true)) ++in.iccount;
  // iccount stays on the number's last character, since the next call advances before reading.
  return convert(start, in.iccount);
}

int readSetupInt() { return roundToInt(readSetupNumber()); }

}  // namespace input
