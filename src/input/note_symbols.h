// Note, rest and chord-note symbols, read the same way by both passes: the
// reader checks the symbol, stores it in the note store and counts its time.
#pragma once

namespace input {

// A note "a"-"g" or rest "r" symbol, with charq on its letter; leaves
// iccount on the blank that ends it.  A pair written without a blank
// ("c8.d", "c8,d") reads both notes.
// reads: in, setup, blk; writes: notes, blk
void readNoteSymbol();
// A pair mark "." or "," written as a symbol of its own, with charq on it:
// the note before it and the note after it form the pair.
void readPairSymbol();
// A chord note "z" symbol, with charq on the "z": a further head of the
// voice's last note, kept in the chord table.
void readChordNote();
// A note of an xtuplet after its first, with charq on its letter, read
// with the options such a note may have (an octave digit 2-8, no
// duration).  remaining: how many of the group's count are still to come.
// It is stored with duration 0, or groupDur when it completes the group;
// returns how many of the count it fills (2 with "D" or "F").
int readXtupletNote(int remaining, int groupDur);

}  // namespace input
