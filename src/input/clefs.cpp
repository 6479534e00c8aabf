/*
 * Maps clef characters, numbers and middle-line levels to one another; a letter's position in one
 * string is its clef number.
 */
#include "input/clefs.h"

#include <string_view>

namespace input {

static constexpr std::string_view clefLetters = "tsmanrbf";

int clefNumberOf(char c) {
  std::size_t k = clefLetters.find(c);
  if (k != std::string_view::npos) return static_cast<int>(k);
  if (c >= '0' && c <= '7') return c - '0';
  return -1;
}

// A number outside 0 to 7 yields 't'.
char clefLetterOf(int number) { return number >= 0 && number <= 7 ? clefLetters[static_cast<std::size_t>(number)] : 't'; }

int clefMiddleLevel(int number) { return number == 7 ? 37 : 35 - 2 * number; }

}  // namespace input
