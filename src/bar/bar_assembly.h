// Bar assembly: one bar of the note store turned into the bar writer's
// tables (include/barassembly.h): events in time order, spacing groups,
// positions, and the beams of every voice.  Writes no text.
#pragma once

#include "barassembly.h"

namespace bar {

// Builds bar frame.barInBlock of the block in the note store.  The driver
// calls it once per bar, after the block is read and before the bar writer;
// the bar's clef table (barclefs) must already hold its clef changes, as the
// stem side of a one-voice beam reads the middle line there.
// reads: notes, setup.nv, barclefs, run.texon;
// writes: barasm (everything), beamw::eventIndex, restw::groupStart (group
// starts), slurw::clefEntry (moved to its group's first note),
// the beam fields copied from a leading rest, notes.fb* (xtuplet beams added,
// the bar's forced beams consumed)
void assemble(const BarFrame& frame);

// The beat grouping of a meter (denominator as a duration code: 4 quarter,
// 2 half, 8 eighth, ...).  Quarters: a numerator not divisible by 3 beams
// by half notes (class 1, numerator / 2 segments), one divisible by 3 by
// three quarters (class 2, numerator / 3); halves: class 1, one segment per
// beat; any other beat: dotted quarters (class 3, numerator / 3).  At least
// one segment.
BeatGrouping beatGrouping(int numerator, int denominator);

// The squeezed space function: space of a note of t ticks in the system,
// spacemul x spacefn(t) ^ (1 - eonk), in spacing units.
double squeezedSpace(double t, double eonk, double spacemul);
// Space per step of group g of the bar: squeezedSpace(grpstep / grpsqz) x grpsqz.
double groupSpace(int g);

}  // namespace bar
