// The two number readers, and the one checked conversion of a number read
// into the range its use allows.
#pragma once

namespace input {

// Meter numbers have at most two digits, as a time signature shows them.
constexpr int maxMeterNumber = 99;
// The most sharps (positive) or flats (negative) a key signature can show.
constexpr int maxKey = 7;
// The largest staff size, in points.
constexpr int maxMusicSize = 99;
// The largest number a run of digits in a command may give (bar, system,
// page and movement numbers).
constexpr int maxDigitsValue = 99999;
// Factors and lengths given as reals (the bar-line width, staff-distance
// and space multipliers, a trill's length) lie from 0 to this.
constexpr double maxFactor = 99.0;
// A dot is shifted at most this many note-head widths either way.
constexpr double maxDotShift = 99.0;
// A horizontal shift ("X") is at most this many points or note-head widths either way.
constexpr double maxShift = 999.0;
// An indentation is a fraction of the line width that leaves the system
// some of it (a whole line of indentation leaves its bars no width at all).
constexpr double maxIndent = 0.9;
// The largest level shift of a transposition, either way: five octaves.
constexpr int maxTranspose = 35;

// Body numbers: called with iccount on the number's first character; takes
// digits and "." and converts the run as a decimal number.  The character
// that stopped the run is left in stop, with iccount on its column.  No
// number character at all stops with "Found "c" instead of number".
double readBodyNumber(char& stop);

// Setup numbers: skips blanks, fetching lines as needed (comment lines
// skipped, every line counted), and reads a run of "0123456789.-".
double readSetupNumber();
// A setup number rounded to the nearest integer, which must lie from lo to
// hi (checked at the number's last column, where the setup's messages stand).
int readSetupInt(int lo, int hi);

// The column of the first character of the number read last.
int numberColumn();

// The one conversion of a number as read into an integer: the nearest
// integer (halves away from zero), which must lie from lo to hi.  Anything
// else - too large for any field, or outside what its use allows - stops
// at column with "Number out of range!" and a line with the allowed range;
// a number is never wrapped or cut to fit.
int checkedInt(double value, int lo, int hi, int column);
// A real number that must lie from lo to hi, likewise.
double checkedReal(double value, double lo, double hi, int column);

}  // namespace input
