// Type-1 literal TeX strings of the current block, each attached to the
// note that follows it in its voice.
#pragma once

#include <array>
#include <string>

#include "capacities.h"

struct LiteralEntry {
  int ivx;           // voice (1-based)
  int ip;            // note the string stands before (1-based within the block)
  std::string text;  // the TeX text, at most 128 characters
};

constexpr int maxLiterals = 200;  // type-1 strings of one block

struct LiteralList {
  std::array<LiteralEntry, maxLiterals + 1> entry;  // entry[1..count]
  int count;                                        // strings held for this block
};

extern LiteralList literals;

// Per block: empty.
void resetLiteralsBlock();
