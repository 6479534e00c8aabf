// The line store: the whole input file, read once, handed out line by line
// to both passes through one reading cursor.
#pragma once

#include <array>
#include <cstdint>

#include "capacities.h"

struct LineStore {
  std::array<char, limits::textSize> intext;         // text of all lines, one after another, no separators
  std::array<std::uint16_t, limits::lineTableSize + 1> inlen;  // inlen[i]: length of line i (1-based), at least 1
  int nin;                                            // number of lines held
  int inext;                                          // next line to hand out (1-based)
  int ioff;                                           // offset in intext of line inext's text (0-based)
};

extern LineStore linestore;

// Per run: an empty store.
void resetLineStoreRun();
// Per pass: the cursor back at the first line.
void resetLineStoreCursor();
