// The second pass as a whole: a trial pass does all the reading and writes
// and prints nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "load_input.h"
#include "runstate.h"
#include "tex/second_pass.h"
#include "texout.h"

TEST(SecondPass, TrialPassWritesAndPrintsNothing) {
  loadInput("---\n\\def\\top{}\n---\n2 2 6 8 6 8 1 -2 1 1 20 0.1\nA\nB\nbt\n./\n/\n/\n/\n/\n");
  resetRunState();
  run.jobname = "zubtrialpass";
  run.joblen = static_cast<int>(run.jobname.size());
  run.optimize = true;
  testing::internal::CaptureStdout();
  tex::secondPass(false);
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(console, "");
  EXPECT_TRUE(texout.work.empty());
  EXPECT_EQ(run.ncalls, 1);
  EXPECT_FALSE(run.texon);
  struct stat st;
  EXPECT_NE(::stat("zubtrialpass.tex", &st), 0) << "a trial pass creates no TeX file";
}
