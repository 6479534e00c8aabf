// The second pass: read the score again, fill the note store block by block
// and write the TeX text.
#pragma once

namespace tex {

// final: true for the pass that writes the TeX file, false for a trial.
// reads: line store, run, the first pass's records; writes: setup, blk,
// note store, literals, texout, run.ncalls
void secondPass(bool final);

}  // namespace tex
