// The score's music handed to the MIDI collector by the second pass: the
// first key and meter, each block's "I" sub-commands and tie marks, and
// each bar's notes, rests and chords with the key and meter they sound in.
#pragma once

namespace midi {

// What the second-pass driver knows of the bar it is about to write.
struct MidiBar {
  int lenbar;        // length of the bar in ticks (64ths): the pickup length for a pickup bar
  int multibarBars;  // bars of a multibar rest that falls on this bar, 0 for none
  int shownBar;      // the bar's number as the score shows it, for messages
  bool pickup;       // the piece's pickup bar
};

// After the second pass has read the setup: whether this pass collects
// MIDI (the final pass of an ordinary run of a score with "I" symbols);
// if so the tracks are numbered and the conductor gets the first key and
// meter (a pickup bar's meter when the piece starts with one).
// reads: midiin, run, setup; writes: mtracks
void startPass(int key);

// Around the reading of each block: the block's tie marks (the slur table
// records read with it) and its "I" sub-commands, which act at the block's
// start: settings, tempo, pauses, MidiMacros.  A movement with new
// instruments plays on the tracks of the setup's staves it takes.
// reads: slurs, notes, midiin, setup, cmds; writes: mtracks
void beforeBlock();
void takeBlock();

// The notes of the bar just assembled (barasm), voice by voice into their
// tracks, the key and meter events at its start, and the conductor moved
// on to its end.
// reads: barasm, notes, cmds, setup; writes: mtracks
void takeBar(const MidiBar& bar);

}  // namespace midi
