// Bit fields of the packed per-note words.  Every packed word of the note
// store is written and read through these two functions only, so a field
// can never spill into its neighbours.
#pragma once

#include <cstdint>

namespace input {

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

}  // namespace input
