// The first pass: read and check the whole score, measure it, decide the
// systems and pages.
#pragma once

namespace layout {

// reads: line store, run; writes: setup, blk, the readers' records, run.nsyst,
// run.sysbars (while run.decidebars), run.decidebars, zubaerr.dat
void firstPass();

}  // namespace layout
