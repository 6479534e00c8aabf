// The hairpins the dynamics writer has opened: how low each voice's open
// hairpin must go, so that its end can draw it under its start, its end and
// every note it passes.  Levels here are offsets from the staff's bottom line (levels,
// negative below it).  A hairpin may stay open across bar lines and
// blocks, so the state lives for the whole pass.
#pragma once

#include "notestore.h"

struct HairpinState {
  PerVoice<int> hpinlevel;  // hpinlevel[ivx]: lowest offset computed from the open hairpin's start on
  PerVoice<bool> hpinopen;  // hpinopen[ivx]: a hairpin of the voice is open
  PerVoice<int> hpinuser;   // hpinuser[ivx]: vertical offset the score gave at its start, 0 if none
  PerVoice<int> hpinsys;    // hpinsys[ivx]: system of its start (1-based)
  int hpendlevel;           // offset computed at the most recent hairpin end
};

extern HairpinState hairpins;

// Per pass: no hairpin open.
void resetHairpinsPass();
