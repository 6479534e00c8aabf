// The optimizer's trials: how the fill of every system is found for a
// distribution of bars to systems, as a first pass on those bars and a
// second pass that writes nothing would find it.
#pragma once

#include <array>

#include "capacities.h"

namespace driver {

// bars[k]: bars of system k (1-based), as run.sysbars
using SystemBars = std::array<int, limits::maxSystems + 2>;
// fill[k]: the elemskip in points that system k gets (sysfill)
using SystemFills = std::array<double, limits::maxSystems + 1>;

// The trial second pass right after the first call of the first pass, on
// the bars that call decided.
// reads: everything the passes read; writes: what a trial second pass writes, run.ncalls
void firstTrial(SystemFills& fill);

// A first pass on the given bars and a trial second pass, with every
// message they print.  Only the systems whose bars are new to the trials
// are written again; every other number is remembered from earlier trials.
// With ZUB_FULL_TRIALS set in the environment every trial runs both passes
// whole (the slow form, kept to check the fast one against).
// reads: everything the passes read; writes: run.sysbars, run.ncalls, the passes' records
void trial(const SystemBars& bars, SystemFills& fill);

// After the last trial: the saved states are given up.
void endTrials();

}  // namespace driver
