// The first pass's refusals as a user meets them: console, log, exit status
// and error file.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

ZubRun runScore(const std::string& score) {
  ZubInput in;
  in.files["job.zub"] = score;
  in.args = {"job"};
  return runZub(in);
}

const char* banner = " This is ZUB, Version 2.404, 16 July 2002";

// The score has a setup but no music, so its bar count is 0 against the two systems its tenth
// number asks for. Console and log are compared whole, so an added or missing line fails the test.
TEST(FirstPassRefusals, MoreSystemsThanBars) {
  ZubRun r = runScore("1 1 4 4 4 4 0 0 1 2 20 0\nPiano\nt\n./\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines(r.console), (std::vector<std::string>{banner, " Opening job.zub", "", " Starting first ZUB pass", "",
                                                        " nsyst,ibarcnt: 2 0", " There are more systems than bars."}));
  // The log is laid out differently from the console: no blank before the banner, no empty line,
  // and each number set in five columns.
  EXPECT_EQ(lines(r.log), (std::vector<std::string>{"This is ZUB, Version 2.404, 16 July 2002", "Opening job.zub",
                                                    " Starting first ZUB pass", " nsyst,ibarcnt:    2    0",
                                                    " There are more systems than bars."}));
  EXPECT_EQ(r.errfile, "     0\n");
}

TEST(FirstPassRefusals, NoPagesNeedsBarsPerSystem) {
  ZubRun r = runScore("1 1 4 4 4 4 0 0 0 0 20 0\nPiano\nt\n./\n");
  EXPECT_EQ(r.status, 1);
  std::vector<std::string> out = lines(r.console);
  // back() is undefined on an empty vector, so the test has to stop here first.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), " When npages=0, must set nsyst=bars/syst, not 0");
  EXPECT_EQ(lines(r.log).back(), "When npages=0, must set nsyst=bars/syst, not 0");
}

}  // namespace
