// Figures of the figured bass: symbols starting with a digit, "#", "-",
// "n", "_" (a figure at the last note) or "x" (a floating figure), kept in
// the block's figure list for voice 1.
#include <string>
#include <string_view>

#include "blockstate.h"
#include "figures.h"
#include "input/lexer.h"
#include "input/mark_symbols.h"
#include "input/note_store.h"
#include "input/symbol_cursor.h"
#include "inputline.h"
#include "notestore.h"
#include "scorecommands.h"

FigureList figs;

void resetFiguresBlock() {
  figs.nfigs = 0;
  figs.figtime.fill(0);
  figs.figtext.fill(std::string());
  figs.figoff.fill(0);
  figs.hasFig.fill(false);
}

void resetFiguresPass() {
  resetFiguresBlock();
  figs.figbass = 0;
  figs.figFlag = false;
  figs.figOn = false;
  figs.nextfig = 1;
  figs.figdrop.fill(4);
}

namespace input {

// A figure may not come before the block's first note.  A floating figure
// "x" n d stands n x ticks(d) after the start of the last note read, any
// other figure at the last note, which is flagged.  Every character up to
// the blank must be one of " 0123456789#-nx_.:"; the text after the "x"
// part is kept, 10 characters.  Only voice 1 keeps its figures.  In an
// xtuplet a figure may follow its first note only, and not float.
void readFigure(const MarkContext& ctx) {
  int column = in.iccount;
  bool floating = in.charq == 'x';
  if (ctx.inXtuplet) {
    if (!ctx.onFirstXtupletNote) inputError(column, "Figure in xtup only allowed on 1st note!");
    if (floating) inputError(column, "No floating figures in xtuplets!");
  } else if (blk.ivx == 1 && notes.nn[1] == 0) {
    inputError(column, "Cannot put figure before first note in block!");
  }
  int offset = 0;
  int textStart = column;
  if (floating) {
    for (int col = column + 1; col <= column + 2; ++col)
      if (charAt(col) == ' ') inputError(col, "Cannot have a blank here in floating figure!");
    char n = charAt(column + 1);
    char d = charAt(column + 2);
    offset = (isDigit(n) ? n - '0' : 0) * (isDigit(d) ? noteTicks(d - '0', false) : 0);
    textStart = column + 3;
  }
  constexpr std::string_view allowed = " 0123456789#-nx_.:";
  int end = column;
  while (charAt(end + 1) != ' ') {
    ++end;
    if (allowed.find(charAt(end)) == std::string_view::npos)
      inputError(end, ctx.inXtuplet ? "Illegal character in figure in xtuplet!" : "Illegal character in figure!");
  }
  in.iccount = end < limits::lineLength ? end + 1 : limits::lineLength;
  if (blk.ivx != 1) return;

  // "F" stops figures from counting for the layout, and so from being written.
  if (cmds.figuresRegistered) figs.figbass = 1;
  int ip = lastNote();
  std::size_t v = markVoice();
  int start = notes.vtime[v] - notes.notedur[v][static_cast<std::size_t>(ip)];
  int k = newFigure(column);
  std::size_t f = static_cast<std::size_t>(k);
  figs.figtime[f] = start + offset;
  figs.figoff[f] = offset;
  std::string text;
  for (int col = textStart; col <= end && static_cast<int>(text.size()) < limits::figureTextLength; ++col)
    text += charAt(col);
  text.resize(static_cast<std::size_t>(limits::figureTextLength), ' ');
  figs.figtext[f] = text;
  if (!floating) figs.hasFig[static_cast<std::size_t>(ip)] = true;
}

}  // namespace input
