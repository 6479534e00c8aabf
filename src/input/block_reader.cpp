#include "input/block_reader.h"

#include <string>

#include "blockstate.h"
#include "driver/diagnostics.h"
#include "input/lexer.h"
#include "input/line_store.h"
#include "input/literal_tex.h"
#include "input/macro_reader.h"
#include "inputline.h"
#include "linestore.h"
#include "literals.h"
#include "notestore.h"
#include "runstate.h"
#include "setup.h"

BlockState blk;

void resetBlockStatePass() {
  blk.block = 0;
  blk.iv = 1;
  blk.ivx = 1;
  blk.blockEnded = false;
  blk.nbarb = 0;
  blk.barsBefore = 0;
  blk.ibaroff = 0;
}

void resetBlockStateBlock() {
  ++blk.block;
  blk.iv = 1;
  blk.ivx = 1;
  blk.blockEnded = false;
  blk.nbarb = 0;
}

namespace input {

// Symbols whose readers zub does not have yet stop the run by name, so a
// score is never written with parts of it silently dropped.
struct PendingSymbol {
  const char* firsts;  // first characters of the symbol
  const char* what;    // what the symbol is, for the message
};

static const PendingSymbol pendingSymbols[] = {
    {"abcdefgr", "note and rest"},
    {".,", "note pair"},
    {"z", "chord note"},
    {"?", "arpeggio"},
    {"G", "grace note"},
    {"o", "ornament"},
    {"st()", "slur and tie"},
    {"D", "dynamic"},
    {"[]", "forced beam"},
    {"X", "shift"},
    {"0123456789#-n_", "figure"},
    {"x", "xtuplet"},
    {"I", "MIDI"},
    {"|", "bar line"},
    {"mCRVBPWTAKSLFhlw", "score command"},
};

static const char* pendingKind(char c) {
  for (const PendingSymbol& p : pendingSymbols)
    if (std::string_view(p.firsts).find(c) != std::string_view::npos) return p.what;
  return nullptr;
}

// "/" ends the music of the current voice.  A blank after it starts the next
// staff (or ends the block after the last staff); any other character ("//")
// starts the current staff's second voice.  The rest of the line is skipped.
static void readVoiceEnd() {
  char next = ' ';
  take(next);
  if (next == ' ') {
    if (blk.iv == setup.nv) {
      blk.blockEnded = true;
    } else {
      ++blk.iv;
      blk.ivx = blk.iv;
    }
  } else {
    int ivx = blk.ivx <= setup.nv ? setup.nv + 1 : blk.ivx + 1;
    if (ivx > limits::maxVoices) {
      driver::msgout("Cannot have more than 12 lines of music at once");
      driver::errstop();
    }
    blk.ivx = ivx;
  }
  blk.nbarb = 0;
  in.iccount = limits::lineLength;
}

static char lastNonBlankOfInput() {
  int end = 0;
  for (int i = 1; i <= linestore.nin; ++i) end += linestore.inlen[static_cast<std::size_t>(i)];
  for (int k = end - 1; k >= 0; --k)
    if (linestore.intext[static_cast<std::size_t>(k)] != ' ') return linestore.intext[static_cast<std::size_t>(k)];
  return ' ';
}

// The input must end with "/" (or a comment).  Otherwise warn and read on as
// if " /" had been written after the last line, so its block is closed.
// The second pass then reads the repaired text.  True when reading goes on.
static bool repairEndOfInput() {
  char last = lastNonBlankOfInput();
  if (last == '/' || last == '%') return false;
  driver::msgout("WARNING:");
  driver::msgout(std::string("Last non-blank character is \"") + last + "\", not \"/,%\"");
  driver::msgout("ASCII code: " + std::to_string(static_cast<unsigned char>(last)));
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

BlockResult readBlock() {
  resetBlockStateBlock();
  resetNoteStoreBlock();
  resetLiteralsBlock();
  for (;;) {
    char c = ' ';
    takeNonBlank(c);
    if (in.endOfInput) {
      if (run.pass == 1 && repairEndOfInput()) continue;
      checkNoOpenRecording();
      return BlockResult::EndOfInput;
    }
    if (c == '%' && in.iccount == 1) {
      in.iccount = limits::lineLength;
      continue;
    }
    in.charq = c;
    if (c == '\\') {
      readLiteralTex();
    } else if (c == 'M') {
      readMacroSymbol();
    } else if (c == '/') {
      readVoiceEnd();
      if (blk.blockEnded) return BlockResult::Block;
    } else if (const char* what = pendingKind(c)) {
      inputError(in.iccount, std::string("Sorry, ZUB cannot read ") + what + " symbols (\"" + c + "\") yet!");
    } else {
      inputError(in.iccount, "This character is not allowed here!",
                 "ASCII code: " + std::to_string(static_cast<unsigned char>(c)));
    }
  }
}

}  // namespace input
