// The bar being set: its event list, spacing groups, note positions and
// beams, built by bar::assemble from the note store just before the bar
// writer writes the same bar, and rebuilt from scratch for every bar.
//
// Note numbers (evnote, beamfirst, beamlast, and the second index of xpos
// and beammult) are the note store's own ip within the block, so every
// table of the store is read with them directly; the bar's notes of voice
// ivx are ip = firstNote[ivx] .. lastNote[ivx].  Where a rule speaks of the
// voice's first note in the bar, compare with firstNote.  Times are ticks
// from the bar start unless a field says otherwise.
#pragma once

#include <array>

#include "capacities.h"
#include "notestore.h"

constexpr int maxBarEvents = 200;  // events of one bar; the index is kept in beamw::eventIndex
constexpr int maxBarGroups = 80;   // spacing groups of one bar
constexpr int maxBarBeams = maxNotesPerVoice;  // beams of one voice in one bar

static_assert(maxBarEvents <= 255, "an event index must fit beamw::eventIndex");

// The automatic-beam grouping of a meter (bar::beatGrouping): which pattern
// table its beats use and into how many segments a full bar is cut.
struct BeatGrouping {
  int meterclass;  // 1: segments of a half note (16 slots), 2: three quarters (24), 3: a dotted quarter (12)
  int nseg;        // automatic-beam segments of a full bar, at least 1
};

// What the second-pass driver hands the bar assembly for one bar.
struct BarFrame {
  int barInBlock;     // bar of the current input block, 1-based
  int shownBar;       // the bar's number as the score shows it, for messages
  int lenbar;         // length of this bar in ticks: the pickup length for a pickup bar
  int fullBar;        // length of a full bar of the meter in ticks
  int lenbar0;        // pickup length in ticks for this block: setup.lenbar0 in the first block, 0 after
  BeatGrouping beats; // grouping of the meter in force
  double eonk;        // squeeze exponent of the system the bar is in
  double spacemul;    // the system's multiplier of the squeezed space function
};

struct BarAssembly {
  // The bar.
  BarFrame frame;      // what the driver handed over for this bar
  double barStart;     // ticks from the block start at which the bar begins
  double barEnd;       // ticks from the block start at which it ends
  PerVoice<int> firstNote;  // firstNote[ivx]: ip of the voice's first note in the bar
  PerVoice<int> lastNote;   // lastNote[ivx]: ip of its last note; below firstNote when the voice has none
  PerVoice<int> staffOf;    // staffOf[ivx]: staff of voice ivx in this block, 0 for a voice not in use

  // Events [1..nev]: every note and rest of the bar in time order, staves in
  // order and within a staff its voices in ivmx order at equal times.
  int nev;                                      // events of the bar
  std::array<int, maxBarEvents + 1> evvoice;    // voice ivx of the event
  std::array<int, maxBarEvents + 1> evnote;     // ip of its note
  std::array<double, maxBarEvents + 1> evtime;  // start, ticks from the bar start
  std::array<double, maxBarEvents + 1> evdur;   // spacing duration of the note (layout::fnote), ticks
  std::array<double, maxBarEvents + 1> evstep;  // evtime of the next event minus this one's; the last: its evdur

  // Spacing groups [1..ngrp], each written as one note section.
  int ngrp;                                      // groups of the bar
  std::array<int, maxBarGroups + 1> grpfirst;    // first event of the group
  std::array<int, maxBarGroups + 1> grplast;     // last event of the group
  std::array<double, maxBarGroups + 1> grpstep;  // time step shared by the group, ticks
  std::array<double, maxBarGroups + 1> grpsqz;   // its squeeze: the step over the shortest note sounding through it
  std::array<double, maxBarGroups + 1> grptime;  // evtime of its first event

  VoiceNotes<double> xpos;  // xpos[ivx][ip]: position of the note from the bar start, in spacing units

  // Beams of each voice in the bar [ivx][1..nbeam], sorted by beamfirst.
  PerVoice<int> nbeam;                             // beams of the voice
  PerVoiceList<int, maxBarBeams> beamfirst;        // ip of the beam's first note
  PerVoiceList<int, maxBarBeams> beamlast;         // ip of its last note
  PerVoiceList<char, maxBarBeams> beamside;        // 'u' stems up (beam above), 'l' stems down
  VoiceNotes<int> beammult;                        // beammult[ivx][ip]: beam lines of a beamed note (1 eighth .. 4 64th)

  PerVoice<bool> wholerest;  // wholerest[ivx]: the voice's bar is one whole-bar rest (set by the bar writer)
};

extern BarAssembly barasm;

// Per bar: no events, groups or beams; every position 0.  bar::assemble
// calls it first.
void resetBarAssemblyBar();
