// The second pass as a whole: a trial pass does all the reading and writes
// and prints nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "layout/first_pass.h"
#include "layoutrecords.h"
#include "load_input.h"
#include "runstate.h"
#include "secondpass.h"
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

TEST(SecondPass, TrialPassReturnsTheFillOfEverySystem) {
  loadInput("1 1 4 4 4 4 0 0 1 3 20 0\nP\nt\n./\nc44 d e f | g2 g | c4 d e f | g2 g | c0 | c0 /\n");
  resetRunState();
  run.optimize = true;
  testing::internal::CaptureStdout();
  layout::firstPass();
  tex::secondPass(false);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "");
  EXPECT_TRUE(texout.work.empty());
  ASSERT_EQ(records.nsyst, 3);
  EXPECT_EQ(run.ncalls, 1);
  for (int k = 1; k <= 3; ++k) {
    // With nothing written inside the bars yet, each system gets its layout's elemskip
    // (to the digits the layout records carry).
    EXPECT_GT(sp.sysfill[static_cast<std::size_t>(k)], 0.0) << k;
    EXPECT_NEAR(sp.sysfill[static_cast<std::size_t>(k)], records.system[static_cast<std::size_t>(k)].elemskip, 0.1) << k;
  }
}
