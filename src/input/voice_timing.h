// Voices, bars and blocks: the voice delimiters "/" and "//", the bar-line
// check "|", the bar counting after every note, and the timing checks that
// make every voice of a block hold the same whole number of bars.
#pragma once

namespace input {

// Sets up the voice blk.ivx of staff blk.iv to be read: its bar counting,
// its flags, and the reference level of its first relative note.
// reads: setup, blk.block, notes.lastlevs; writes: blk (voice fields), notes.lastlev
void startVoice();
// Bar length the voice is in: the pickup length while the pickup bar is
// being read, the full bar length otherwise.
int currentBarLength();
// Counts the time of the note just stored (notes.notedur of the voice's
// last note): completes bars, records barend, ends the pickup bar, and
// stops on a note that spans a bar line.  column: where errors are shown.
// reads: setup, notes; writes: notes.vtime, notes.barend, blk (bar fields)
void timeNote(int column);
// "/" at column: checks the voice that ends, then starts the next staff,
// the staff's second voice ("//"), or ends the block.  Skips the rest of
// the line.
// reads: setup, in; writes: blk, notes (voice mapping, lastlevs, second-voice words)
void readVoiceEnd(int column);
// "|" at column: the voice must stand at a bar line.
void readBarLine(int column);
// The input ended after the block had begun: stops with an error.
[[noreturn]] void inputEndedInBlock();

}  // namespace input
