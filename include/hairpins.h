// The hairpins the dynamics writer has opened: where each voice's open
// hairpin started, so that its end can be drawn at the lower of its two
// levels.  Levels here are offsets from the staff's bottom line (levels,
// negative below it).  A hairpin may stay open across bar lines and
// blocks, so the state lives for the whole pass.
#pragma once

#include "notestore.h"

struct HairpinState {
  PerVoice<int> hpinlevel;  // hpinlevel[ivx]: offset computed at the open hairpin's start
  PerVoice<int> hpinuser;   // hpinuser[ivx]: vertical offset the score gave at its start, 0 if none
  PerVoice<int> hpinsys;    // hpinsys[ivx]: system of its start (1-based)
  int hpendlevel;           // offset computed at the most recent hairpin end
};

extern HairpinState hairpins;

// Per pass: no hairpin open.
void resetHairpinsPass();
