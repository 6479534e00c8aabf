// The records of the layout as text, in the order and the fixed-column forms
// in which the second pass reads them, and the values those forms carry.
#pragma once

#include <string>
#include <vector>

namespace layout {

// Every record as its lines: job name, its length, the two constants lines,
// the page line, one line per page, three lines per system (first bar,
// elemskip, the rest), the figured-bass indicator.
// reads: records
std::vector<std::string> recordLines();

// A value as it reads back from its real form of w columns and d decimals.
double asFixedReal(double value, int w, int d);
// A value as it reads back from its scientific form of w columns, d digits.
double asSciReal(double value, int w, int d);

}  // namespace layout
