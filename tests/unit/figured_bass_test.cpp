// The figure writer: the items of a figure and their rows, the shifts of a
// figure between two written positions, the list kept aligned with the
// bar, and the figure drop of a system.
#include <gtest/gtest.h>

#include "bar/figured_bass.h"
#include "figures.h"
#include "secondpass.h"
#include "tex/tex_output.h"
#include "tex_lines.h"
#include "texout.h"

using Lines = std::vector<std::string>;

// Fills the list from index 1, in the order given, and makes its first figure the next to be
// written. The texts must have at most ten characters: a longer one would make the unsigned
// padding count wrap to a huge value.
static void setFigures(const std::vector<std::pair<int, std::string>>& list) {
  resetFiguresPass();
  figs.figFlag = true;
  for (const auto& [time, text] : list) {
    std::size_t k = static_cast<std::size_t>(++figs.nfigs);
    figs.figtime[k] = time;
    figs.figtext[k] = text + std::string(10 - text.size(), ' ');
  }
  figs.nextfig = 1;
  figs.figOn = true;
}

// What one figure writes into the output line.
static std::string figureText(const std::string& figure, double x = 0.0) {
  // The figure stands at time 0 and is written directly, without the time checks of figureAtNote
  // and its companions. The buffer is emptied afterwards so that its text does not reach a later
  // test's lines.
  setFigures({{0, figure}});
  startTexOutput();
  bar::writeFigure(x);
  std::string text = texout.outbuf;
  texout.outbuf.clear();
  EXPECT_TRUE(unknownMacros({text}).empty()) << text;
  return text;
}

// The first argument of \Figu grows by 4 for each row, and an underscore skips one, so "6_4" puts
// the 4 at 8. An accidental sits one unit before its row: in "5-3" the flat is at 3 and its digit
// at 4. Before another item it takes its small form, alone its full one. A leading 0 turns the
// number after it into a \Cont, which a colon separates from the next figure.
TEST(FigureWriter, ItemsAndRows) {
  const struct {
    const char* figure;
    const char* text;
  } cases[] = {
      {"6", "\\Figu{0}{6}"},
      {"64", "\\Figu{0}{6}\\Figu{4}{4}"},
      {"6_4", "\\Figu{0}{6}\\Figu{8}{4}"},
      {"#", "\\Figu{-1}{\\sharpfig}"},
      {"-", "\\Figu{-1}{\\flatfig}"},
      {"6n", "\\Figu{0}{6}\\Figu{3}{\\natfig}"},
      {"#6", "\\Figu{-1}{\\fsmsh}\\Figu{0}{6}"},
      {"n7", "\\Figu{-1}{\\fsmna}\\Figu{0}{7}"},
      {"5-3", "\\Figu{0}{5}\\Figu{3}{\\fsmfl}\\Figu{4}{3}"},
      {"07", "\\Cont{0}{7}"},
      {"03:6", "\\Cont{0}{3}\\Figu{4}{6}"},
      {"0", "\\Cont{0}{}"},
      {"##", "\\Figu{-1}{\\fsmsh}\\Figu{0}{\\#}"},
      {"765432", "\\Figu{0}{7}\\Figu{4}{6}\\Figu{8}{5}\\Figu{12}{4}\\Figu{16}{3}\\Figu{20}{2}"},
  };
  for (const auto& c : cases) EXPECT_EQ(figureText(c.figure), c.text) << c.figure;
}

// The two shifts must cancel, or whatever follows the figure would be displaced. A positive x
// moves the figure left, a negative one right.
TEST(FigureWriter, AFigureBetweenTwoPositionsIsShiftedThereAndBack) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {0.5, "\\off{-.50\\noteskip}\\Figu{-1}{\\sharpfig}\\off{.50\\noteskip}"},
      {2.5, "\\off{-2.50\\noteskip}\\Figu{-1}{\\sharpfig}\\off{2.50\\noteskip}"},
      {-0.25, "\\off{.25\\noteskip}\\Figu{-1}{\\sharpfig}\\off{-.25\\noteskip}"},
      {12.0, "\\off{-12.00\\noteskip}\\Figu{-1}{\\sharpfig}\\off{12.00\\noteskip}"},
  };
  for (const auto& c : cases) EXPECT_EQ(figureText("#", c.x), c.text) << c.x;
}

TEST(FigureWriter, WritesInTimeOrderAndStopsAfterTheLast) {
  setFigures({{0, "6"}, {0, "4"}, {24, "5"}});
  startTexOutput();
  bar::figureAtNote(0);        // the figure at the note; the second at that time waits
  // The waiting figure belongs at time 0 and the position is now 16, so with 16 ticks to a
  // noteskip it goes back 1.00.
  bar::figuresBefore(16, 16);  // and is written before the next step, shifted back
  // The last figure, at 24, lies 8 ticks before 32: a shift of .50. Writing it also empties the
  // list and turns figOn off.
  bar::figuresAfterGroup(32, 32, 16);
  tex::flushOutbuf();
  std::string text;
  // The final character of each line is cut off so that the pieces join wherever the output was
  // broken.
  for (const std::string& line : takeLines()) text += line.substr(0, line.size() - 1);
  EXPECT_EQ(text, "\\Figu{0}{6}\\off{-1.00\\noteskip}\\Figu{0}{4}\\off{1.00\\noteskip}"
                           "\\off{-.50\\noteskip}\\Figu{0}{5}\\off{.50\\noteskip}");
  EXPECT_EQ(figs.nfigs, 0);
  EXPECT_FALSE(figs.figOn);
}

// Dropping a bar of 64 ticks removes the figures at 0 and 32 and moves those at 64 and 80 to 0 and
// 16, renumbered from 1.
TEST(FigureWriter, TheListFollowsTheBar) {
  setFigures({{0, "6"}, {32, "5"}, {64, "7"}, {80, "#"}});
  bar::alignFiguresToBar(64);
  ASSERT_EQ(figs.nfigs, 2);
  EXPECT_EQ(figs.figtime[1], 0);
  EXPECT_EQ(figs.figtext[1], "7         ");
  EXPECT_EQ(figs.figtime[2], 16);
  figs.figFlag = false;  // without figures the list is left alone
  bar::alignFiguresToBar(64);
  EXPECT_EQ(figs.nfigs, 2);
}

// Each system keeps the largest drop asked for, starting from 4: system 2 stays at 7 although 2 is
// asked for later. The branches can be written only at the end, when all drops are known; until
// then each system just calls \fixdrop, which counts up \sysno to select its branch.
TEST(FigureDrop, OneBranchOfFixdropPerSystem) {
  resetFiguresPass();
  figs.figFlag = true;
  startTexOutput();
  bar::startFigureDrops(16);
  for (int s = 1; s <= 3; ++s) {
    sp.isyst = s;
    bar::startFigureSystem(s);
    if (s == 2) bar::lowerFigures(7);
    bar::lowerFigures(2);  // never above 4
  }
  bar::endFigureDrops(3);
  EXPECT_EQ(takeLines(), (Lines{"\\def\\figfont{\\eightrm}%", "\\fixdrop%", "\\fixdrop%", "\\fixdrop%"}));
  EXPECT_EQ(texout.extraPreamble, (Lines{"\\def\\fixdrop{\\advance\\sysno by 1\\ifcase\\sysno%",
                                         "\\figdrop= 4      \\or%", "\\figdrop= 7      \\or%",
                                         "\\figdrop= 4     \\fi}%"}));
}
