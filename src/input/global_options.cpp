// "A" and its option letters, up to the blank: spacing and staff-distance
// values for the layout, switches for the writers, and the lines some of
// them write into the TeX text at once.
#include <string>

#include "blockstate.h"
#include "input/command_reading.h"
#include "input/lexer.h"
#include "input/numbers.h"
#include "tex/tex_output.h"
#include "inputline.h"
#include "midiinput.h"
#include "runstate.h"
#include "scorecommands.h"
#include "slurtables.h"
#include "scorelayout.h"
#include "setup.h"

namespace input {

using namespace cmd;

// The number after an option letter; the character after it is returned
// as the next option letter.
// The bar-line width and the staff-distance multipliers all lie from 0 to maxFactor.
static double optionNumber(char& following) {
  nextChar();
  double x = readBodyNumber(following);
  return checkedReal(x, 0.0, maxFactor, numberColumn());
}

// "p": postscript slurs and hairpins; the first time also the line that
// turns their adjustments off.  Then "l" (ties broken at system breaks) and
// signed letters that turn one adjustment on or off.
static char readPostscriptOption() {
  if (!cmds.postscriptSlurs) tex::writeLine("\\Nosluradjust\\Notieadjust\\nohalfties%");
  cmds.postscriptSlurs = true;
  slurs.ordinarySlurs = false;  // the slur and hairpin readers take the postscript grammar from here on
  if (run.pass == 1) score.postscript = true;
  char c = nextChar();
  if (c == 'l') {
    cmds.breakTies = true;
    c = nextChar();
  }
  while (c == '+' || c == '-') {
    bool on = c == '+';
    char what = nextChar();
    if (what == 's') tex::writeLine(on ? "\\Sluradjust%" : "\\Nosluradjust%");
    else if (what == 't') tex::writeLine(on ? "\\Tieadjust%" : "\\Notieadjust%");
    else if (what == 'h') tex::writeLine(on ? "\\halfties%" : "\\nohalfties%");
    else inputError(in.iccount, "Only letters allowed here are \"s\",\"h\",\"t\"!");
    c = nextChar();
  }
  return c;
}

// "S": one character per staff, "-" for a staff drawn at reduced size,
// "0" for full size.
static void readStaffSizes() {
  for (int iv = 1; iv <= setup.nv; ++iv) {
    char c = nextChar();
    if (c != '-' && c != '0') inputError(in.iccount, "The only legal entries after \"AS\" are \"-,0\"!");
    cmds.fullSize[static_cast<std::size_t>(iv)] = c == '0';
  }
}

void cmd::readGlobalOptions() {
  char c = nextChar();
  while (c != ' ') {
    char following = ' ';
    switch (c) {
      case 'a': {
        double x = optionNumber(following);
        if (run.pass == 1) score.barspace = x;
        c = following;
        continue;
      }
      case 'i': {
        // Only a value given before any bar can still shape the first page.
        double x = optionNumber(following);
        if (run.pass == 1 && atTopOfFirstBlock()) score.firstSysgapMult = x;
        c = following;
        continue;
      }
      case 'I': {
        double x = optionNumber(following);
        if (run.pass == 1) score.sysgapMult = x;
        c = following;
        continue;
      }
      case 'b':
        tex::writeLine("\\bigaccid%");
        cmds.accwidth = cmds.accfit;
        break;
      case 'd': cmds.dotsMoved = true; break;
      case 'e':
        tex::writeLine("\\global\\parskip 0pt plus 12\\Interligne minus 99\\Interligne%");
        cmds.eqMarks = true;
        break;
      case 'o':
        if (run.pass == 1) run.optimize = true;
        break;
      case 'p':
        c = readPostscriptOption();
        continue;
      case 'r':
        tex::writeLine("\\relativeaccid%");
        midiin.midirelacc = true;
        break;
      case 's': cmds.accfit = accfitNever; break;
      case 'S': readStaffSizes(); break;
      case 'v': cmds.largeFormAllowed = !cmds.largeFormAllowed; break;
      default: inputError(in.iccount, "After \"A\" must follow one of the letters abdeiIoprsS!");
    }
    c = nextChar();
  }
}

}  // namespace input
