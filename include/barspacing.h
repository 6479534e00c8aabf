// The measure of every bar of the piece, in elemskips, built by the first
// pass bar by bar: elastic width, shortest plain increment, and the space
// classes from which a system's spacing is computed.  Also the onset list of
// the bar being measured.
#pragma once

#include <array>

#include "capacities.h"
#include "notestore.h"

constexpr int maxSpaceClasses = 2000;  // space classes of a whole piece
constexpr int maxOnsets = limits::maxVoices * maxNotesPerVoice;  // entries of one bar's onset list: every note of every voice

struct SpaceClass {
  double t;  // increment T in ticks
  double s;  // squeeze: T over the shortest note sounding through the increment
  int k;     // number of such increments in the bar
};

struct Onset {
  int ivx;       // voice (1-based)
  int ip;        // note in the note store (1-based)
  double time;   // onset in ticks from the start of the bar
  double dur;    // effective duration of the note in ticks
  double dt;     // increment to the next entry; the note's duration for the last entry
};

struct BarSpacing {
  int ibarcnt;       // bars measured so far in the piece
  int blocks;        // blocks taken so far in the pass
  std::array<double, limits::maxBars + 1> elasbar;  // elasbar[ib]: elastic width of bar ib in elemskips, bar line included
  std::array<double, limits::maxBars + 1> tminbar;  // tminbar[ib]: smallest increment with squeeze 1 in bar ib; 1000 when none
  std::array<int, limits::maxBars + 1> firstClass;  // firstClass[ib]: bar ib's first entry in spaceClass (1-based)
  std::array<int, limits::maxBars + 1> lastClass;   // lastClass[ib]: its last entry (firstClass - 1 when it has none)
  std::array<bool, limits::maxBars + 1> meterbar;   // meterbar[ib]: bar ib is the first of a block with a meter change
  std::array<double, limits::maxBars + 1> meterwidth;  // meterwidth[ib]: extra width of bar ib's meter for two-digit numbers, musicsize units
  std::array<SpaceClass, maxSpaceClasses + 1> spaceClass;  // spaceClass[1..nclass]: the classes of all bars, bar after bar
  int nclass;        // entries of spaceClass in use
  std::array<Onset, maxOnsets + 1> onset;  // onset[1..nonset]: the bar being measured, in time order
  int nonset;        // entries of onset in use
};

extern BarSpacing spacing;

// Per pass: no bar measured, no class.
void resetBarSpacingPass();
