// Chords: a main note (stem, beam, duration) and the chord notes the chord
// table holds for it.  Before a chord is written its seconds get their
// heads on the two sides of the stem and its accidentals are placed clear
// of each other and of the heads; then its chord notes are written as
// zero-width heads ahead of the main note.
#pragma once

namespace bar {

// The level a chord note's head is printed at: its own, or the main note's
// when the two exchanged heads for a second (beamw::headDown or accw::headUp).
// reads: notes
int chordHeadLevel(int ivx, int ip, int k);

// Prepares the chord of main note ip of voice ivx with its stem on side
// stemSide ('u' or 'l'):
//   - the first time, decides which heads of seconds go to the other side of
//     the stem (crdat::headLeft/headRight, the main note's beamw::headDown or
//     accw::headUp, restw::headsRight for "u", restw::headsLeft for "l");
//   - ranks the chord's accidentals from the top (crdacc::accidentalRank);
//   - places the accidentals.  With store off it returns co, how far the
//     leftmost accidental moves left, in twentieths of a note-head width
//     (the bar writer's space pass); with store on it writes every
//     accidental's horizontal shift field (accw::accidentalHShift,
//     crdacc::accidentalHShift) and returns the same co (the writing pass).
// reads: notes; writes: the bits above
int prepareChord(int ivx, int ip, char stemSide, bool store);

// Writes the chord notes of main note ip of voice ivx, in table order, to
// the output line (tex::addstr), before the main note's own text: for each
// its dots and ornaments, its arpeggio, its
// accidental, its head ("zq", "lh", "rw", "zbreve", ...) and pitch letter.
// duration: the value the main note is written with, in ticks (its notedur;
// for an xtuplet member the value its beam gives, bar::writtenDuration).
// middleLine: the staff's middle line at the note.
// reads: notes, cmds; writes: the output line, crdacc dot fields (option
// "Ad"), tex::lastOctave
void writeChordNotes(int ivx, int ip, int duration, int middleLine);

// The value in ticks a note is written with: its notedur, except inside an
// xtuplet (notedur 0, or the xtuplet's last note, which holds the total),
// where it is 2^(4 - beam multiplicity).
// reads: notes, barasm.beammult
int writtenDuration(int ivx, int ip);

}  // namespace bar
