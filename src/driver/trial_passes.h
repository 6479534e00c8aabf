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

// Before the first trial: the form of the trials is chosen.  With
// ZUB_FULL_TRIALS set in the environment every trial runs both passes whole
// (the slow form, kept to check the fast one against).
void beginTrials();
// True unless the trials run both passes whole.
bool fastTrials();

// The trial second pass right after the first call of the first pass, on
// the bars that call decided.
// reads: everything the passes read; writes: what a trial second pass writes, run.ncalls
void firstTrial(SystemFills& fill);

// A first pass on the given bars and a trial second pass, with every
// message they print.  Only the systems whose bars are new to the trials
// are written again; every other number is remembered from earlier trials.
// reads: everything the passes read; writes: run.sysbars, run.ncalls, the passes' records
void trial(const SystemBars& bars, SystemFills& fill);

// Whether whole passes on bars, run silently and not counted, give exactly
// the fills and the messages the fast trials gave for it.
// reads and writes: what both passes do
bool wholePassesAgree(const SystemBars& bars);
// From here on every trial runs both passes whole, starting again from the
// first distribution bars.
void useWholePasses(const SystemBars& bars);

// After the last trial: the saved states are given up.
void endTrials();

}  // namespace driver
