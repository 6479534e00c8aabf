#include "input/block_reader.h"

#include <string>

#include "blockstate.h"
#include "slurtables.h"
#include "base/diagnostics.h"
#include "dynamics.h"
#include "figures.h"
#include "input/lexer.h"
#include "input/line_store.h"
#include "input/literal_tex.h"
#include "input/macro_reader.h"
#include "input/mark_symbols.h"
#include "input/midi_symbols.h"
#include "input/note_symbols.h"
#include "input/symbol_cursor.h"
#include "input/score_commands.h"
#include "input/voice_timing.h"
#include "inputline.h"
#include "linestore.h"
#include "literals.h"
#include "macros.h"
#include "midiinput.h"
#include "notestore.h"
#include "runstate.h"
#include "setup.h"

namespace input {

static char lastNonBlankOfInput() {
  int end = 0;
  for (int i = 1; i <= linestore.nin; ++i) end += linestore.inlen[static_cast<std::size_t>(i)];
  for (int k = end - 1; k >= 0; --k)
    if (linestore.intext[static_cast<std::size_t>(k)] != ' ') return linestore.intext[static_cast<std::size_t>(k)];
  return ' ';
}

// Line and column of the input's last non-blank character, for the editor
// form of the warning about it.
static void lastNonBlankPlace(int& line, int& column) {
  line = linestore.nin;
  column = 1;
  std::size_t off = 0;
  for (int i = 1; i <= linestore.nin; ++i) {
    int n = linestore.inlen[static_cast<std::size_t>(i)];
    for (int c = 1; c <= n; ++c)
      if (linestore.intext[off + static_cast<std::size_t>(c - 1)] != ' ') {
        line = i;
        column = c;
      }
    off += static_cast<std::size_t>(n);
  }
}

// The input must end with "/" (or a comment).  Otherwise warn and read on as
// if " /" had been written after the last line, so its block is closed.
// The second pass then reads the repaired text.  True when reading goes on.
static bool repairEndOfInput() {
  char last = lastNonBlankOfInput();
  if (last == '/' || last == '%') return false;
  base::msgout("WARNING:");
  base::msgout(std::string("Last non-blank character is \"") + last + "\", not \"/,%\"");
  base::msgout(asciiLine(last));
  int line = 0, column = 0;
  lastNonBlankPlace(line, column);
  base::editorReport(line, column, "warning", std::string("Last non-blank character is \"") + last + "\", not \"/,%\"");
  int n = linestore.inlen[static_cast<std::size_t>(linestore.nin)];
  in.endOfInput = false;
  if (n + 2 <= limits::lineLength) {
    appendToLine(linestore.nin, " /", 2);
    // Read on in the last line, right after its old end.
    in.lineq[static_cast<std::size_t>(n + 1)] = ' ';
    in.lineq[static_cast<std::size_t>(n + 2)] = '/';
    in.iccount = n;
  } else {
    // No room on the last line: the "/" gets a line of its own.
    appendLine(" /", 2);
    in.iccount = limits::lineLength;
  }
  return true;
}

// The input may end only between blocks: music after the last complete
// block that lacks its closing "/" is an error, never silently dropped.
BlockResult readBlock() {
  resetBlockStateBlock();
  resetNoteStoreBlock();
  resetLiteralsBlock();
  beginBlockCommands();
  resetDynamicsBlock();
  resetFiguresBlock();
  resetMidiInputBlock();
  carrySlurStarts();
  startVoice();
  for (;;) {
    char c = ' ';
    takeNonBlank(c);
    if (in.endOfInput) {
      if (run.pass == 1 && repairEndOfInput()) continue;
      checkNoOpenRecording();
      if (blk.blockBegun) inputEndedInBlock();
      return BlockResult::EndOfInput;
    }
    if (c == '%' && in.iccount == 1) {
      in.iccount = limits::lineLength;
      continue;
    }
    blk.blockBegun = true;
    in.charq = c;
    if ((c >= 'a' && c <= 'g') || c == 'r') {
      readNoteSymbol();
    } else if (c == 'z') {
      readChordNote();
    } else if (c == '.' || c == ',') {
      readPairSymbol();
    } else if (c == '|') {
      readBarLine(in.iccount);
    } else if (c == '\\') {
      readLiteralTex();
    } else if (c == 'M') {
      readMacroSymbol();
    } else if (c == '/') {
      readVoiceEnd(in.iccount);
      if (blk.blockEnded) {
        endBlockCommands();
        return BlockResult::Block;
      }
    } else if (isScoreCommand(c)) {
      readScoreCommand();
    } else if (c == 'I') {
      readMidiSymbol();
    } else if (readMarkSymbol(c)) {
    } else {
      inputError(in.iccount, "This character is not allowed here!",
                 asciiLine(c));
    }
  }
}

void resetReadersPass() {
  resetLineStoreCursor();
  resetInputLinePass();
  resetMacrosPass();
  resetSetupPass();
  resetBlockStatePass();
  resetNoteStorePass();
  resetSlurTablesPass();
  resetDynamicsPass();
  resetFiguresPass();
  resetMidiInputPass();
}

}  // namespace input
