// The second pass's own state: where it stands in the systems and pages of
// the layout, what each system has spent so far, and what the bar writer
// leaves for the next bar line.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "barassembly.h"
#include "barwriter.h"
#include "capacities.h"

// A "\xardspace" line waiting for its system's real elemskip.
struct HardSpace {
  double width;  // points
  double room;   // spacing units already there
};

struct SecondPass {
  int ibarcnt;        // bars written so far in the pass (1-based once the first bar starts)
  int ibaroff;        // display offset: shown bar number = ibarcnt - ibaroff
  int isyst;          // systems started, 0 before the first
  int ipage;          // page of the current system (1-based)
  int sysOnPage;      // systems started on the current page
  int nextSystemBar;  // first bar of the next system; a bar with this number starts it
  double fracindent;  // indentation of the current system, fraction of the line width
  double ptsPerUnit;  // the current system's elemskip in points
  double slopeFactor; // musicsize x elastic total x 2.98156 / linewidth, for the beam writers
  double eonk;        // squeeze exponent of the current system
  double spacemul;    // its space multiplier
  double fixedSum;    // extra fixed width of the current system, points
  double roomSum;     // elastic width the current system took back, spacing units
  std::vector<AskRequest> sysAsk;      // "\ask" requests of the current system, in writing order
  std::vector<HardSpace> pendingHard;  // "\xardspace" lines of the current system, in writing order
  // sysfill[k]: elemskip in points that system k really got, for systems 1..isyst once closed; the
  // assembly writes them as "\zubsystemskip" lines so that one TeX run spaces each system as measured
  std::array<double, limits::maxSystems + 1> sysfill;

  // Left by the bar writer for the next bar line.
  bool barEndFlag;    // the end of the bar needs room
  std::array<double, limits::maxVoices + 1> endRoom;    // endRoom[ivx]: room after the voice's last note, head widths
  std::array<double, limits::maxVoices + 1> lastEvdur;  // lastEvdur[ivx]: spacing duration of its last note, ticks
  double afterGraceWidth;  // points needed by grace notes after the bar's last note
  double afterGraceRoom;   // spacing units they already have
  double grpstep;          // spacing step of the previous bar's last group, ticks
  double grpsqz;           // squeeze of that group

  // Read from the score while the pass walks it.
  char endSymbol;     // bar symbol of "R" at the end of the last block; 'E' for none
  int key;            // key in force: sharps > 0, flats < 0
  int meterNum;       // printed meter in force
  int meterDen;       //   (denominator 0: not printed)
  std::string clefs;  // clef letter or digit in force on each staff, staff 1 first
  int rbase;          // base raise of the bar numbers
  bool tiePending;    // ties ended at this system start wait to start again in the new system
  bool voltaOpen;     // a volta has started and not ended
  int nvolta;         // voltas started so far
  bool largeInForce;  // the current page is in the large staff-distance form
  bool largeAllowed;  // a page may end in the large form ("Av" toggles it)
  bool afterMultibar; // the bar just written was a multibar rest
  double mbrestOffset;  // third argument of the bar's multibar rest, points: room for what stands at its start
  BeatGrouping beats; // beat grouping of the meter in force, for automatic beams
};

extern SecondPass sp;

// Per pass: before the first bar.
void resetSecondPassPass();
// Per system: nothing spent yet.
void resetSecondPassSystem();
