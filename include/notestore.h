// The note store: every note, rest and chord note of the current input
// block, as fixed tables the bar writers read instead of the input text.
#pragma once

#include <array>

#include "capacities.h"

struct NoteStore {
  std::array<int, limits::maxVoices + 1> nn;  // nn[ivx]: notes and rests stored so far for voice ivx in this block
};

extern NoteStore notes;

// Per block: empty voices.
void resetNoteStoreBlock();
