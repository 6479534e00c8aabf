// The bar writer: one bar of the note store, already assembled into events,
// spacing groups and positions (barasm), written as MusiXTeX note sections,
// with the extra space its notes ask for and the rests that MusiXTeX sets
// at the next bar line.
#pragma once

#include <string>

#include "barwriter.h"

namespace bar {

// What the driver knows about the bar beyond its assembly.
struct BarWriteFrame {
  int multibarBars;       // bars of the multibar rest that falls on this bar, 0 for none
  double multibarOffset;  // points the multibar rest leaves free at the bar start
};

// The clef changes inside bar barInBlock of the block, into barclefs, so
// that every note after a change takes the staff's new middle line.  The
// driver calls it after resetting barclefs to the clefs at the bar start
// and before the bar is assembled.
// reads: notes; writes: barclefs
void noteClefChanges(int barInBlock);

// Writes the bar assembled in barasm and returns what it asks of its
// system: the extra widths (extra-space requests, repeat signs and double
// bars inside the bar) and the "\ask" marks written, each in writing order.
// reads: barasm, notes, barclefs, literals, setup, records, score, sp.ptsPerUnit, sp.key, sp.ibarcnt;
// writes: the output line and working copy, barasm.wholerest, barwr,
// notes.accw::accidentalFits, sp.clefs and sp.key (changes inside the bar), and
// what the next bar line needs: sp.barEndFlag, sp.endRoom, sp.lastEvdur,
// sp.afterGraceWidth/Room, sp.grpstep, sp.grpsqz
BarRequests makeabar(const BarWriteFrame& frame);

// An extra-space request: the note at time (ticks from the bar start) needs
// space points in front of it where it has room spacing units.  One request
// per time: a larger one replaces a smaller one at the same time.  Every
// stored request, replaced ones too, is a width the bar asks of its system
// (barwr.requests.widths).
void addask(double time, double space, double room);

// The room in spacing units before note ip of voice ivx (event j, group g)
// that carries grace notes: from the previous note's start to this note,
// summed group by group back from g; after a bar line or a repeat sign at
// repeatTime, the room after a bar line.
double eskb4(int ip, int ivx, int j, int g, double repeatTime);

// The text of a section's space per step: two decimals in four
// characters ("0.50", "0.05", "1.41"); from 10 on as many as it needs.
std::string sectionSpace(double v);

}  // namespace bar
