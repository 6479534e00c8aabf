/*
 * Lets the standard library produce the digits, then reshapes the string. The padded forms all end
 * in padLeft, which only adds blanks, so an overwide value lengthens its line and loses no digits.
 * widthF1 yields a column count, computed without building the text.
 */
#include "base/fixed_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fmt {

static std::string padLeft(std::string text, int w) {
  if (static_cast<int>(text.size()) < w) text.insert(0, static_cast<std::size_t>(w) - text.size(), ' ');
  return text;
}

std::string plainInt(long value) { return std::to_string(value); }

std::string fixedInt(long value, int w) { return padLeft(std::to_string(value), w); }

std::string fixedReal(double value, int w, int d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", d, value);
  std::string text = buf;
  if (static_cast<int>(text.size()) > w) {
    // The optional leading zero goes first: "0.50" -> ".50", "-0.50" -> "-.50".
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  }
  return padLeft(text, w);
}

int widthF1(double x) {
  if (std::fabs(x) < 0.001) return 2;
  // Rounding comes before the logarithm so that a carry counts: 9.96 becomes 10.0, and log10 of
  // about 10000 gives 4, the length of "10.0".
  double v = std::trunc(10.0 * std::fabs(x) + 0.5) * 0.1;
  return static_cast<int>(std::trunc(std::log10(1000.0 * v + 0.001))) + (x < 0 ? 1 : 0);
}

std::string sciReal(double value, int w, int d) {
  // Mantissa 0.ddd with its first digit non-zero, and a signed two-digit exponent.
  std::string mantissa;
  int exponent = 0;
  if (value == 0.0 || !std::isfinite(value)) {
    mantissa = std::string(static_cast<std::size_t>(d), '0');
  } else {
    char buf[64];
    // One digit stands before the point, so d - 1 decimals give d digits: 123.456 with d = 5
    // prints 1.2346e+02, hence mantissa 12346 and exponent 3.
    std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(value));
    // buf is "D.DDDe+XX"; its digits become the mantissa, its exponent grows by one.
    std::string text = buf;
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
      if (text[i] != '.') mantissa += text[i];
    exponent = std::atoi(text.c_str() + e + 1) + 1;
  }
  std::string sign = value < 0 ? "-" : "";
  char expbuf[16];
  std::snprintf(expbuf, sizeof expbuf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string text = sign + "0." + mantissa + expbuf;
  if (static_cast<int>(text.size()) > w) text = sign + "." + mantissa + expbuf;
  return padLeft(text, w);
}

std::string freeReal(double value) {
  char buf[64];
  // Negative zero equals 0.0 and is replaced, so it prints without a sign.
  std::snprintf(buf, sizeof buf, "%.6g", value == 0.0 ? 0.0 : value);
  return buf;
}

std::string texInt(int n) {
  // TeX takes one token as an unbraced argument, so 12 needs {12}.
  if (n >= 0 && n <= 9) return std::string(1, static_cast<char>('0' + n));
  return "{" + std::to_string(n) + "}";
}

}  // namespace fmt
