// The two number readers.
#pragma once

namespace input {

// Body numbers: called with iccount on the number's first character; takes
// digits and "." and converts the run as a decimal number.  The character
// that stopped the run is left in stop, with iccount on its column.  No
// number character at all stops with "Found "c" instead of number".
double readBodyNumber(char& stop);
// The same, rounded to the nearest integer.
int readBodyInt(char& stop);

// Setup numbers: skips blanks, fetching lines as needed (comment lines
// skipped, every line counted), and reads a run of "0123456789.-".
double readSetupNumber();
int readSetupInt();

}  // namespace input
