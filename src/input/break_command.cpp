// "L": forced line breaks, forced page breaks and movement breaks, with the
// new instruments a movement may bring.
#include <cstdio>
#include <iostream>
#include <string>

#include "base/fixed_format.h"
#include "base/index.h"
#include "blockstate.h"
#include "base/diagnostics.h"
#include "input/clefs.h"
#include "input/command_reading.h"
#include "input/lexer.h"
#include "input/midi_symbols.h"
#include "input/numbers.h"
#include "input/score_commands.h"
#include "tex/tex_output.h"
#include "inputline.h"
#include "input/score_tables.h"
#include "notestore.h"
#include "runstate.h"
#include "scorecommands.h"
#include "scorelayout.h"
#include "setup.h"

namespace input {

using namespace cmd;

using base::at;

// What one "L" symbol asks for.
struct BreakRead {
  int system = 0;         // the system its bar starts
  int page = 0;           // "P": the page that system starts, 0 for none
  bool movement = false;  // "M"
  int number = 0;         // "+" n
  bool hasIndent = false; // "i" x
  double indent = 0.0;
  bool continueBars = false; // "c"
  int names = -1;            // "r" +/-, and "n": 1 on, 0 off
  int newNoinst = 0;         // "n" k
  std::array<int, limits::maxStaves + 1> inst{};  // the k instruments
  std::string clefs;         // one clef letter per staff of them
};

// When zub chooses the pages itself, a forced line break may not fit its
// systems; the musician is asked whether to go on.
static void askAboutLineBreak(int n) {
  base::msgout("WARNING! You forced a line break at line " + std::to_string(n) + " but npage = 0.  Continue?");
  inputWarning("You forced a line break at line " + std::to_string(n) + " but npage = 0.");
  std::fflush(stdout);
  std::string answer;
  if (!std::getline(std::cin, answer) || answer.empty() || (answer[0] != 'y' && answer[0] != 'Y'))
    base::errstop();
}

// "n" k, then k instrument numbers of the setup's list, one digit each,
// then one clef letter per staff of those instruments.
static void readNewInstruments(BreakRead& b) {
  int col = in.iccount;
  if (!voiceOneBeforeFirstNote())
    inputError(col, "New instruments (\"n\") only allowed in voice 1 at the start of a block!");
  char c = nextChar();
  if (c < '1' || c > '9') inputError(in.iccount, "New noinst must come here!");
  b.newNoinst = c - '0';
  int staves = 0;
  for (int i = 1; i <= b.newNoinst; ++i) {
    c = nextChar();
    int inst = isDigit(c) ? c - '0' : 0;
    if (inst < 1 || inst > cmds.origNoinst) inputError(in.iccount, "Must enter inst. # from orig. list here!");
    b.inst[at(i)] = inst;
    staves += cmds.origNsperi[at(inst)];
  }
  if (staves > limits::maxStaves) inputError(col, "Number of voices cannot exceed 12");
  for (int k = 1; k <= staves; ++k) {
    c = nextChar();
    if (clefNumberOf(c) < 0) inputError(in.iccount, "Must have t,s,m,a,n,r,b,f or 1-7 as clef symbol here!");
    b.clefs += c;
  }
  b.names = 1;
}

// The options of a movement break, up to the blank.
static void readMovementOptions(BreakRead& b) {
  b.movement = true;
  char c = nextChar();
  while (c != ' ') {
    char stop = ' ';
    switch (c) {
      case '+':
        if (!isDigit(nextChar())) inputError(in.iccount, "Integer required here!");
        b.number = readDigits(stop);
        c = stop;
        continue;
      case 'i':
        if (!startsNumber(nextChar())) inputError(in.iccount, "Decimal number required here!");
        // A fraction of the line width, as the indentation of the setup.
        b.indent = readBodyNumber(stop);
        checkedReal(b.indent, 0.0, maxIndent, numberColumn());
        b.hasIndent = true;
        c = stop;
        continue;
      case 'c': b.continueBars = true; break;
      case 'r': {
        char s = nextChar();
        if (s != '+' && s != '-') inputError(in.iccount, "Must have \"+\" or \"-\" after \"r\" as movement break option!");
        b.names = s == '+' ? 1 : 0;
        break;
      }
      case 'n': readNewInstruments(b); break;
      default: inputError(in.iccount, "Illegal character after Movement break symbol!");
    }
    c = nextChar();
  }
}

// The clef code of a clef letter in the TeX text: t 0, s 1, m 2, a 3,
// n 4, r 5, b 6, f 9; the digits 0 to 6 stand for themselves, 7 for 9.
static char clefCode(char c) {
  int n = clefNumberOf(c);
  return static_cast<char>('0' + (n == 7 ? 9 : n));
}

// The staves of the new movement are those of the chosen instruments, in
// the order given: the staff count, the instruments, their names, clefs
// and separators are rebuilt, and every staff starts with its new clef.
// The final pass writes the new instruments into the TeX text at once.
static void takeNewInstruments(const BreakRead& b) {
  int oldNv = setup.nv;
  takeMovementInstruments(b.newNoinst, b.inst);
  setup.noinst = b.newNoinst;
  setup.nsperi.fill(0);
  for (std::string& name : setup.inameq) name.clear();
  setup.nv = 0;
  for (int i = 1; i <= b.newNoinst; ++i) {
    int inst = b.inst[at(i)];
    setup.nsperi[at(i)] = cmds.origNsperi[at(inst)];
    setup.inameq[at(i)] = cmds.origNames[at(inst)];
    setup.nv += cmds.origNsperi[at(inst)];
  }
  setup.clefq = b.clefs;
  setup.sepsymq.clear();
  for (int i = 1; i <= setup.noinst; ++i) {
    setup.sepsymq.append(at(setup.nsperi[at(i)] - 1), '|');
    setup.sepsymq += '&';
  }
  for (int iv = 1; iv <= setup.nv; ++iv) {
    cmds.clef[at(iv)] = clefNumberOf(b.clefs[at(iv - 1)]);
    cmds.blockStartClef[at(iv)] = cmds.clef[at(iv)];
  }

  if (run.pass != 2) return;
  tex::writeLine("\\newnoi{" + std::to_string(b.newNoinst) + "}%");
  if (oldNv == 1 && setup.nv > 1) tex::writeLine("\\startrule");
  if (oldNv > 1 && setup.nv == 1) tex::writeLine("\\nostartrule");
  int staff = 0;
  for (int i = 1; i <= setup.noinst; ++i) {
    int n = setup.nsperi[at(i)];
    std::string codes;
    for (int k = 0; k < n; ++k) codes += clefCode(b.clefs[at(staff + k)]);
    staff += n;
    if (n > 1) codes = "{" + codes + "}";
    tex::writeLine("\\setstaffs" + fmt::texInt(i) + fmt::texInt(n) + "%");
    tex::writeLine("\\setclef" + fmt::texInt(i) + codes + "%");
  }
  for (int i = 1; i <= setup.noinst; ++i)
    tex::writeLine("\\setname" + fmt::texInt(i) + "{" + (b.names == 1 ? setup.inameq[at(i)] : std::string()) + "}%");
}

// "L" n: the system that starts with the current bar is system n; then
// nothing, "P" p (that system starts page p), "M" (a movement break), or
// "P" p and "M".  The first pass enters the breaks in the layout tables.
void cmd::readLineBreak() {
  int col = in.iccount;
  char c = nextChar();
  if (c < '1' || c > '9') inputError(in.iccount, "Need integer to define forced line break!");
  BreakRead b;
  char stop = ' ';
  b.system = readDigits(stop);
  if (run.pass == 1) {
    if (b.system <= score.linebreak[at(score.nlinebreak)].system)
      inputError(col, "You already forced a line break at a later line!");
    if (setup.npages == 0) askAboutLineBreak(b.system);
    else if (b.system > setup.nsyst) inputError(col, "Forced line break at line num > nsyst!");
  }
  if (stop == 'P') {
    int pcol = in.iccount;
    c = nextChar();
    if (c < '1' || c > '9') inputError(in.iccount, "Need integer to define forced page break!");
    b.page = readDigits(stop);
    if (run.pass == 1) {
      if (b.page > setup.npages) inputError(pcol, "Forced page break at page num > npages!");
      if (b.page <= score.pagebreak[at(score.npagebreak)].page)
        inputError(pcol, "Forced page break numbers must increase!");
    }
    if (stop != ' ' && stop != 'M') inputError(in.iccount, "Illegal character in linebreak symbol!");
  } else if (stop != ' ' && stop != 'M') {
    inputError(in.iccount, "Must have \" \", \"P\", or \"M\" here!");
  }
  if (stop == 'M') readMovementOptions(b);

  if (b.movement) {
    cmds.movementInBlock = true;
    if (!b.hasIndent) b.indent = cmds.lastIndent;
    cmds.lastIndent = b.indent;
    cmds.movement = MovementRequest{true, b.number, b.indent, b.continueBars, b.names, b.newNoinst, b.inst};
    if (b.newNoinst > 0) takeNewInstruments(b);
  }
  if (run.pass == 1) {
    input::addLineBreak(currentBar(), b.system, b.newNoinst > 0 ? setup.nv - 1 : -1);
    if (b.page > 0) input::addPageBreak(b.system, b.page);
    if (b.movement) input::addMovementIndent(b.system, b.indent);
  }
}

}  // namespace input
