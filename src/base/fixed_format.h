// Fixed-column number forms for the console, the log, the error file and the
// TeX text.  They follow the old fixed formats: integers right-aligned in w
// columns, reals with d decimals in w columns (the leading zero dropped when
// the field is too narrow for it), reals in scientific notation.  A value too
// wide for its field is written with all the characters it needs: TeX must
// be able to read every number zub writes.
#pragma once

#include <string>

namespace fmt {

// Integer right-aligned in w columns ("I" form).
std::string fixedInt(long value, int w);
// Real with d decimals right-aligned in w columns ("F" form): 0.5 in 4.2 is
// "0.50", in 3.2 ".50"; -0.5 in 4.2 is "-.50".
std::string fixedReal(double value, int w, int d);
// Real in scientific notation with d mantissa digits in w columns ("E" form):
// 123.456 in 12.5 is " 0.12346E+03".
std::string sciReal(double value, int w, int d);
// An integer written with exactly its digits.
std::string plainInt(long value);
// A real in a free-form message line: six significant digits, no padding,
// trailing zeros left out ("0.0517412", "42.5", "0").
std::string freeReal(double value);
// Width of x with one decimal and no leading zero: 2 when |x| < 0.001,
// else the digits of x rounded to tenths plus one for a minus sign
// (0.8 -> 2, 1.5 -> 3, 12.3 -> 4, -0.8 -> 3).
int widthF1(double x);
// An integer macro argument of the TeX text: one digit bare, anything else
// (two digits, a sign) in braces.
std::string texInt(int n);

}  // namespace fmt
