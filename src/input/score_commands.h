// The score-level commands of the body: meter and key changes, transposition,
// clef changes, repeats and double bars, voltas, page numbers, titles,
// headers and text lines, page size and line width, size overrides, forced
// line, page and movement breaks, the global options of "A", and "B", "W",
// "F".  Both passes read every command; the first checks it and fills the
// layout tables, the second keeps what the writers need (scorecommands.h).
#pragma once

namespace input {

// The first characters that select a score-level command.
bool isScoreCommand(char c);
// Reads the command whose first character is in charq, at column iccount;
// returns with iccount on the command's last character or the blank after it.
// reads: in, setup, blk, notes, score, cmds; writes: cmds, setup (meter, sizes,
// instruments), notes (marks on the next note, transposition), blk (clef
// pending), score (first pass), run.optimize, texout
void readScoreCommand();

// At the start of every block, after the note store is cleared: the setup's
// clefs and instruments at the first block, the clefs in force at the block
// start, and the marks carried from the end of the block before.
// reads: setup, blk.block; writes: cmds, notes (voice 1's first note)
void beginBlockCommands();
// At the end of every block: an "R" after voice 1's last note becomes the
// end-of-block symbol; a key change or volta mark there waits for the next
// block's first note.
// reads: notes, cmds; writes: cmds, notes (the words past voice 1's last note)
void endBlockCommands();

// The key from voice 1's note ip of the block on, when a key change takes
// effect there.
// reads: notes, cmds
bool keyChangeAt(int ip, int& key);

}  // namespace input
