#include "base/bit_fields.h"

#include <gtest/gtest.h>

using base::getbits;
using base::setbits;

TEST(BitFields, FieldIsReplacedAndNeighboursKept) {
  std::uint32_t word = 0xFFFFFFFFu;
  setbits(word, 3, 4, 5);
  EXPECT_EQ(word, 0xFFFFFFDFu);  // bits 4-6 now 101
  EXPECT_EQ(getbits(word, 3, 4), 5);
  setbits(word, 3, 4, 0);
  EXPECT_EQ(word, 0xFFFFFF8Fu);

  std::uint32_t high = 0;
  setbits(high, 1, 31, 1);
  EXPECT_EQ(high, 0x80000000u);
  EXPECT_EQ(getbits(high, 1, 31), 1);
  EXPECT_EQ(getbits(high, 4, 32), 0);  // nothing lies at bit 32 or above
  EXPECT_EQ(getbits(0x12345678u, 32, 0), 0x12345678);
}

TEST(BitFields, ValueTooWideWarnsAndIsMaskedToItsField) {
  struct Case {
    int width, pos, value;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {3, 0, 9, 0x00000001u},   // 1001 keeps its low three bits
      {2, 8, 7, 0x00000300u},   // does not reach bit 10
      {4, 28, -1, 0xF0000000u}, // negative: the field's bits of its two's complement
  };
  for (const Case& c : cases) {
    std::uint32_t word = 0;
    testing::internal::CaptureStdout();
    setbits(word, c.width, c.pos, c.value);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(word, c.expected) << c.value;
    EXPECT_EQ(out, " WARNING in setbits: ivalue > ibase\n") << c.value;
  }
  std::uint32_t word = 0;
  testing::internal::CaptureStdout();
  setbits(word, 7, 12, 127);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the largest value that fits is silent
  EXPECT_EQ(getbits(word, 7, 12), 127);
}
