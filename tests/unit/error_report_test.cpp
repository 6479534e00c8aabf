// The error report's text, captured from the console.
#include <gtest/gtest.h>

#include <string>

#include "base/diagnostics.h"

TEST(ErrorReport, MessageStopsAtItsFirstBangAndBarZeroIsShown) {
  std::string line(129, ' ');
  line.replace(1, 5, "c4 x/");
  testing::internal::CaptureStdout();
  base::errshow(line.data(), 4, 0, 7, "Bad thing! and more text!");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n\n ERROR in line 7, bar 0 Bad thing!\n    v\n c4 x/\n    ^\n");
  EXPECT_EXIT(base::errstop(), ::testing::ExitedWithCode(1), "");
}
