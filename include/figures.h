// The figured bass of a block: the figures that follow the notes of voice
// 1, in the order read (time order), and the notes that carry one.
// Entries are 1-based.
#pragma once

#include <array>
#include <string>

#include "capacities.h"

struct FigureList {
  int nfigs;                                            // figures of the block
  std::array<int, limits::maxFigures + 1> figtime;      // time of the figure, ticks from the block start
  std::array<std::string, limits::maxFigures + 1> figtext;  // the figure as typed, 10 characters blank padded
  std::array<int, limits::maxFigures + 1> figoff;       // floating offset ("x" n d: n x ticks of d), 0 at a note
  std::array<bool, limits::notesPerVoice + 1> hasFig;   // hasFig[ip]: voice 1's note ip carries a figure typed after it
  int figbass;          // 1 once the pass has read a figure of voice 1 (the first pass's value: figures are written)
};

extern FigureList figs;

// Per pass: no figures seen.
void resetFiguresPass();
// Per block: an empty list.
void resetFiguresBlock();
