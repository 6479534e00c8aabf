// Slurs and ties: the start and end macros of every slur and tie mark of a
// note, in both slur modes (MusiXTeX's own slurs, and the postscript slurs
// of "Ap"), with MusiXTeX's slur numbers handed out from twelve slots.
//
// How the bar writer uses it, for a note with slurw::slurMark, after the
// beam start and a chord's stem pass and before the chord notes and the
// note itself:
//     int up = writeSlurs(SlurNote{...});
// The text goes to the output line (tex::addstr).  up is the level of the
// last upward slur the note starts or ends on its main note or its chord's
// top note (0 for none): the ornament writer keeps its marks above it.
//
// Other writers that draw a slur of their own (grace groups, ornament
// slurs) take a slot with takeSlurSlot() (or look at highestFreeSlot()),
// write slurNumber(slot) and give the slot back with freeSlurSlot() when
// the slur ends.  Both slur modes have the same twelve slots: musixps
// draws numbers 10 and 11 too.
#pragma once

#include <string>

namespace marks {

// The note whose slur and tie marks are written.
struct SlurNote {
  int ivx;          // voice
  int ip;           // note index in the block
  int iv;           // staff
  int middle;       // middle-line level of the staff at the note
  bool inBeam;      // the note lies in a drawn beam
  char beamside;    // that beam's stem side, 'u' or 'l'
  double duration;  // spacing duration of the note, ticks (the event's evdur)
};

// Writes every slur and tie record of the note, in table order, and
// removes the slurs it closes from the tables.  Stops the run on a slur
// started on a rest, on a thirteenth open slur and on a closing mark with
// no open slur.
// reads: notes, slurs, slurwr, setup, barasm.frame; writes: slurs, slurwr, the output line
int writeSlurs(const SlurNote& n);

// The highest free slot, left free (a grace group's slur to its main note
// takes it without marking it).  Stops the run with "You defined the
// thirteenth slur, one too many!" and the bar when all twelve are busy.
int highestFreeSlot();
// The same slot, now busy.
int takeSlurSlot();
// Slot n is free again.
void freeSlurSlot(int n);
// MusiXTeX's number of slot n as a macro argument: "0" to "9", "{10}", "{11}".
std::string slurNumber(int n);

// The side of a slur on a note at level, from the staff's middle line:
// 'u' on or above it, 'd' below; 'd' on the bass middle line with "B" on.
char slurDir(int level, int middle);

// The characters a shift x (note heads) takes with one decimal and no
// leading zero: 0.8 -> 2 (".8"), 1.5 -> 3, 12.3 -> 4, -0.8 -> 3.
int widthF1(double x);

}  // namespace marks
