/*
 * Records and plays back numbered stretches of the input. A recording holds no text, just the
 * lines and offsets where it starts and ends: readMacroSymbol stores the start, then recordingHook
 * looks for the closing "M" and stores the end. Playing saves the current line in the shared
 * MacroTable and sets the play position to the recorded start. resetMacrosPass drops every
 * recording, so a macro has to be recorded again before it can be played.
 */
#include "input/macro_reader.h"

#include <string>

#include "base/characters.h"
#include "blockstate.h"
#include "base/diagnostics.h"
#include "input/lexer.h"
#include "inputline.h"
#include "macros.h"
#include "runstate.h"

MacroTable macros;

void resetMacrosPass() {
  for (MacroEntry& m : macros.macro) m = MacroEntry{0, 0, 0, 0, 0};
  macros.recorded = 0;
  macros.recording = false;
  macros.recordingMacro = 0;
  macros.endFound = false;
  macros.endColumn = 0;
  macros.playing = false;
  macros.playingMacro = 0;
  macros.playLine = 0;
  macros.playOffset = 0;
  macros.savedLine.fill(' ');
  macros.savedIccount = 0;
  macros.returnPending = false;
}

namespace input {

using base::charAt;


void recordingHook(int from) {
  if (from == 1 && charAt(1) == '%') return;  // a comment line holds no terminator
  for (int col = from; col <= limits::lineLength; ++col) {
    char c = charAt(col);
    if (c == '\\' && (col == 1 || charAt(col - 1) == ' ')) {
      // A literal TeX string: skip to its closing backslash-blank.
      int k = col;
      while (charAt(k) == '\\') ++k;
      while (k <= limits::lineLength && !(charAt(k) == '\\' && charAt(k + 1) == ' ')) ++k;
      col = k;
      continue;
    }
    if (c != 'M') continue;
    // This also rules out nesting: an "MR" or "MP" inside a recording stops here.
    if (charAt(col + 1) != ' ') inputError(col + 1, "Improper macro termination!");
    MacroEntry& m = macros.macro[static_cast<std::size_t>(macros.recordingMacro)];
    m.endLine = in.lineIndex;
    // Offset of the "M" itself, one past the text: column 10 of a line at offset 200 gives 209.
    m.endOffset = in.lineOffset + col - 1;
    macros.endFound = true;
    macros.endColumn = col;
    return;
  }
}

void checkNoOpenRecording() {
  if (macros.recording) inputError(in.iccount > 0 ? in.iccount : 1, "Macro recording was not ended with \"M\" and a blank!");
}

void readMacroSymbol() {
  int mcol = in.iccount;
  char kind = ' ';
  take(kind);
  if (kind == ' ') {
    macros.recording = false;
    return;
  }
  if (kind != 'R' && kind != 'S' && kind != 'P') inputError(in.iccount, "Illegal character after \"M\" (macro)!");
  char c = ' ';
  take(c);
  if (c < '1' || c > '9') inputError(in.iccount, "Must input number after \"MR\",\"MP\", or \"MS\"!");
  long n = 0;
  // The number ends with its line, as every symbol does: the digits of a
  // line that is cut at column 128 are not continued on the next line.
  while (c >= '0' && c <= '9') {
    // Digits past the fourth are dropped, so n cannot overflow and still fails the range checks.
    if (n < 1000) n = 10 * n + (c - '0');
    if (in.iccount >= limits::lineLength) c = ' ';
    else take(c);
  }
  if (c != ' ') inputError(in.iccount, "Macro number must be followed by a blank!");
  (void)mcol;

  if (kind == 'P') {
    // The range test comes first, which keeps the shift within the mask's bits.
    if (n > limits::maxMacros || !(macros.recorded & (1u << n)))
      inputError(in.iccount - 1, "Cannot play a macro that has not been recorded!");
    const MacroEntry& m = macros.macro[static_cast<std::size_t>(n)];
    macros.savedLine = in.lineq;
    macros.savedIccount = in.iccount;
    in.iccount = limits::lineLength;
    macros.playing = true;
    macros.playingMacro = static_cast<int>(n);
    macros.playLine = m.startLine;
    // Steps back to the start of the line: startOffset 204 with startColumn 5 gives 200.
    macros.playOffset = m.startOffset - (m.startColumn - 1);
    return;
  }

  if (n > limits::maxMacros) inputError(in.iccount - 1, "Macro number not in range 1-20!");
  if (run.pass == 1) {
    if (macros.recorded & (1u << n)) {
      base::msgout("WARNING: Redefining macro #" + std::to_string(n));
      inputWarning("Redefining macro #" + std::to_string(n));
    }
    if (kind == 'S' && blk.ivx != 1) {
      base::msgout("*********WARNING*********");
      base::msgout("\"MS...\" only put in parts by voxsplit if in voice #1!");
      inputWarning("\"MS...\" only put in parts by voxsplit if in voice #1!");
    }
  }
  MacroEntry& m = macros.macro[static_cast<std::size_t>(n)];
  m.startLine = in.lineIndex;
  m.startColumn = in.iccount + 1;
  m.startOffset = in.lineOffset + in.iccount;
  m.endLine = 0;
  m.endOffset = 0;
  macros.recorded |= 1u << n;
  macros.recording = true;
  macros.recordingMacro = static_cast<int>(n);
  macros.endFound = false;
  recordingHook(in.iccount + 1);

  if (kind == 'S') {
    // Skip the text: read on to the terminating "M", leaving it to be taken next.
    while (!macros.endFound) {
      in.iccount = limits::lineLength;
      char skip = ' ';
      take(skip);
      if (in.endOfInput) checkNoOpenRecording();
    }
    // Stops one column short, so the next take returns the "M" and the recording is closed in the
    // usual way.
    in.iccount = macros.endColumn - 1;
  }
}

}  // namespace input
