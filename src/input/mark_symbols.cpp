// The dispatch of the mark symbols and the note reader's hook into them.
#include "input/mark_symbols.h"

#include "inputline.h"

namespace input {

static bool startsFigure(char c) {
  return (c >= '0' && c <= '9') || c == '#' || c == '-' || c == 'n' || c == 'x' || c == '_';
}

bool readMarkSymbol(char c) {
  // The default context stands for a symbol outside any xtuplet.
  MarkContext ctx;
  switch (c) {
    case 'o': readOrnament(ctx); return true;
    case '?': readArpeggio(); return true;
    case 's':
    case 't':
    case '(':
    case ')': readSlur(ctx); return true;
    case 'D': readDynamic(); return true;
    case '[': readBeamStart(); return true;
    case ']': readBeamEnd(); return true;
    case 'G': readGraceGroup(); return true;
    case 'X': readShift(); return true;
    default: break;
  }
  // No figure character is a case above, so the order of the two tests changes nothing.
  if (!startsFigure(c)) return false;
  readFigure(ctx);
  return true;
}

// finishNote calls this after storing nolev and notedur and before timeNote.
void noteStored(int ip) {
  completeSlurStarts(ip);
  continueGroupShift(ip);
}

}  // namespace input
