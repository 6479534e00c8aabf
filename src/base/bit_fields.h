// Bit fields of the packed words (the note store's per-note and chord
// words, the slur, dynamics and shift lists).  Every packed word is written
// and read through these functions only, so a field can never spill into
// its neighbours.  A field is named once, where its word is described
// (include/notewords.h for the note words), as a BitField (a run of bits)
// or a BitFlag (one bit); the forms with a bare width and position serve
// the words whose fields are named in their own headers.
#pragma once

#include <cstdint>

namespace base {

// A run of width bits from bit pos (bit 0 the least significant).
struct BitField {
  int pos;
  int width;
};
// One bit at pos.
struct BitFlag {
  int pos;
};

// Stores value in the width bits of word that start at bit pos (bit 0 is the
// least significant), leaving the other bits alone.  A value that does not
// fit the field (negative, or above 2^width - 1) gets the warning
// "WARNING in setbits: ivalue > ibase" and is masked to the field.
void setbits(std::uint32_t& word, int width, int pos, int value);
// The width bits of word from bit pos, as a non-negative number; bits at
// position 32 or above read as 0.
int getbits(std::uint32_t word, int width, int pos);

// One-bit forms of the same.
inline void setbit(std::uint32_t& word, int pos) { setbits(word, 1, pos, 1); }
inline void clearbit(std::uint32_t& word, int pos) { setbits(word, 1, pos, 0); }
inline bool testbit(std::uint32_t word, int pos) { return getbits(word, 1, pos) != 0; }

// The same by field name.
inline void setbits(std::uint32_t& word, BitField f, int value) { setbits(word, f.width, f.pos, value); }
inline int getbits(std::uint32_t word, BitField f) { return getbits(word, f.width, f.pos); }
inline void setbit(std::uint32_t& word, BitFlag f) { setbits(word, 1, f.pos, 1); }
inline void clearbit(std::uint32_t& word, BitFlag f) { setbits(word, 1, f.pos, 0); }
inline bool testbit(std::uint32_t word, BitFlag f) { return getbits(word, 1, f.pos) != 0; }
// Sets or clears the flag by on.
inline void putbit(std::uint32_t& word, BitFlag f, bool on) { setbits(word, 1, f.pos, on ? 1 : 0); }

// The bits of a flag or a field as a mask, for words combined as wholes.
constexpr std::uint32_t maskOf(BitFlag f) { return std::uint32_t{1} << f.pos; }
constexpr std::uint32_t maskOf(BitField f) {
  return f.width >= 32 ? ~std::uint32_t{0} : ((std::uint32_t{1} << f.width) - 1) << f.pos;
}

}  // namespace base
