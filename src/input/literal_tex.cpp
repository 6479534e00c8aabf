#include "input/literal_tex.h"

#include <string>

#include "base/characters.h"
#include "blockstate.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "input/lexer.h"
#include "inputline.h"
#include "literals.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "texout.h"

LiteralList literals;

void resetLiteralsBlock() {
  for (LiteralEntry& e : literals.entry) e = LiteralEntry{0, 0, std::string()};
  literals.count = 0;
}

namespace input {

using base::setbit;

using base::charAt;


// A type-1 string belongs to the note that follows it in its voice; a second
// string before the same note is appended to the first.
static void attachToNextNote(const std::string& text) {
  int ivx = blk.ivx;
  int ip = notes.nn[static_cast<std::size_t>(ivx)] + 1;
  // The note does not exist yet; its words were cleared at the voice's start.
  if (ip <= maxNotesPerVoice) setbit(notes.slurw[static_cast<std::size_t>(ivx)][static_cast<std::size_t>(ip)], slurw::literalTex);
  if (literals.count > 0) {
    LiteralEntry& last = literals.entry[static_cast<std::size_t>(literals.count)];
    if (last.ivx == ivx && last.ip == ip) {
      last.text += text;
      if (static_cast<int>(last.text.size()) >= limits::lineLength + 1) {
        base::msgout("Merged type-1 TeX strings longer than 128 characters");
        base::errstop();
      }
      return;
    }
  }
  if (literals.count == maxLiterals) {
    base::msgout("Too many type-1 TeX strings in one input block (limit is " + std::to_string(maxLiterals) + ")");
    base::errstop();
  }
  literals.entry[static_cast<std::size_t>(++literals.count)] = LiteralEntry{ivx, ip, text};
}

void readLiteralTex() {
  int start = in.iccount;
  int type = 0;
  while (charAt(start + type) == '\\') ++type;
  if (type >= 4) inputError(start + 3, "Literal TeX string cannot start with 4 backslashes!");
  int close = start + type;
  while (close <= limits::lineLength && !(charAt(close) == '\\' && charAt(close + 1) == ' ')) ++close;
  if (close > limits::lineLength) inputError(start, "TeX string must have <129 char, end with backslash!");
  in.iccount = close;
  if (run.pass != 2) return;

  // The TeX text keeps one of its opening backslashes.
  std::string text(in.lineq.data() + start + type - 1, static_cast<std::size_t>(close - (start + type - 1)));
  switch (type) {
    case 1: attachToNextNote(text); break;
    case 2: texout.topLines.push_back(text + "%"); break;
    default:
      if (run.texon) texout.work.push_back(text + "%");
      break;
  }
}

}  // namespace input
