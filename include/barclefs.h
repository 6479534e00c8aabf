// The clef changes of the bar being written, per staff: the note writers
// take each note's middle staff line from here.
#pragma once

#include <array>

#include "capacities.h"

struct BarClefs {
  std::array<int, limits::maxStaves + 1> count;  // count[iv]: entries of staff iv, at least 1
  std::array<std::array<double, limits::maxClefChangesPerBar + 1>, limits::maxStaves + 1> time;  // time[iv][k]: ticks from the bar start
  std::array<std::array<int, limits::maxClefChangesPerBar + 1>, limits::maxStaves + 1> level;   // level[iv][k]: middle-line level after change k
};

extern BarClefs barclefs;

// Per bar: each staff has one entry, its middle line at the bar start.
void resetBarClefsBar(const std::array<int, limits::maxStaves + 1>& startLevels);
