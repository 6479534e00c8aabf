// Macros: stretches of the input text recorded once and replayed later in
// the same pass as if they were written again.
#pragma once

#include <array>
#include <cstdint>

#include "capacities.h"

struct MacroEntry {
  int startLine;    // line-store index of the line holding the first character (1-based)
  int startColumn;  // column of the first character on that line (1-based)
  int startOffset;  // offset of the first character in the text store
  int endLine;      // line-store index of the line holding the last character
  int endOffset;    // offset just past the last character in the text store
};

struct MacroTable {
  std::array<MacroEntry, limits::maxMacros + 1> macro;  // macro[n], n = 1..20
  std::uint32_t recorded;  // bit n set once macro n has been recorded
  bool recording;          // a recording is open (until "M" and a blank)
  int recordingMacro;      // the macro being recorded
  bool endFound;           // the recording's terminating "M" has been located
  int endColumn;           // column of that "M" in its line
  bool playing;            // the line source is a macro's text
  int playingMacro;        // the macro being played
  int playLine;            // line-store index of the next piece to replay
  int playOffset;          // text-store offset where that piece starts
  std::array<char, limits::lineLength + 1> savedLine;  // lineq as it was at "MP"
  int savedIccount;        // iccount as it was at "MP"
  bool returnPending;      // playback is over: the next take restores savedLine
};

extern MacroTable macros;

// Per pass: no macro recorded, nothing recording or playing.
void resetMacrosPass();
