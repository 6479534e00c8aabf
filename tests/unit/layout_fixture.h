// Filling the note store and the layout records directly, as the readers
// would after a block, for the layout tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <unistd.h>

#include "barspacing.h"
#include "bardisplay.h"
#include "base/bit_fields.h"
#include "blockstate.h"
#include "layoutrecords.h"
#include "notestore.h"
#include "runstate.h"
#include "scorelayout.h"
#include "setup.h"

namespace layout_test {

using Bar = std::vector<int>;  // durations in ticks of one voice's notes in one bar

// A fresh pass: nv staves of one voice each, 4/4 in 20pt, no pickup.
inline void freshPiece(int nv = 1, int musicsize = 20) {
  resetRunState();
  run.optimize = true;  // no bar display unless a test asks for it
  resetSetupPass();
  resetBlockStatePass();
  resetBarSpacingPass();
  resetScoreLayoutPass();
  resetLayoutRecordsPass();
  setup.nv = nv;
  setup.musicsize = musicsize;
  setup.lenbar = 64;
  setup.npages = 1;
  setup.nsyst = 1;
  startScoreLayoutAfterSetup(nv, 0);
}

// Clears the block: every staff has only its first voice, and no notes.
inline void freshBlock() {
  notes = NoteStore{};
  for (int iv = 1; iv <= setup.nv; ++iv) {
    notes.nvmx[iv] = 1;
    notes.ivmx[iv][1] = iv;
  }
}

// Stores the bars of voice ivx, bar after bar.
inline void setVoice(int ivx, const std::vector<Bar>& bars) {
  int ip = 0;
  int k = 0;
  for (const Bar& bar : bars) {
    for (int d : bar) notes.notedur[ivx][++ip] = d;
    notes.barend[ivx][++k] = ip;
  }
  notes.nn[ivx] = ip;
}

// Gives staff iv a second voice ivx.
inline void addSecondVoice(int iv, int ivx) {
  notes.nvmx[iv] = 2;
  notes.ivmx[iv][2] = ivx;
}

// For death tests: the console goes to standard error, where the test sees it.
inline void consoleToStderr() { dup2(STDERR_FILENO, STDOUT_FILENO); }

// Sets flag f in word table of note ip of voice ivx (a note-word field).
inline void markNote(VoiceNotes<std::uint32_t>& table, int ivx, int ip, base::BitFlag f) { base::setbit(table[ivx][ip], f); }

// The classes of bar ib as (T, s, k).
inline std::vector<SpaceClass> classesOf(int ib) {
  std::vector<SpaceClass> out;
  for (int c = spacing.firstClass[ib]; c <= spacing.lastClass[ib]; ++c) out.push_back(spacing.spaceClass[c]);
  return out;
}

}  // namespace layout_test
