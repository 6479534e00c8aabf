// The reader's view of the input: the current line, the column pointer and
// the position that an error report shows.
#pragma once

#include <array>

#include "capacities.h"

struct InputLine {
  std::array<char, limits::lineLength + 1> lineq;  // lineq[1..128]: the current line, blank padded; [0] unused
  int iccount;      // column of the last character taken, 0..128; 128: fetch a new line first
  char charq;       // the character just taken
  int linenum;      // input line being read (1-based); lines replayed from a macro do not count
  bool endOfInput;  // a line was requested after the last one
  int lineIndex;    // line-store index of the line in lineq (1-based), 0 before the first fetch
  int lineOffset;   // offset in the text store of that line's first character
};

extern InputLine in;

// Per pass: no line yet, the next take fetches line 1.
void resetInputLinePass();
