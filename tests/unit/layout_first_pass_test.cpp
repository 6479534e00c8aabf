// The first pass's decisions: the bar display, the bars of each system, the
// pages and their vertical spacing, the records for the second pass, and the
// refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "base/diagnostics.h"
#include "layout/bar_display.h"
#include "layout/first_pass.h"
#include "layout/records.h"
#include "input/score_tables.h"
#include "layout/systems.h"
#include "layout_fixture.h"

using namespace layout_test;

namespace {

// A block of n bars of one voice, each a whole note (or the given bar).
void wholeNoteBlock(int n, const Bar& bar = {64}) {
  freshBlock();
  setVoice(1, std::vector<Bar>(static_cast<std::size_t>(n), bar));
}

std::string readFile(const std::string& name) {
  std::ifstream f(name);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(BarDisplay, FieldWidthIsDigitsPlusOneAndOneForAPickup) {
  EXPECT_EQ(layout::barFieldWidth(0), 1);
  EXPECT_EQ(layout::barFieldWidth(1), 2);
  EXPECT_EQ(layout::barFieldWidth(9), 2);
  EXPECT_EQ(layout::barFieldWidth(10), 3);
  EXPECT_EQ(layout::barFieldWidth(99), 3);
  EXPECT_EQ(layout::barFieldWidth(100), 4);
}

TEST(BarDisplay, PickupAndMultibarRestOnConsoleAndLog) {
  freshPiece();
  run.optimize = false;
  setup.lenbar0 = 16;
  layout::afterSetup();
  resetBarDisplayPass();
  std::string logName = ::testing::TempDir() + "layout_display.zml";
  ASSERT_EQ(base::openLog(logName), base::OutputResult::Written);
  testing::internal::CaptureStdout();
  // Block 1: the pickup and bars 1 to 6; block 2: a 4-bar rest, then one bar.
  freshBlock();
  setVoice(1, {{16}, {64}, {64}, {64}, {64}, {64}, {64}});
  layout::takeBlock({7, 0, 0, true});
  wholeNoteBlock(2);
  layout::takeBlock({2, 1, 4, true});
  base::consoleRaw("");
  std::string console = testing::internal::GetCapturedStdout();
  base::closeLog();
  const std::string bars = "  Bar0  Bar 1  Bar 2  Bar 3  Bar 4  Bar 5  Bar 6";
  EXPECT_EQ(console, "\n" + bars + "\n\n Multibar rest, bars   7-  10\n  Bar 11\n\n");
  EXPECT_EQ(readFile(logName), "\n" + bars + "\n\n Multibar rest, bars   7-  10\n  Bar 11\n");
  // The pickup bar was measured with its own length; bar 11 is the 9th bar measured.
  EXPECT_NEAR(spacing.elasbar[1], 1 + std::sqrt(8.0), 1e-9);
  EXPECT_EQ(spacing.ibarcnt, 9);
  EXPECT_EQ(blk.ibaroff, -2);
}

TEST(BarDisplay, LinesWrapBeforeColumn80) {
  resetBarDisplayPass();
  testing::internal::CaptureStdout();
  for (int n = 1; n <= 12; ++n) layout::showBar(n);
  base::consoleRaw("");
  std::string out = testing::internal::GetCapturedStdout();
  std::string first = "  Bar 1  Bar 2  Bar 3  Bar 4  Bar 5  Bar 6  Bar 7  Bar 8  Bar 9  Bar 10  Bar 11";
  EXPECT_EQ(first.size(), 79u);
  EXPECT_EQ(out, "\n" + first + "\n  Bar 12\n\n");
}

TEST(BarDisplay, OtherLinesNeverJoinAnOpenDisplayLine) {
  resetBarDisplayPass();
  testing::internal::CaptureStdout();
  layout::showBar(1);
  base::msgout("WARNING: something");
  layout::showBar(2);
  base::consoleRaw("");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n  Bar 1\n WARNING: something\n  Bar 2\n\n");
}

TEST(Distribution, EqualWidthsAndATargetOfTwoAndAHalfBarsGiveTwo) {
  freshPiece();
  for (int ib = 1; ib <= 5; ++ib) spacing.elasbar[ib] = 12.313708498984761;
  EXPECT_EQ(layout::closestBars(1, 2.5 * 12.313708498984761, 5), 2);
  EXPECT_EQ(layout::closestBars(1, 2.6 * 12.313708498984761, 5), 3);
  EXPECT_EQ(layout::closestBars(1, 9.0 * 12.313708498984761, 5), 5);  // never beyond the last bar allowed
}

// Measures n bars of the given widths (whole notes are 1 + 5.657 each).
void measureWholeNotes(int n) {
  wholeNoteBlock(n);
  layout::takeBlock({n, 0, 0, true});
}

// Bars of whole notes into systems: each system takes the bars closest to its
// share of the width still to come (ties to the fewer bars), on the line it
// has (a first-system indentation shortens it), within forced breaks.
struct DistributionCase {
  const char* name;
  int bars, nsyst;
  double fracindent;
  int breakBar, breakSystem;  // a forced line break, 0 for none
  std::vector<int> sysbars;
  int checkedSystem, firstBar;  // the first bar that system records
};

TEST(Distribution, SystemsTakeTheirShareOfTheRemainingWidth) {
  const DistributionCase cases[] = {
      // Targets 10/4 (a tie: 2), 8/3, 5/2 (a tie: 2), 3 bars.
      {"shares", 10, 4, 0.0, 0, 0, {2, 3, 2, 3}, 3, 6},
      // Target 0.6 x 5 / 1.6 = 1.875 bars.
      {"indented", 5, 2, 0.4, 0, 0, {2, 3}, 2, 3},
      // Bar 3 starts system 2.
      {"forcedBreak", 9, 3, 0.0, 3, 2, {2, 3, 4}, 2, 3},
  };
  for (const DistributionCase& c : cases) {
    freshPiece();
    setup.nsyst = c.nsyst;
    setup.fracindent = c.fracindent;
    measureWholeNotes(c.bars);
    if (c.breakBar > 0) input::addLineBreak(c.breakBar, c.breakSystem);
    layout::decideLayout();
    EXPECT_EQ(run.nsyst, c.nsyst) << c.name;
    EXPECT_EQ(std::vector<int>(run.sysbars.begin() + 1, run.sysbars.begin() + 1 + c.nsyst), c.sysbars) << c.name;
    EXPECT_EQ(records.system[static_cast<std::size_t>(c.checkedSystem)].firstBar, c.firstBar) << c.name;
  }
}

// The system before a movement break ends on the movement's closing bar
// rule, which takes the room of the piece's final one (4.5 / 20).
TEST(Distribution, SystemEndingAMovementCountsItsClosingBarRule) {
  freshPiece();
  setup.nsyst = 3;
  measureWholeNotes(6);
  input::addLineBreak(3, 2);
  input::addLineBreak(5, 3);
  input::addMovementIndent(3, 0.0);
  layout::decideLayout();
  // The records carry three digits.
  EXPECT_NEAR(records.system[1].fixed, 0.9 + 0.89, 0.006);          // the first system: its meter
  EXPECT_NEAR(records.system[2].fixed, 0.9 + 0.225, 0.006);         // closes movement 1
  EXPECT_NEAR(records.system[3].fixed, 0.9 + 0.89 + 0.225, 0.006);  // opens movement 2, ends the piece
}

TEST(Distribution, ASystemLeavesABarForEachLaterSystem) {
  freshPiece();
  setup.nsyst = 3;
  freshBlock();
  setVoice(1, {{64}, {64}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}});
  layout::takeBlock({3, 0, 0, true});
  layout::decideLayout();
  // The first target is a third of a piece dominated by the wide bar 3; two
  // bars would come closer, but would leave system 3 without a bar.
  EXPECT_EQ(run.sysbars[1], 1);
  EXPECT_EQ(run.sysbars[2], 1);
  EXPECT_EQ(run.sysbars[3], 1);
}

TEST(Distribution, GivenBarsPerSystemAreKept) {
  freshPiece();
  setup.nsyst = 2;
  measureWholeNotes(5);
  run.decidebars = false;
  run.sysbars[1] = 4;
  run.sysbars[2] = 1;
  layout::decideLayout();
  EXPECT_EQ(records.system[2].firstBar, 5);
  EXPECT_EQ(records.system[2].nbars, 1);
}

TEST(Pages, FiveSystemsOnTwoPagesShortPageFirst) {
  freshPiece();
  setup.nsyst = 5;
  setup.npages = 2;
  measureWholeNotes(5);
  layout::decideLayout();
  EXPECT_EQ(records.page[1].nsystp, 2);
  EXPECT_EQ(records.page[2].nsystp, 3);
}

TEST(Pages, NoPagesGivenMeansBarsPerSystemAndSystemsPerPageByStaves) {
  freshPiece(2);
  setup.npages = 0;
  setup.nsyst = 3;  // bars per system
  freshBlock();
  setVoice(1, std::vector<Bar>(10, Bar{64}));
  setVoice(2, std::vector<Bar>(10, Bar{64}));
  layout::takeBlock({10, 0, 0, true});
  layout::decideLayout();
  EXPECT_EQ(records.nsyst, 4);
  EXPECT_EQ(records.npages, 1);  // two staves: 7 systems per page
  EXPECT_EQ(records.page[1].nsystp, 4);
  EXPECT_EQ(layout::systemsPerPage(1), 12);
  EXPECT_EQ(layout::systemsPerPage(5), 2);
  EXPECT_EQ(layout::systemsPerPage(8), 1);
}

TEST(Pages, VerticalSpacingWithTitlesOnTheFirstPageOnly) {
  freshPiece();
  setup.nsyst = 6;
  setup.npages = 2;
  setup.firstClefTreble = true;
  score.titleFlags = 2;  // a title line, no composer line
  score.pageHeader = true;
  measureWholeNotes(6);
  layout::decideLayout();
  // Page 1: h = 0.4 + 0.4, l = 21 x 4 / 20 = 4.2; n = 3, g = 0; a = 0.8 + 2.75 = 3.55;
  // m = 148 - 4.2 - 12 - 8 - 1.6 x 2 - 5 = 115.6 (the header line stands above the title):
  // sysgap 0.5 m / a = 16.28169, staffdist (2.714 a + 1.071 m) / a + 4 = 41.58938.
  EXPECT_NEAR(records.page[1].sysgap, 16.281690, 1e-6);
  EXPECT_NEAR(records.page[1].staffdist, 41.589380, 1e-6);
  // Page 2: no title and no header any more: a = 2.75, m = 148 - 12 - 8 - 3.2 = 124.8.
  EXPECT_NEAR(records.page[2].sysgap, 22.690909, 1e-6);
  EXPECT_NEAR(records.page[2].staffdist, 55.317927, 1e-6);
}

TEST(Pages, StaffGapsAndMultipliers) {
  freshPiece(3);
  setup.nsyst = 2;
  setup.npages = 2;
  score.firstSysgapMult = 0.5;
  score.sysgapMult = 1.5;
  freshBlock();
  for (int v = 1; v <= 3; ++v) setVoice(v, {{64}, {64}});
  layout::takeBlock({2, 0, 0, true});
  layout::decideLayout();
  // One system of 3 staves per page: g = 2, a = 0.75, m = 148 - 12 - 0 = 136;
  // sysgap 0.5 (m - 2.714 g) / (a + 1.071 g) = 22.57469; y = (2.714 a + 1.071 m) /
  // (a + 1.071 g) = 51.06898, staffdist (y + 4) x 0.5 on page 1, x 1.5 on page 2.
  EXPECT_NEAR(records.page[1].sysgap, 22.574689, 1e-6);
  EXPECT_NEAR(records.page[1].staffdist, 27.534492, 1e-6);
  EXPECT_NEAR(records.page[2].staffdist, 82.603475, 1e-6);
}

TEST(Records, OneSystemPieceInItsForms) {
  freshPiece();
  run.jobname = "tune";
  run.joblen = 4;
  measureWholeNotes(1);
  layout::decideLayout();
  // F = 0.1 + 0.8 + 0.225 + 0.89 = 2.015; A = 524 - 40.3 - 0.4 = 483.3;
  // E = 1 + 5.65685 = 6.65685; elemskip = 483.3 / 6.65685 = 72.6019.
  // Page: a = 0.75, m = 148 - 4 = 144: sysgap 96, staffdist 208.348 + 4.
  std::vector<std::string> want = {
      "tune",
      " 4",
      "   1.00000   6.00000   0.40000   0.40000   0.20000   0.50000",
      "   0.25000   16   16    0",
      " 1 524 740 1",
      " 1 96 212.346",
      "    1",
      " 0.72602E+02",
      "    1   0.566E+01   0.202E+01   0.000E+00   0.000E+00   0.100E+01",
      "    0",
  };
  EXPECT_EQ(layout::recordLines(), want);
  EXPECT_DOUBLE_EQ(records.system[1].elemskip, 72.602);  // the values as the forms carry them
  EXPECT_DOUBLE_EQ(records.system[1].elastic, 5.66);
}

// --- refusals ---

TEST(RefusalsDeathTest, MoreBarsThanTheTablesHold) {
  freshPiece();
  EXPECT_EXIT(
      {
        consoleToStderr();
        for (int b = 0; b < 41; ++b) {
          wholeNoteBlock(15);
          layout::takeBlock({15, 0, 0, true});
        }
      },
      ::testing::ExitedWithCode(1), "Too many bars in this piece: ZUB can lay out at most 600.");
}

TEST(RefusalsDeathTest, MoreSpaceClassesThanTheListHolds) {
  freshPiece();
  // Each bar has four classes (half, quarter, eighth, sixteenths): bar 501 is too many.
  EXPECT_EXIT(
      {
        consoleToStderr();
        for (int b = 0; b < 40; ++b) {
          wholeNoteBlock(15, {32, 16, 8, 4, 4});
          layout::takeBlock({15, 0, 0, true});
        }
      },
      ::testing::ExitedWithCode(1),
      "Too many different note spacings in this piece \\(bar 501\\):\n"
      " ZUB can lay out at most 2000 space classes in one piece.");
}

TEST(RefusalsDeathTest, MoreSystemsThanTheTablesHold) {
  freshPiece();
  setup.nsyst = 126;
  setup.npages = 1;
  for (int b = 0; b < 9; ++b) measureWholeNotes(15);
  EXPECT_EXIT((consoleToStderr(), layout::decideLayout()), ::testing::ExitedWithCode(1),
              "Too many systems in this piece: ZUB can lay out at most 125.");
}

TEST(RefusalsDeathTest, VoicesDisagreeingAboutAMultibarRest) {
  freshPiece();
  wholeNoteBlock(1);
  EXPECT_EXIT((consoleToStderr(), layout::takeBlock({1, 1, 3, false})), ::testing::ExitedWithCode(1),
              "You must enter the same multibar rest in ALL parts");
}

TEST(RefusalsDeathTest, ForcedBreaksThatLeaveEmptySystemsOrPages) {
  freshPiece();
  setup.nsyst = 3;
  setup.npages = 2;
  measureWholeNotes(3);
  input::addLineBreak(2, 3);  // systems 1 and 2 would share bar 1
  EXPECT_EXIT((consoleToStderr(), layout::decideLayout()), ::testing::ExitedWithCode(1),
              "Forced line break at system 3 does not fit the bars and systems of the piece.");
  freshPiece();
  setup.nsyst = 3;
  setup.npages = 3;
  measureWholeNotes(3);
  input::addPageBreak(2, 3);  // pages 1 and 2 would share system 1
  EXPECT_EXIT((consoleToStderr(), layout::decideLayout()), ::testing::ExitedWithCode(1),
              "Forced page break at system 2 does not fit the systems and pages of the piece.");
}

TEST(RefusalsDeathTest, TableAddersCheckTheirBounds) {
  freshPiece();
  EXPECT_EXIT((consoleToStderr(), input::addFixwidth(601, 1.0)), ::testing::ExitedWithCode(1),
              "at most 600");
  EXPECT_EXIT(
      {
        consoleToStderr();
        for (int i = 2; i <= 127; ++i) input::addLineBreak(i, i);
      },
      ::testing::ExitedWithCode(1), "Too many forced line breaks in this piece: ZUB allows at most 125.");
}

}  // namespace
