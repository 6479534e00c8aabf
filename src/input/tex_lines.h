// Whole lines that the second-pass readers write into the TeX text at once,
// while they read (options of "A", the instruments of a new movement).
#pragma once

#include <string>

namespace input {

// Appends one line to the working copy, in the final pass only (run.texon).
void writeTexLine(const std::string& line);

}  // namespace input
