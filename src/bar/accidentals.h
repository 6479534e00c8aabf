// Accidentals before a note or chord note: their macro names and the text
// that places one, shifted and in its big or cautionary form.
#pragma once

#include <cstdint>
#include <string>

namespace bar {

// The macro name of an accidental code (accw::accidental, or crdat::accidental):
// 1 "fl", 2 "sh", 3 "na", 5 "dfl", 6 "dsh".  Any other code prints
// "bad accidental:" and the code on the console and gives "".
std::string accidentalName(int code);

// The text of one accidental, with its backslash:
//   h       horizontal shift in twentieths of a note-head width (field - 107,
//           0 for none); negative moves it left, through "\loffset{...}{...}"
//   v       vertical shift field (value + 32), 0 for none
//   code    a word in the layout of accw: accw::accidental the code, accw::accidentalFits the big form
//   level   the note's own level (its pitch), middleLine the staff's middle line
//   cautionary  the "c" option: the cautionary form
// Empty for a bad code.  Moves tex::lastOctave like every pitch letter.
std::string accidentalText(int h, int v, std::uint32_t code, int level, int middleLine, bool cautionary);

}  // namespace bar
