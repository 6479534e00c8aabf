// The optimizing mode (-o, or "Ao" in the input): bars are moved one at a
// time from tight systems to loose ones while that makes the systems'
// spacing more even; then the TeX file is written once.
#pragma once

namespace driver {

// Runs after the first call of the first pass has decided the systems, and
// returns when the TeX file has been written.
// reads: everything the passes read; writes: run.sysbars, run.ncalls, the
// console and log, the TeX file
void optimize();

}  // namespace driver
