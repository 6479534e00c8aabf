#include "input/lexer.h"

#include <string>

#include "blockstate.h"
#include "base/diagnostics.h"
#include "input/macro_reader.h"
#include "inputline.h"
#include "linestore.h"
#include "macros.h"

InputLine in;

void resetInputLinePass() {
  in.lineq.fill(' ');
  in.iccount = limits::lineLength;
  in.charq = ' ';
  in.linenum = 0;
  in.endOfInput = false;
  in.lineIndex = 0;
  in.lineOffset = 0;
}

namespace input {

static void copyIntoLine(int offset, int n) {
  in.lineq.fill(' ');
  if (n < 0) n = 0;
  if (n > limits::lineLength) n = limits::lineLength;
  for (int k = 0; k < n; ++k) in.lineq[static_cast<std::size_t>(k + 1)] = linestore.intext[static_cast<std::size_t>(offset + k)];
}

bool fetchFileLine() {
  if (linestore.inext > linestore.nin) {
    in.endOfInput = true;
    return false;
  }
  int n = linestore.inlen[static_cast<std::size_t>(linestore.inext)];
  copyIntoLine(linestore.ioff, n);
  in.lineIndex = linestore.inext;
  in.lineOffset = linestore.ioff;
  linestore.ioff += n;
  ++linestore.inext;
  ++in.linenum;
  return true;
}

// The line source: the next piece of the macro being played, or the next
// line of the file.  A finished playback produces no line; it leaves the
// return pending, and the caller restores the line of the "MP" symbol.
static void nextLine() {
  if (macros.playing) {
    const MacroEntry& m = macros.macro[static_cast<std::size_t>(macros.playingMacro)];
    if (macros.playLine > m.endLine) {
      macros.playing = false;
      macros.returnPending = true;
      return;
    }
    int lineStart = macros.playOffset;
    int lineEnd = lineStart + linestore.inlen[static_cast<std::size_t>(macros.playLine)];
    int from = macros.playLine == m.startLine ? m.startOffset : lineStart;
    int to = macros.playLine == m.endLine ? m.endOffset : lineEnd;
    copyIntoLine(from, to - from);
    macros.playOffset = lineEnd;
    ++macros.playLine;
    return;
  }
  fetchFileLine();
}

void take(char& target) {
  while (in.iccount >= limits::lineLength) {
    nextLine();
    if (in.endOfInput) return;
    if (macros.returnPending) {
      in.lineq = macros.savedLine;
      in.iccount = macros.savedIccount;
      macros.returnPending = false;
    } else {
      in.iccount = 0;
      if (macros.recording && !macros.endFound && !macros.playing) recordingHook(1);
    }
  }
  ++in.iccount;
  target = in.lineq[static_cast<std::size_t>(in.iccount)];
}

void takeNonBlank(char& target) {
  do take(target);
  while (!in.endOfInput && target == ' ');
}

void untake() {
  if (in.iccount > 0) --in.iccount;
}

int barForMessage() {
  // The display offset takes in the bars of a multibar rest only once its
  // block has been measured; inside the block they are added here.
  int mrestExtra = blk.mrest > 1 && blk.nbarb >= blk.mrestBar ? blk.mrest - 1 : 0;
  return blk.barsBefore + blk.nbarb + 1 - blk.ibaroff + mrestExtra;
}

void inputError(int column, std::string_view message) {
  base::errshow(in.lineq.data(), column, barForMessage(), in.linenum, message);
  base::errstop();
}

void inputError(int column, std::string_view message, std::string_view extra) {
  base::errshow(in.lineq.data(), column, barForMessage(), in.linenum, message);
  base::msgout(extra);
  base::errstop();
}

void inputError(int column, std::string_view message, std::initializer_list<std::string_view> extra) {
  base::errshow(in.lineq.data(), column, barForMessage(), in.linenum, message);
  for (std::string_view line : extra) base::msgout(line);
  base::errstop();
}

void inputWarning(std::string_view message) { base::editorReport(in.linenum, in.iccount, "warning", message); }

}  // namespace input
