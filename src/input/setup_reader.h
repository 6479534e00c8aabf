// The setup section: type-0 TeX, the twelve numbers, the instrument names,
// the clef line and the output path.
#pragma once

namespace input {

// Reads and checks the setup into `setup`, leaving the reader on the line
// after the path line.  In the second pass the type-0 TeX lines are also
// copied aside for the top of the TeX file.
// reads: line store, in; writes: setup, in, texout (second pass)
void readSetup();

}  // namespace input
