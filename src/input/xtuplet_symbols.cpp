// The notes of an xtuplet after its first, and the few marks that may
// stand between them.
#include "blockstate.h"
#include "input/lexer.h"
#include "input/mark_symbols.h"
#include "input/note_symbols.h"
#include "input/symbol_cursor.h"
#include "input/voice_timing.h"
#include "inputline.h"

namespace input {

// Between the notes of an xtuplet only these may stand: ornaments (no
// fermata or segno), slurs, figures on the first note, "X" shifts, chord
// notes, dynamics, "?" and comment lines.  The notes themselves are a-g
// or "r"; a "D" or "F" note counts twice.  The last note may not be a rest.
void readXtupletGroup(int count, int filled, int groupDur) {
  MarkContext ctx;
  ctx.inXtuplet = true;
  ctx.onFirstXtupletNote = true;
  while (filled < count) {
    char c = ' ';
    takeNonBlank(c);
    if (in.endOfInput) inputEndedInBlock();
    if (c == '%') {
      if (in.iccount != 1) inputError(in.iccount, "Comment must have \"%\" in column 1!");
      in.iccount = limits::lineLength;
      continue;
    }
    in.charq = c;
    if (isNoteLetter(c) || c == 'r') {
      filled += readXtupletNote(count - filled, groupDur);
      ctx.onFirstXtupletNote = false;
      continue;
    }
    switch (c) {
      case 'o': readOrnament(ctx); break;
      case 's':
      case 't':
      case '(':
      case ')': readSlur(ctx); break;
      case 'X': readShift(); break;
      case 'z': readChordNote(); break;
      case 'D': readDynamic(); break;
      case '?': readArpeggio(); break;
      case 'M': inputError(in.iccount, "Macros not yet allowed in xtuplets!");
      default:
        if (isDigit(c) || c == '#' || c == '-' || c == 'n' || c == 'x' || c == '_') {
          readFigure(ctx);
          break;
        }
        inputError(in.iccount, "In xtup, this character is not allowed!");
    }
  }
}

}  // namespace input
