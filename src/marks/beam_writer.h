// Beams: the text of every note of a beam group that the bar assembly
// formed (barasm.beamfirst/beamlast/beamside/beammult), with the beam's
// slope and height fitted to the notes, its multiplicity changing inside
// the group, restarts after "]-[", kneed ends, beams that jump to another
// voice, and the xtuplets a group holds.
//
// How the bar writer uses it, for note ip of voice ivx in beam group ib
// (its curBeam):
//   1. At the start of every bar: resetBeamWriterBar().
//   2. At the group's first note (ip == barasm.beamfirst[ivx][ib]) or at a
//      restart note (accw::beamRestart), before the note's other marks:
//        - a note with restw::beamJumpStart picks up a jumped beam:
//          pickUpJumpedBeam(ivx), no start text;
//        - otherwise append writeBeamStart(ivx, ip, ib, spacing) (wrapped
//          in "\loff{...}" / "\roff{...}" for beamw::headLeft / headRight).
//      Then read beams.beamState[ivx]: when it is 1 or 2 the note was a
//      leading rest and the text just appended is all of it; the note is
//      done (the group now starts at a later note, which gets its own
//      writeBeamStart).  Otherwise the note is inside the beam.
//   3. The note's own text, in the place of the single-note macro:
//        - ip == barasm.beamlast[ivx][ib], or accw::beamBreak (a beam break):
//          beamend(ivx, ip, ib); then, unless accw::beamBreak, the group is
//          over: endBeamGroup(ivx) and curBeam + 1;
//        - else, right after a beam start (step 2): beamn1(ivx, ip, ib);
//        - else the middle writer writeBeamMiddle(ivx, ip, ib).
//      A one-note group (first == last) takes beamend.
// Every writer returns the TeX text to append (through tex::addstr), empty
// when there is none.  A trial pass runs them the same way.
#pragma once

#include <string>

#include "marks/xtuplet_marks.h"

namespace marks {

// The beam macro: a backslash, kind ('i' initiate, 't' terminate, 'n' set
// the multiplicity, 'r' a partial level ending here), n times "b", the
// direction ('u' or 'l') and the beam number (voice mod 12).  More than
// four lines set texout.needBbm.
std::string beamMacro(int n, char kind, char dir, int voice);

// Fits the beam of group ib of voice ivx: beams.beamSlope and beamHeight
// from the levels and positions of its non-rest notes, the fit lists, the
// group's xtuplets and the levels of its restart notes.
// reads: notes, barasm, sp.slopeFactor; writes: beams
void fitBeam(int ivx, int ib);

// The start of group ib at note ip: the fit (unless the note restarts a
// fitted beam), the xtuplet number (and bracket when its beam is not drawn), the beam-start macro with its pitch and
// slope, the levels on the beam side for ornaments and dynamics; or the
// group's leading rest.
// reads: notes, barasm, sp.slopeFactor; writes: beams, barasm.beamfirst
// (past a leading rest), notes (ornw::beamSideLevel, ornw::beamSideLevel, a leading
// rest's notedur), tex::lastOctave
std::string writeBeamStart(int ivx, int ip, int ib, const BracketSpacing& spacing);

// The first beamed note's own text: partial levels that end at it, and the
// beamed note "\qb...".
std::string beamn1(int ivx, int ip, int ib);

// An inner note of the group: a rest as a plain rest, or the changes of
// multiplicity at the note and the beamed note.
std::string writeBeamMiddle(int ivx, int ip, int ib);

// The group's last note (or the last before a beam break): the levels that
// end at it, the terminating macro (none when the beam jumps to another
// voice), and the beamed note.
std::string beamend(int ivx, int ip, int ib);

// The bar writer has met a note that picks up a jumped beam (restw::beamJumpStart).
void pickUpJumpedBeam(int ivx);

// The group is over: no drawn beam and no xtuplet open in the voice.
void endBeamGroup(int ivx);

}  // namespace marks
