// The dynamics of a block: one entry of two packed words per dynamic mark,
// text dynamic or hairpin end, in input order (so by note within a voice),
// the texts of the text dynamics, and the hairpins the reader holds open.
// Entries are 1-based.  The words are written and read only through
// base::setbits / base::getbits.
//
// dynw:  bits 0-3 voice; bits 4-11 ip; bits 12-15 code; bit 16 a vertical
//        offset was given; bits 17-23 vertical offset + 64 (levels).
// dynw2: bit 0 a horizontal offset was given; bits 1-9 horizontal offset
//        in tenths of a note-head width + 256.
// Codes: 0 text dynamic; 1-12 "pppp" "ppp" "pp" "p" "mp" "mf" "f" "fp"
// "sfz" "ff" "fff" "ffff"; hairpins with ordinary slurs 13 start, 14 end of
// a crescendo, 15 end of a decrescendo; with postscript slurs 13 crescendo
// start, 14 decrescendo start, 15 end.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/bit_fields.h"
#include "capacities.h"

// The fields of the two words of an entry.
namespace dynw {
inline constexpr base::BitField voice{0, 4};      // ivx of the note
inline constexpr base::BitField note{4, 8};       // its ip
inline constexpr base::BitField code{12, 4};      // 0 text, 1-12 marks, 13-15 hairpins
inline constexpr base::BitFlag vGiven{16};        // a vertical offset was given
inline constexpr base::BitField vOffset{17, 7};   // that offset + 64, levels
}  // namespace dynw
namespace dynw2 {
inline constexpr base::BitFlag hGiven{0};         // a horizontal offset was given
inline constexpr base::BitField hOffset{1, 9};    // that offset in tenths of a note head + 256
}  // namespace dynw2

constexpr int dynText = 0;         // code of a text dynamic
constexpr int dynHairpinStart = 13;  // first hairpin code

struct DynamicsList {
  int ndyn;                                                  // entries of the block
  std::array<std::uint32_t, limits::maxDynamics + 1> dynw;   // voice, note, code, vertical offset
  std::array<std::uint32_t, limits::maxDynamics + 1> dynw2;  // horizontal offset
  int ntext;                                                 // text dynamics of the block
  std::array<int, limits::maxDynamicTexts + 1> textKey;      // ip x 16 + ivx of the note
  std::array<std::string, limits::maxDynamicTexts + 1> text;  // the text, 24 characters blank padded

  // Second-pass reader: the hairpins open in each voice, kept from block to block.
  std::array<bool, limits::maxVoices + 1> crescOpen;    // crescOpen[ivx]: a "<" hairpin is open
  std::array<bool, limits::maxVoices + 1> decrescOpen;  // decrescOpen[ivx]: a ">" hairpin is open
};

extern DynamicsList dyns;

// Per pass: an empty list, no hairpin open.
void resetDynamicsPass();
// Per block: an empty list; open hairpins stay.
void resetDynamicsBlock();
