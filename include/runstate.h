// The state of the run as a whole: the job, the mode, and the layout
// decisions that the run sequence carries from pass to pass.
#pragma once

#include <array>
#include <string>

#include "capacities.h"

struct RunState {
  std::string jobname;     // job name without extension, at most 44 characters
  int joblen;              // characters of jobname
  std::string inputName;   // the input file actually read: <job>.zub or <job>.ZUB
  bool optimize;           // -o given, or switched on by the input
  bool decidebars;         // the first pass decides the bars of each system itself
  int ncalls;              // second passes run so far
  int pass;                // 1 while the first pass reads, 2 while the second does
  bool texon;              // true only in the final second pass: writers write
  bool midiRequested;      // the input asked for a MIDI file
  int nsyst;               // systems of the piece
  std::array<int, limits::maxSystems + 2> sysbars;  // sysbars[k]: bars of system k (1-based)
};

extern RunState run;

// Per run: everything at its starting value.
void resetRunState();
