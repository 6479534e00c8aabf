// Queries on the note store that the writers of every folder share: the
// packed words of a note of the bar being written, the note's event in the
// bar, and the chord-table entries of a chord's main note.  Voices (ivx)
// and notes (ip) are 1-based as in the note store.
#pragma once

#include <cstdint>

namespace base {

// Whether note ip of voice ivx lies within the notes the bar's writers may
// read: from the block's first note to the voice's last note in the bar.
// reads: barasm.lastNote
bool inBar(int ivx, int ip);

// The packed words of note ip of voice ivx.  A writer looking at a
// neighbour may go one or two past the voice's last note in the bar (or
// before its first note of the block): such a note reads 0 in every word.
// reads: notes, barasm.lastNote
std::uint32_t beamw(int ivx, int ip);
std::uint32_t accw(int ivx, int ip);
std::uint32_t slurw(int ivx, int ip);
std::uint32_t restw(int ivx, int ip);
std::uint32_t ornw(int ivx, int ip);

// Index of the event of note ip of voice ivx in the bar (beamw::eventIndex,
// set by the bar assembly).
int eventOf(int ivx, int ip);

// Chord-table indices [first, last] of the chord notes of main note ip of
// voice ivx.  Stops with an internal error when there are none.
// reads: notes.ncrd, notes.crdat
void findChord(int ivx, int ip, int& first, int& last);

}  // namespace base
