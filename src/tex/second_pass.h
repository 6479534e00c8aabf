// The second pass: read the score again, fill the note store block by block
// and write the TeX text.
#pragma once

namespace tex {

// final: true for the pass that writes the TeX file, false for a trial.
// reads: line store, run, the first pass's records; writes: setup, blk,
// note store, literals, texout, run.ncalls
void secondPass(bool final);

// For trials that write one system again from a saved state of the pass:
// a function called each time the pass is about to read a block (blocks
// counted from 1), where such a state can be taken.
using BlockHook = void (*)(int block);
void setBlockHook(BlockHook hook);
// Sets the pass's place in the systems and pages to where it stands just
// before bar ib with the systems of the records; the current system's
// totals start empty.
// reads: records, setup; writes: sp
void placeBeforeBar(int ib);
// Goes on reading blocks and writing bars until system isys has closed (or
// the input ends) and returns its sysfill.  Called again for the next
// system, it goes on from there.
// reads and writes: what the pass does
double writeUntilSystemCloses(int isys);

}  // namespace tex
