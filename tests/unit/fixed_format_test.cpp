/*
 * Checks number formatting by comparing whole strings, so a wrong blank or sign fails like a wrong
 * digit. A width pads on the left but does not cut: a number needing more room is written in full.
 */
#include "base/fixed_format.h"

#include <gtest/gtest.h>

struct RealCase {
  double value;
  int w, d;
  const char* text;
};

// 0.5 with two decimals needs four places, so width 3 costs it the zero; a minus sign takes one
// place more.
TEST(FixedFormat, RealsKeepOrDropTheLeadingZeroByWidth) {
  const RealCase cases[] = {
      {0.5, 4, 2, "0.50"},   {0.5, 3, 2, ".50"},    {-0.5, 5, 2, "-0.50"}, {-0.5, 4, 2, "-.50"},
      {1.41, 4, 2, "1.41"},  {0.05, 4, 2, "0.05"},  {12.345, 4, 2, "12.35"},  // too wide: all its digits
      {3.25, 10, 5, "   3.25000"}, {190.0 * 72.27 / 25.4, 5, 1, "540.6"}, {2.0, 3, 1, "2.0"},
      {0.04, 3, 1, "0.0"},   {0.0, 2, 1, ".0"},
  };
  for (const RealCase& c : cases) EXPECT_EQ(fmt::fixedReal(c.value, c.w, c.d), c.text) << c.value;
}

TEST(FixedFormat, IntegersRightAlignedOrWhole) {
  EXPECT_EQ(fmt::fixedInt(0, 6), "     0");
  EXPECT_EQ(fmt::fixedInt(-3, 2), "-3");
  EXPECT_EQ(fmt::fixedInt(12345, 3), "12345");
  EXPECT_EQ(fmt::plainInt(7), "7");
}

TEST(FixedFormat, ScientificNotation) {
  // The mantissa is scaled below 1: 123.456 is 0.12346 times 10 to the third.
  EXPECT_EQ(fmt::sciReal(123.456, 12, 5), " 0.12346E+03");
  EXPECT_EQ(fmt::sciReal(-0.00123456, 12, 3), "  -0.123E-02");
  EXPECT_EQ(fmt::sciReal(0.0, 12, 3), "   0.000E+00");
  EXPECT_EQ(fmt::sciReal(1.0, 12, 5), " 0.10000E+01");
  EXPECT_EQ(fmt::sciReal(-123.456, 11, 5), "-.12346E+03");
}

// One decimal and no leading zero: the width each value takes.
TEST(FixedFormat, WidthOfOneDecimal) {
  const struct {
    double value;
    int width;
    const char* text;
  } cases[] = {{0.0004, 2, ".0"}, {0.8, 2, ".8"}, {1.5, 3, "1.5"}, {12.3, 4, "12.3"}, {-0.8, 3, "-.8"}, {-25.5, 5, "-25.5"}};
  for (const auto& c : cases) {
    // The measured width goes back into fixedReal, so both must agree on the dropped zero.
    EXPECT_EQ(fmt::widthF1(c.value), c.width) << c.value;
    EXPECT_EQ(fmt::fixedReal(c.value, fmt::widthF1(c.value), 1), c.text) << c.value;
  }
}
