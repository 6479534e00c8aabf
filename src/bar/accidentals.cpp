#include "bar/accidentals.h"

#include <cstdlib>

#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "base/bit_fields.h"
#include "notewords.h"
#include "tex/note_helpers.h"

namespace bar {

std::string accidentalName(int code) {
  switch (code) {
    case 1: return "fl";
    case 2: return "sh";
    case 3: return "na";
    case 5: return "dfl";
    case 6: return "dsh";
    default: break;
  }
  base::consoleOut("bad accidental: " + std::to_string(code));
  return "";
}

// A shift wraps the accidental in "\loffset{d}{...}" or "\roffset{d}{...}",
// d the shift in note-head widths with two decimals; a vertical shift moves
// only the sign, not the note.
std::string accidentalText(int h, int v, std::uint32_t code, int level, int middleLine, bool cautionary) {
  std::string name = accidentalName(base::getbits(code, accw::accidental));
  if (name.empty()) return "";
  std::string text = "\\";
  if (h != 0) {
    double d = std::abs(h) * 0.05;
    text += h < 0 ? "loffset{" : "roffset{";
    text += d >= 1.0 ? fmt::fixedReal(d, 4, 2) : fmt::fixedReal(d, 3, 2);
    text += "}{\\";
  }
  if (base::testbit(code, accw::accidentalFits)) text += "big";
  if (cautionary) text += "c";
  text += name;
  text += tex::noteLetterAfterMacro(v != 0 ? level + v - 32 : level, middleLine);
  if (h != 0) text += "}";
  return text;
}

}  // namespace bar
