// The note store: every note, rest and chord note of the current input
// block, as fixed tables the bar writers read instead of the input text.
// Voices (ivx) and notes (ip) are 1-based; index 0 is unused.
#pragma once

#include <array>
#include <cstdint>

#include "capacities.h"

constexpr int maxNotesPerVoice = 200;  // notes and rests of one voice in one block
constexpr int maxBarsPerBlock = 15;    // bars of one voice in one block

template <typename T>
using VoiceNotes = std::array<std::array<T, maxNotesPerVoice + 1>, limits::maxVoices + 1>;

struct NoteStore {
  VoiceNotes<int> nolev;             // staff level of the note (middle C 29); rests: position code (0, 2, -4, 100 + offset)
  VoiceNotes<int> notedur;           // duration in ticks; xtuplet members 0 but the last, which holds the group's total
  VoiceNotes<std::uint32_t> beamw;   // packed word 1: chord, forced-beam and grace placement flags
  VoiceNotes<std::uint32_t> accw;    // packed word 2: accidental, accidental shift, xtuplet and stem options
  VoiceNotes<std::uint32_t> slurw;   // packed word 3: slur/tie marks, stem direction, beam options, bar-line marks
  VoiceNotes<std::uint32_t> restw;   // packed word 4: rest flag, xtuplet number shifts, dot shift and other marks
  VoiceNotes<std::uint32_t> ornw;    // packed word 5: ornaments, arpeggio, caesura and breath marks
  std::array<int, limits::maxVoices + 1> nn;     // nn[ivx]: notes and rests stored so far for voice ivx in this block
  std::array<int, limits::maxVoices + 1> vtime;  // vtime[ivx]: ticks elapsed in voice ivx since the block start
  std::array<std::array<int, maxBarsPerBlock + 1>, limits::maxVoices + 1> barend;  // barend[ivx][k]: nn when bar k of the block was completed
  std::array<int, limits::maxStaves + 1> nvmx;   // nvmx[iv]: voices on staff iv in this block, 1 or 2
  std::array<std::array<int, 3>, limits::maxStaves + 1> ivmx;  // ivmx[iv][k]: ivx of staff iv's k-th voice
};

extern NoteStore notes;

// Per block: empty voices.
void resetNoteStoreBlock();
