// Numbers of the setup and of the body that do not fit their use stop at
// their line and column with the reader's own message where it has one and
// "Number out of range!" with the allowed range otherwise: none wraps,
// overflows or is cut to fit, and none reaches an internal check later.
#include <gtest/gtest.h>

#include "harness.h"

static std::string setup(const std::string& numbers) { return numbers + "\nPiano\nt\n./\nr0 /\n"; }

static std::string range(const std::string& allowed) { return " Allowed range: " + allowed; }

TEST(NumberRanges, SetupNumbers) {
  const InputErrorCase cases[] = {
      {setup("1 2147483648 4 4 4 4 0 0 1 1 20 0"), 1, 12, 1, "The number of instruments must be from 1 to the number of staves!", {}},
      {"3 -2 2147483647 2 4 4 4 4 0 0 1 1 20 0\nA\nB\nttt\n./\nr0 /\nr0 /\nr0 /\n", 1, 15, 1,
       "Staves per instrument must add up to the number of staves!", {}},
      {setup("1 1 999999999 4 4 4 0 0 1 1 20 0"), 1, 13, 1, "Number out of range!", {range("1 to 99")}},
      {setup("1 1 4 4 2147483648 4 0 0 1 1 20 0"), 1, 18, 1, "Number out of range!", {range("-99 to 99")}},
      // A key MusiXTeX cannot draw: 2147483648 gave a negative system skip, and so did 99.
      {setup("1 1 4 4 4 4 0 2147483648 1 1 20 0"), 1, 24, 1, "Number out of range!", {range("-7 to 7")}},
      {setup("1 1 4 4 4 4 0 8 1 1 20 0"), 1, 15, 1, "Number out of range!", {range("-7 to 7")}},
      // A pickup of five quarters in 4/4 stopped the bar assembly with an internal message.
      {setup("1 1 4 4 4 4 5 0 1 1 20 0"), 1, 13, 1, "The pickup cannot be longer than a bar!", {}},
      {setup("1 1 4 4 4 4 0 0 1 126 20 0"), 1, 21, 1, "Number out of range!", {range("0 to 125")}},
      {setup("1 1 4 4 4 4 0 0 1 1 0 0"), 1, 21, 1, "Number out of range!", {range("1 to 99")}},
      {setup("1 1 4 4 4 4 0 0 1 1 20 1.5"), 1, 26, 1, "Number out of range!", {range("0 to 0.9")}},
  };
  for (const InputErrorCase& c : cases) expectInputError(c);
}

TEST(NumberRanges, BodyNumbers) {
  const InputErrorCase cases[] = {
      {oneStaffScore("r0-2147483649 /\n"), 5, 4, 1, "Number out of range!", {range("-20 to 79")}},
      {oneStaffScore("r4+2147483547 r r r /\n"), 5, 4, 1, "Number out of range!", {range("-20 to 79")}},
      {oneStaffScore("K+0-4294967296 c44 d e f /\n"), 5, 5, 1, "Number out of range!", {range("-7 to 7")}},
      // The key drawn after a transposition into three sharps is the key written plus three.
      {oneStaffScore("K+2+3 c44 d e f /\nK+0+5 c44 d e f /\n"), 6, 5, 2, "Number out of range!", {range("-7 to 4")}},
      {oneStaffScore("K+2147483647+1 c44 d e f /\n"), 5, 3, 1, "Number out of range!", {range("-35 to 35")}},
      {oneStaffScore("(u+2147483648 c44 d e ) f /\n"), 5, 4, 1, "Magnitude of slur height adjustment cannot exceed 15!", {}},
      {oneStaffScore("(u+3+1.5+2147483648 c44 d e ) f /\n"), 5, 10, 1, "Slur midheight must be in the range (-31,31)!", {}},
      {oneStaffScore("c44 Dmf+2147483648 d e f /\n"), 5, 9, 1, "Vertical offset for dynamic mark must be (-63,63)!", {}},
      {oneStaffScore("c44 oc+2147483647 d e f /\n"), 5, 8, 1, "Number out of range!", {range("-32 to 31")}},
      {oneStaffScore("c44 oc+1+13 d e f /\n"), 5, 10, 1, "Number out of range!", {range("-12.8 to 12.7")}},
      // A segno lowered below the lowest height its macro is written with.
      {oneStaffScore("c44 og-112 d e f /\n"), 5, 8, 1, "Number out of range!", {range("0 to 111")}},
      {oneStaffScore("[+34 c8 d ] e4 f g /\n"), 5, 3, 1, "Number out of range!", {range("-29 to 33")}},
      {oneStaffScore("[+1+1+4 c8 d ] e4 f g /\n"), 5, 7, 1, "Number out of range!", {range("0 to 3")}},
      {oneStaffScore("c4d+100 d8 e4 f /\n"), 5, 5, 1, "Number out of range!", {range("-99 to 99")}},
      // Within the message's bounds, but the shift field's 0 means no shift at all.
      {oneStaffScore("cs+0-5.34 d e f /\n"), 5, 6, 1, "Number out of range!", {range("-5.325 to 1")}},
      {oneStaffScore("rm123456 /\n"), 5, 3, 1, "Number out of range!", {range("0 to 99999")}},
      {oneStaffScore("P123456 c44 d e f /\n"), 5, 7, 1, "Number out of range!", {range("0 to 99999")}},
      {oneStaffScore("L1234567 c44 d e f /\n"), 5, 2, 1, "Number out of range!", {range("0 to 99999")}},
      {oneStaffScore("Tt+100\nTitle\nc44 d e f /\n"), 5, 4, 1, "Number out of range!", {range("-99 to 99")}},
      {oneStaffScore("w20000 c44 d e f /\n"), 5, 2, 1, "Number out of range!", {range("1 to 16000")}},
      {oneStaffScore("S1m100 c44 d e f /\n"), 5, 4, 1, "Number out of range!", {range("1 to 99")}},
      {oneStaffScore("Aa100 c44 d e f /\n"), 5, 3, 1, "Number out of range!", {range("0 to 99")}},
      {oneStaffScore("W1000 c44 d e f /\n"), 5, 2, 1, "Number out of range!", {range("0 to 99")}},
      {oneStaffScore("X1000 c44 d e f /\n"), 5, 2, 1, "Number out of range!", {range("-999 to 999")}},
      {"1 1 4 4 4 4 0 0 1 2 20 0\nPiano\nt\n./\nc44 d e f /\nL2Mi2 c44 d e f /\n", 6, 5, 2, "Number out of range!", {range("0 to 0.9")}},
      // A meter change in the first block must still hold the setup's pickup.
      {"1 1 4 4 4 4 3 0 1 1 20 0\nPiano\nt\n./\nm2424 c44 d e /\n", 5, 1, 0, "The pickup cannot be longer than a bar!", {}},
      // Octave moves and transpositions take notes past the levels the writers hold (a level of -209
      // was masked into a slur's seven bits).
      {oneStaffScore("c40---- d e f /\n"), 5, 1, 1, "Note is too high or too low!", {" Notes must lie from c0 to f12"}},
      {oneStaffScore("K+35+0 c49 d e f /\n"), 5, 8, 1, "Note is too high or too low!", {" Notes must lie from c0 to f12"}},
      {oneStaffScore("K+35+0 c47 zc8 d e f /\n"), 5, 12, 1, "Chord note is too high or too low!", {" The notes of a chord must lie from c0 to f12"}},
  };
  for (const InputErrorCase& c : cases) expectInputError(c);
}
