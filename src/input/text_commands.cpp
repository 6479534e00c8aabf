// Titles "T", page numbers "P", header and text lines "h" and "l", and the
// page height and line width "h", "w" (and "l") with a number.
#include <cmath>
#include <string>

#include "blockstate.h"
#include "base/diagnostics.h"
#include "input/command_reading.h"
#include "input/lexer.h"
#include "input/numbers.h"
#include "inputline.h"
#include "runstate.h"
#include "scorecommands.h"
#include "scorelayout.h"

namespace input {

// Vertical offsets of titles and headers, either way.
constexpr int maxTextOffset = 99;

using namespace cmd;

// "T" and a letter; the text is the whole next input line: "i" the
// instrument line, "t" the title (perhaps followed by a signed number that
// moves the block up or down), "c" the composer.  The first pass only
// counts them for the page layout.
void cmd::readTitle() {
  char kind = nextChar();
  if (kind != 'i' && kind != 't' && kind != 'c') inputError(in.iccount, "Must put \"i\", \"t\", or \"c\" after \"T\"!");
  int shift = 0;
  if (kind == 't' && (peekChar() == '+' || peekChar() == '-')) {
    int sign = signOf(nextChar());
    nextChar();
    char stop = ' ';
    double x = sign * readBodyNumber(stop);
    shift = checkedInt(x, -maxTextOffset, maxTextOffset, numberColumn());
  }
  std::string text = takeTextLine(titleTextLength);
  if (run.pass == 1) {
    score.titleFlags |= kind == 'i' ? 1 : kind == 't' ? 2 : 4;
    return;
  }
  if (kind == 'i') cmds.instrumentTitle = text;
  if (kind == 't') {
    cmds.title = text;
    cmds.titleShift = shift;
  }
  if (kind == 'c') cmds.composer = text;
  cmds.titlesPending = true;
}

// "P": page numbers from the page where the block starts.  Digits give
// that page's number (1 when absent or 0); "l" or "r" say that it is a
// left-hand or right-hand page.  "c" ends the symbol with a centred header:
// a double-quoted text, the text up to the blank, or nothing (the title).
void cmd::readPageNumbers() {
  int col = in.iccount;
  if (!voiceOneBeforeFirstNote()) inputError(col, "Only allowed at beginning of block!");
  int number = 0;
  char side = ' ';
  int mode = 0;
  std::string text;
  for (char c = nextChar(); c != ' '; c = nextChar()) {
    if (isDigit(c)) {
      number = checkedInt(10 * number + (c - '0'), 0, maxDigitsValue, in.iccount);
    } else if (c == 'l' || c == 'r') {
      side = c;
    } else if (c == 'c') {
      char q = nextChar();
      if (q == ' ') {
        mode = 2;
      } else if (q == '"') {
        int open = in.iccount;
        int close = open + 1;
        while (close <= limits::lineLength && charAt(close) != '"') ++close;
        if (close > limits::lineLength) inputError(open, "Missing close quote after page number command (P)!");
        text.assign(in.lineq.data() + open + 1, static_cast<std::size_t>(close - open - 1));
        in.iccount = close;
        mode = 1;
      } else {
        for (; q != ' '; q = nextChar()) text += q;
        mode = 1;
      }
      break;
    } else {
      inputError(in.iccount, "Only \"l\",\"r\",\"c\" or digit allowed after \"P\"!");
    }
  }
  cmds.pageNumbers = true;
  cmds.firstPageNumber = number == 0 ? 1 : number;
  cmds.pageSide = side;
  cmds.pageHeaderMode = mode;
  cmds.pageHeaderText = text;
}

// "h", "w" or "l" with a number and a unit: the page height ("h") or the
// line width ("w", "l") in whole points; the unit is "p" points (also when
// none is given), "i" inches or "m" millimetres.
static void readDimension(char letter) {
  int col = in.iccount;
  if (!atTopOfFirstBlock()) inputError(col, "Symbol must go at top of first input block!");
  nextChar();
  char unit = ' ';
  double x = readBodyNumber(unit);
  double factor = 1.0;
  if (unit == 'i') factor = 72.0;
  else if (unit == 'm') factor = 72.0 / 25.4;
  else if (unit != 'p' && unit != ' ') inputError(in.iccount, "Illegal unit; must be \"p\",\"i\",or\"m\"!");
  if (unit != ' ') expectBlank(nextChar());
  // TeX sets no dimension of 16384 points or more, and ships no page much
  // taller than 16359 points.
  double points = std::floor(checkedReal(x * factor, 1.0, 16000.0, col + 1) + 0.5);
  if (run.pass != 1) return;
  if (letter == 'h') score.pageheight = points;
  else score.linewidth = points;
}

// "h" or "l" in column 1, then the whole next line: a header ("h", with a
// signed vertical offset) or a text line ("l").  In the second pass they
// must stand in voice 1 before the block's first note.
static void readHeaderOrTextLine(char letter, char c) {
  int col = in.iccount;
  if (col != 1) inputError(col, "\"h\" or \"l\" must be first character in line!");
  int offset = 0;
  if (c == '+' || c == '-') {
    if (letter == 'l') inputError(col + 1, "\"+\" or \"-\" not permitted here!");
    int sign = signOf(nextChar());
    if (!isDigit(peekChar())) inputError(in.iccount + 1, "There must be a digit here!");
    nextChar();
    char stop = ' ';
    double x = sign * readBodyNumber(stop);
    offset = checkedInt(x, -maxTextOffset, maxTextOffset, numberColumn());
  }
  if (run.pass == 2 && !voiceOneBeforeFirstNote()) {
    base::consoleOut(std::string("You entered \"") + letter + "\" not at beginning of block");
    base::errstop();
  }
  std::string text = takeTextLine(letter == 'h' ? headerTextLength : limits::lineLength);
  if (letter == 'h') {
    if (run.pass == 1) score.pageHeader = true;
    cmds.headerText = text;
    cmds.headerOffset = offset;
    cmds.headerPending = true;
  } else {
    cmds.textLine = text;
    cmds.textLinePending = true;
  }
}

void cmd::readSizeOrText() {
  char letter = in.charq;
  char c = peekChar();
  if (!startsNumber(c) && c != '+' && c != '-' && c != ' ')
    inputError(in.iccount + 1, "Illegal character after \"l\", \"w\", or \"h\"!");
  if (letter == 'w' && !startsNumber(c)) inputError(in.iccount + 1, "Symbol \"w\" (width) must be followed by a digit!");
  if (startsNumber(c)) readDimension(letter);
  else readHeaderOrTextLine(letter, c);
}

}  // namespace input
