/*
 * Stores and reads bit fields through one shared mask, so both clip a field at bit 31 alike.
 */
#include "base/bit_fields.h"

#include "base/diagnostics.h"

namespace base {

// Mask of the bits of a field, clipped to the 32 bits of a word.
static std::uint64_t fieldMask(int width, int pos) {
  if (width <= 0 || pos < 0 || pos >= 32) return 0;
  if (width > 32 - pos) width = 32 - pos;
  // Computed in 64 bits since shifting a 32-bit one by 32 is undefined; width 3 at pos 4 gives
  // 0x70.
  return ((std::uint64_t{1} << width) - 1) << pos;
}

void setbits(std::uint32_t& word, int width, int pos, int value) {
  std::uint64_t mask = fieldMask(width, pos);
  if (mask == 0) return;
  std::int64_t limit = static_cast<std::int64_t>(mask >> pos);
  if (value < 0 || value > limit) base::msgout("WARNING in setbits: ivalue > ibase");
  // Reached after the warning too: in a 3-bit field 9 is stored as 1, -1 as 7.
  std::uint64_t bits = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) << pos) & mask;
  word = static_cast<std::uint32_t>((word & ~mask) | bits);
}

int getbits(std::uint32_t word, int width, int pos) {
  std::uint64_t mask = fieldMask(width, pos);
  return static_cast<int>((word & mask) >> pos);
}

}  // namespace base
