// The figured bass: the figures of a block that follow the notes of voice
// 1, in the order read (time order), and the notes that carry one (entries
// 1-based); and what the figure writer keeps while it writes them: whether
// they are written at all, where it stands in the list, and how far below
// staff 1 each system's figures hang.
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
  int figbass;          // 1 once the pass has read a figure of voice 1 while figures count (the first pass's value: figures are written)

  // Second pass.
  bool figFlag;         // the score's figures are written: the first pass's indicator is 1
  bool figOn;           // the voice being written shows figures: voice 1, figFlag, and figures left in the list
  int nextfig;          // the next figure to write (1-based), from 1 at every bar
  std::array<int, limits::maxSystems + 1> figdrop;  // figdrop[s]: levels below staff 1's middle line at which system s's figures hang, at least 4
};

extern FigureList figs;

// Per pass: no figures seen or written, every drop 4.
void resetFiguresPass();
// Per block: an empty list.
void resetFiguresBlock();
