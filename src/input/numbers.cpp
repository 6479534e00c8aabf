#include "input/numbers.h"

#include <cmath>
#include <cstdio>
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

// The column where the number read last began.
static int lastNumberStart = 0;

int numberColumn() { return lastNumberStart; }

static std::string realText(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

[[noreturn]] static void outOfRange(int column, const std::string& lo, const std::string& hi) {
  inputError(column, "Number out of range!", "Allowed range: " + lo + " to " + hi);
}

int checkedInt(double value, int lo, int hi, int column) {
  // A real too large for a long never reaches lround.
  long n = std::fabs(value) < 2147483648.0 ? std::lround(value) : static_cast<long>(hi) + 1;
  if (n < lo || n > hi) outOfRange(column, std::to_string(lo), std::to_string(hi));
  return static_cast<int>(n);
}

double checkedReal(double value, double lo, double hi, int column) {
  if (!(value >= lo && value <= hi)) outOfRange(column, realText(lo), realText(hi));
  return value;
}

// Converts columns from..to of lineq; a run of "." or "-" alone reads as 0.
static double convert(int from, int to) {
  std::string text(in.lineq.data() + from, static_cast<std::size_t>(to - from + 1));
  return std::strtod(text.c_str(), nullptr);
}

double readBodyNumber(char& stop) {
  int start = in.iccount;
  lastNumberStart = start;
  if (!isNumberChar(charAt(start), false)) notANumber(start, charAt(start));
  int col = start;
  while (col < limits::lineLength && isNumberChar(charAt(col + 1), false)) ++col;
  in.iccount = col + 1 <= limits::lineLength ? col + 1 : limits::lineLength;
  stop = col + 1 <= limits::lineLength ? charAt(col + 1) : ' ';
  return convert(start, col);
}

double readSetupNumber() {
  char c = ' ';
  for (;;) {
    if (in.iccount >= limits::lineLength) {
      do {
        if (!fetchFileLine()) inputError(1, "The input ended inside the setup section!");
      } while (charAt(1) == '%');
      in.iccount = 0;
    }
    c = charAt(++in.iccount);
    if (c != ' ') break;
  }
  int start = in.iccount;
  lastNumberStart = start;
  if (!isNumberChar(c, true)) notANumber(start, c);
  while (in.iccount < limits::lineLength && isNumberChar(charAt(in.iccount + 1), true)) ++in.iccount;
  return convert(start, in.iccount);
}

int readSetupInt(int lo, int hi) {
  double value = readSetupNumber();
  return checkedInt(value, lo, hi, in.iccount);
}

}  // namespace input
