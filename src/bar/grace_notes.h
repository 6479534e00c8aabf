// Grace notes: a group of the note store written as small notes before its
// main note, right after it ("A" form), or at the end of the bar ("W" form,
// in a section of its own after the bar's last one).  One grace note is a
// single small head; two or more are small heads under a beam of their own
// whose slope is fitted to them.
#pragma once

namespace bar {

// The grace group of note ip of voice ivx that stands before the note, or
// (follows) the one of the "A" and "W" forms that follows it: its index in
// the grace tables, 0 when the note has none.  A note can carry both.
// reads: notes
int graceGroupAt(int ivx, int ip, bool follows);

// Writes the grace group of note ip of voice ivx to the output line: the one
// before the note, or (follows) the one after it in the form the main
// note's beamw gives; middle: the middle line of its staff.
// barEnd: the "W" group written after the bar's last section, where the
// octave of pitch letters starts afresh.  A group before its note takes the
// room the space pass left for it (barwr.graceSpace); an "A" group sets
// barmarks.afterWidth.  Returns the group's index.  Stops with an internal
// error when the note has no group.
// reads: notes, barwr, records, cmds; writes: the output line, barmarks.afterWidth, tex::lastOctave
int dograce(int ivx, int ip, bool follows, int middle, bool barEnd);

// The slur of a group before note ip (group index group) ends at the note;
// stem: the note's stem side, duration its spacing duration in ticks.
// reads: notes, slurs, barmarks; writes: the output line, slurwr
void graceSlurEnd(int ivx, int ip, int group, char stem, double duration, int middle);
// The slur from note ip to the grace group after it starts at the note.
// reads: notes, slurwr; writes: the output line, slurwr, beamw::graceSlurSlot, barmarks
void graceSlurStart(int ivx, int ip, char stem, int middle);

// The width a grace group takes, in note heads: 1.3333 for one grace note
// (0.9333 without a flag when noFlag), else one per note and 0.4 more for
// each note after the first that carries an accidental.
// reads: notes
double graceHeads(int group, bool noFlag);

}  // namespace bar
