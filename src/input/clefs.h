// Clefs by letter, digit and number: "t", "s", "m", "a", "n", "r", "b" are
// numbers 0 to 6 (so are the digits "0" to "6"), "f" and "7" number 7.
#pragma once

namespace input {

// The clef number of a clef letter or digit, -1 for any other character.
int clefNumberOf(char c);
// The letter of clef number 0 to 7.
char clefLetterOf(int number);
// The level of the middle staff line under clef number 0 to 7: treble 35
// down to bass 23 in steps of two, the French violin clef 37.
int clefMiddleLevel(int number);

}  // namespace input
