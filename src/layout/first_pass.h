// The first pass: read and check the whole score, measure it, decide the
// systems and pages.
#pragma once

namespace layout {

// reads: line store, run; writes: setup, blk, the readers' records, spacing,
// score, records, run.nsyst, run.sysbars (while run.decidebars),
// run.decidebars, zubaerr.dat
void firstPass();

// The bars of one input block as the readers count them.
struct BlockBars {
  int nbars;     // bars of the block
  int mbrBar;    // the bar of the block that holds a multibar rest (1-based); 0 for none
  int mbrCount;  // bars that multibar rest stands for
  bool mbrAgree; // every voice gave the same multibar rest
};

// The steps of the pass, for the pass itself and for drivers that feed it
// bars without reading a score (the benchmark):
// the start: messages, error file, display, every record reset.
// reads: run; writes: run.pass, zubaerr.dat, display, the input cursor, setup, blk, spacing, score, records
void beginPass();
// Right after the setup: its checks, barspace, display offset.
// reads: setup, run; writes: score, blk.ibaroff
void afterSetup();
// One block in the note store: count, show and measure its bars.
// reads: notes, setup, score, run.optimize; writes: spacing, blk.ibaroff, display
void takeBlock(const BlockBars& bb);
// The start, the setup and the body block by block: the score read,
// checked and measured, nothing decided yet.
// reads: line store, run; writes: what firstPass writes but records and run.nsyst, run.sysbars
void readAndMeasure();
// At the end of the input: systems, pages and every record for the second pass.
// reads: setup, spacing, score, run; writes: score (closing entries), records, run.nsyst, run.sysbars
void decideLayout();
// The end: the input cursor back at line 1, the closing messages.
// reads: run.optimize; writes: the input cursor, run.decidebars
void endPass();

}  // namespace layout
