// The final assembly: the working copy becomes <path><job>.tex, with the
// scratch texts merged in and the numbers known only at the end filled in.
#pragma once

#include <string>

namespace tex {

// Writes <path><job>.tex.  Stops the run with a message when the file
// cannot be written.
// reads: texout, sp.isyst, sp.sysfill; writes: the TeX file
void assemble(const std::string& path, const std::string& jobname);

// The "\ast" argument of an extra-space value in elemskips.
std::string askNumber(double value);

// The line that takes the place of a "\xardspace" line: "\hardspace{",
// the width in points (4 columns, 1 decimal) and "pt}%".
std::string hardspaceLine(double width);

}  // namespace tex
