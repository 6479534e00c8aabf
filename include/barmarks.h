// The state of the writers of the marks around a note (ornaments, trills,
// arpeggios, caesuras, shifted dots, user shifts) and of grace notes: the
// arpeggio ends met in the bar and not yet drawn, the note whose chord notes are being written, and
// the width of a grace group written after its note.
#pragma once

#include <array>

#include "barassembly.h"
#include "capacities.h"
#include "notestore.h"

// One end of an arpeggio, waiting for the other end that sounds with it.
struct ArpeggioEnd {
  double time;  // ticks from the bar start (+ 0.0005); -1 once the arpeggio is drawn
  int staff;    // iv of the note
  int level;    // level of the note or chord note
  int middle;   // middle line of its staff at that time
};

// Every note and chord note of a bar can be an arpeggio end.
constexpr int maxArpeggioEnds = maxBarEvents + limits::maxChordNotes;

// The note the bar writer is writing, as the writers of its chord notes'
// marks need it.
struct MarkedNote {
  int ivx;       // voice
  int ip;        // note
  char side;     // stem side: 'u' stem up, 'l' stem down (its beam's side in a drawn beam)
  bool beamed;   // the note lies in a drawn beam
  int duration;  // the value it is written with, ticks
  int middle;    // middle line of its staff
  int floor;     // lowest level for its ornaments (above an upward slur opened at it), 0 none
};

struct BarMarks {
  // Arpeggio ends of the bar [1..narp] (entries whose time is -1 are drawn).
  int narp;
  std::array<ArpeggioEnd, maxArpeggioEnds + 1> arp;
  double staffDistance; // levels from one staff's bottom line to the next one's on the current page
  MarkedNote note;      // the note being written
  double afterWidth;    // points taken by the last grace group written after its note ("A" form)
  int graceSlot;        // slur slot of the grace slur being drawn at the current note
};

extern BarMarks barmarks;

// Per bar: no arpeggio ends waiting, no grace width.
void resetBarMarksBar();
