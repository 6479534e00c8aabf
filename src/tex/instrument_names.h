// Whether the instrument names fit the room the first system leaves them.
#pragma once

#include <string_view>

namespace tex {

// The width in points of a name as TeX sets it in the roman text font
// (cmr10): the characters' own widths, blanks as interword spaces; control
// sequences, braces and math shifts count nothing.  Kerns and ligatures are
// left out, so the estimate errs a little on the wide side.
double nameWidth(std::string_view name);

// The indentation (fraction of the line width, rounded up to hundredths)
// whose room holds a name of this width.
double indentationFor(double width, double linewidth);

// Warns of each instrument name that, centred in the first system's
// indentation of parindent points, would reach past the paper's left edge,
// and says which indentation would hold it.
// reads: setup (instruments, their names and input lines)
void warnWideNames(double linewidth, double parindent);

}  // namespace tex
