// A saved state of the second pass between two input blocks, so that a trial
// can write a stretch of the score again from there without reading and
// writing everything before it.
#pragma once

#include <memory>

namespace tex {

struct PassState;

// Holds one saved state; empty until taken.
struct PassCheckpoint {
  std::shared_ptr<const PassState> state;
};

// Saves every record the second pass and its readers carry from one block
// to the next (the records a block reads afresh, such as the note store's
// notes, are left out).  A record added to the pass that lives longer than
// a block belongs here too.  The MIDI tracks are not: trials collect no
// MIDI.
// reads: the line cursor, in, macros, setup, blk, notes (the pass's fields),
// slurs, slurwr, dyns, figs, literals, cmds, score, sp, beams, hairpins, barwr,
// barmarks, barclefs, midiin, lastOctave, lastStemDir, texout (the output
// line and flags; its lists start empty again)
PassCheckpoint takeCheckpoint();
// Puts a saved state back.
void restoreCheckpoint(const PassCheckpoint& c);

}  // namespace tex
