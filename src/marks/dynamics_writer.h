// Dynamics: the marks ("pp", "sfz", ...), text dynamics and hairpins of a
// note, written below the staff or below the note, whichever is lower.
//
// How the bar writer uses it: after a note's beam start and chord stems,
// before its chord notes, for a note with restw::dynamic, call
// putdyn(ivx, ip, middle, ib) with ib the voice's beam group when the note
// lies in one (0 otherwise).  The text goes to the output line.  Every
// other note, and such a note first, goes through passUnderHairpin.
#pragma once

#include <string_view>

namespace marks {

// Every dynamic of note ip of voice ivx, in input order.  middle is the
// staff's middle line at the note; ib the beam group the note lies in, 0
// for none.
// reads: dyns, notes, barasm, beams, slurs.ordinarySlurs, setup.musicsize;
// writes: hairpins, the output line (texout.work for a postscript hairpin's start)
void putdyn(int ivx, int ip, int middle, int ib);

// A note of voice ivx that an open hairpin of the voice passes (its start
// and end among them): the hairpin is drawn low enough to clear it, at the
// level a hairpin at the note would take.  Nothing when no hairpin is open.
// reads: notes, barasm, beams, slurs; writes: hairpins
void passUnderHairpin(int ivx, int ip, int middle, int ib);

// Goes back through the lines already written to the last one that holds
// pattern and replaces the pattern's first occurrence there.  False when no
// line holds it.
bool fillback(std::string_view pattern, std::string_view replacement);

}  // namespace marks
