// The optimizing mode (-o, or "Ao" in the input): bars are moved one at a
// time from tight systems to loose ones while that makes the systems'
// spacing more even; then the TeX file is written once.
#pragma once

#include <vector>

#include "driver/trial_passes.h"

namespace driver {

// The two kinds of trial the search runs.
struct TrialPasses {
  void (*first)(SystemFills& fill);                           // the first distribution, just decided
  void (*trial)(const SystemBars& bars, SystemFills& fill);   // any distribution
};

// The search from the distribution initialBars of n systems, with its
// console and log lines and the final report; forced lists the systems that
// forced line breaks start.  Returns the distribution found.
// reads: run.ncalls; writes: the console and log
SystemBars findEvenDistribution(int n, const SystemBars& initialBars, const std::vector<int>& forced,
                                const TrialPasses& passes);

// Runs after the first call of the first pass has decided the systems, and
// returns when the TeX file has been written.
// reads: everything the passes read; writes: run.sysbars, run.ncalls, the
// console and log, the TeX file
void optimize();

}  // namespace driver
