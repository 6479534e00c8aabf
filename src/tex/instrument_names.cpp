#include "tex/instrument_names.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "setup.h"

namespace tex {

// cmr10's character widths in points for the codes 33 to 126.
static constexpr std::array<double, 94> romanWidth = {
    2.7778, 5.0000, 8.3334, 5.0000, 8.3334, 7.7778, 2.7778, 3.8889, 3.8889, 5.0000, 7.7778, 2.7778,
    3.3333, 2.7778, 5.0000, 5.0000, 5.0000, 5.0000, 5.0000, 5.0000, 5.0000, 5.0000, 5.0000, 5.0000,
    5.0000, 2.7778, 2.7778, 2.7778, 7.7778, 4.7222, 4.7222, 7.7778, 7.5000, 7.0834, 7.2222, 7.6389,
    6.8056, 6.5278, 7.8472, 7.5000, 3.6111, 5.1389, 7.7778, 6.2500, 9.1667, 7.5000, 7.7778, 6.8056,
    7.7778, 7.3611, 5.5556, 7.2222, 7.5000, 7.5000, 10.2778, 7.5000, 7.5000, 6.1111, 2.7778, 5.0000,
    2.7778, 5.0000, 2.7778, 2.7778, 5.0000, 5.5556, 4.4445, 5.5556, 4.4445, 3.0556, 5.0000, 5.5556,
    2.7778, 3.0556, 5.2778, 2.7778, 8.3334, 5.5556, 5.0000, 5.5556, 5.2778, 3.9167, 3.9444, 3.8889,
    5.5556, 5.2778, 7.2222, 5.2778, 5.2778, 4.4445, 5.0000, 10.0000, 5.0000, 5.0000};
// cmr10's interword space.
constexpr double romanSpace = 3.33334;

// MusiXTeX moves the page 15.4 mm left of plain TeX's one-inch margin, and
// sets each name centred in a box as wide as the indentation, two
// interword spaces left of the staff.  So the name's left edge stands
//   margin - 2 spaces + (parindent - width) / 2
// from the paper's left edge.
constexpr double leftMargin = 72.27 - 15.4 / 25.4 * 72.27;

double nameWidth(std::string_view name) {
  double w = 0.0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '\\') {
      // A control word runs over its letters; a control symbol is one character.
      if (i + 1 < name.size() && std::isalpha(static_cast<unsigned char>(name[i + 1]))) {
        while (i + 1 < name.size() && std::isalpha(static_cast<unsigned char>(name[i + 1]))) ++i;
      } else {
        ++i;
      }
    } else if (c == ' ') {
      w += romanSpace;
    } else if (c == '{' || c == '}' || c == '$') {
    } else if (c >= 33 && c <= 126) {
      w += romanWidth[c - 33];
    }
  }
  return w;
}

double indentationFor(double width, double linewidth) {
  // The tiny allowance keeps a width that lands on a hundredth from being
  // rounded up past it.
  return std::ceil(width / linewidth * 100.0 - 1e-9) / 100.0;
}

void warnWideNames(double linewidth, double parindent) {
  for (int i = 1; i <= setup.noinst; ++i) {
    const std::string& name = setup.inameq[static_cast<std::size_t>(i)];
    std::size_t end = name.find_last_not_of(' ');
    std::string shown = end == std::string::npos ? std::string() : name.substr(0, end + 1);
    double width = nameWidth(shown);
    if (leftMargin - 2.0 * romanSpace + (parindent - width) / 2.0 >= 0.0) continue;
    std::string text = "Instrument name \"" + shown + "\" (" + fmt::plainInt(std::lround(width)) +
                       "pt) is wider than the " + fmt::plainInt(std::lround(parindent)) +
                       "pt the first system leaves for it and stands off the paper's left edge; an indentation of " +
                       fmt::fixedReal(indentationFor(width, linewidth), 4, 2) + " would hold it.";
    base::msgout("WARNING: " + text);
    base::editorReport(setup.inameLine[static_cast<std::size_t>(i)], 1, "warning", text);
  }
}

}  // namespace tex
