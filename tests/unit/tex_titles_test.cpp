// The title block and the page header as the title writer builds them.
#include <gtest/gtest.h>

#include "layoutrecords.h"
#include "scorecommands.h"
#include "tex/titles.h"
#include "tex_lines.h"

using Lines = std::vector<std::string>;

TEST(Titles, AddrealTakesTheNarrowestOfThreeWidths) {
  const struct {
    double x;
    const char* text;
  } cases[] = {{0.5, ".5"}, {0.94, ".9"}, {0.96, "1.0"}, {7.2, "7.2"}, {9.94, "9.9"}, {9.96, "10.0"}, {12, "12.0"}};
  for (const auto& c : cases) EXPECT_EQ(tex::addreal(c.x), c.text) << c.x;
}

struct TitleCase {
  const char* what;
  std::string instrument;
  std::string title;
  std::string composer;
  int shift;           // the number after "Tt"
  bool titles;         // a "T" line was read
  const char* header;  // "h" text, nullptr for none
  int headerOffset;
  double sysgap;
  bool large;
  Lines lines;
};

static Lines writeTitles(const TitleCase& c) {
  resetLayoutRecordsPass();
  resetScoreCommandsPass();
  cmds.instrumentTitle = c.instrument;
  cmds.title = c.title;
  cmds.composer = c.composer;
  cmds.titleShift = c.shift;
  cmds.titlesPending = c.titles;
  if (c.header) {
    cmds.headerText = c.header;
    cmds.headerOffset = c.headerOffset;
    cmds.headerPending = true;
  }
  startTexOutput();
  tex::writetitles(tex::TitleFrame{c.sysgap, 3, "&|&", c.large});
  Lines out = takeLines();
  EXPECT_TRUE(unknownMacros(out).empty());
  return out;
}

TEST(Titles, LinesOfTheBlockAndTheHeader) {
  // sysgap 1.5: g = 3, the gap 1.5, instrument and title 1.2 (2.4 without a composer), composer .6.
  const TitleCase cases[] = {
      {"all three texts", "Violin and Bass  ", "A Sonata", "J. Doe", 0, true, nullptr, 0, 1.5, false,
       {"\\znotes&|\\zcharnote{16}{\\titles{1.5}{Violin and Bass}{1.2}%", "{A Sonata}{1.2}{J. Doe}{.6}}\\en%"}},
      {"a title only", "", "A Sonata", "", 0, true, nullptr, 0, 1.5, false,
       {"\\znotes&|\\zcharnote{16}{\\titles{1.5}{}{0}%", "{A Sonata}{2.4}{}{0}}\\en%"}},
      {"a title moved up", "", "A Sonata", "", 4, true, nullptr, 0, 1.5, false,
       {"\\znotes&|\\zcharnote{20}{\\titles{1.5}{}{0}%", "{A Sonata}{2.4}{}{0}}\\en%"}},
      {"a title moved down", "", "A Sonata", "", -3, true, nullptr, 0, 1.5, false,
       {"\\znotes&|\\zcharnote{13}{\\titles{1.5}{}{0}%", "{A Sonata}{2.4}{}{0}}\\en%"}},
      {"the large form", "Violin", "A Sonata", "J. Doe", 4, true, nullptr, 0, 1.5, true,
       {"\\znotes&|\\zcharnote{16}{\\titles{2.0}{Violin}{2.0}%", "{A Sonata}{2.0}{J. Doe}{2.0}}\\en%"}},
      {"a header alone", "", "", "", 0, false, "Second movement", 2, 12.5, false,
       {"\\zubheader{2}{Second movement}%", "\\znotes&|\\zcharnote{16}{\\titles{12.5}{}{0}{}{0}{}{0}}\\en%"}},
      {"a header over a title", "", "A Sonata", "", 0, true, "Sonata a tre", -1, 0.25, false,
       {"\\zubheader{-1}{Sonata a tre}%", "\\znotes&|\\zcharnote{16}{\\titles{.2}{}{0}%", "{A Sonata}{.4}{}{0}}\\en%"}},
      {"nothing pending", "", "", "", 0, false, nullptr, 0, 1.5, false, {}},
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(writeTitles(c), c.lines) << c.what;
    EXPECT_FALSE(tex::titlesOrHeaderPending()) << c.what;
  }
}

TEST(Titles, WrittenOnceAndTheirTextsBlanked) {
  TitleCase c{"", "Violin", "A Sonata", "J. Doe", 0, true, nullptr, 0, 1.5, false, {}};
  EXPECT_EQ(writeTitles(c).size(), 2u);
  EXPECT_TRUE(cmds.instrumentTitle.empty());
  EXPECT_TRUE(cmds.composer.empty());
  startTexOutput();
  tex::writetitles(tex::TitleFrame{1.5, 3, "&|&", false});
  EXPECT_TRUE(takeLines().empty());
}

TEST(Titles, ALineLongerThanTheFileTakesStops) {
  TitleCase c{"", "", std::string(100, 't'), std::string(30, 'c'), 0, true, nullptr, 0, 1.5, false, {}};
  EXPECT_EXIT(toStderr([&] { writeTitles(c); }), testing::ExitedWithCode(1), "limit is 127");
}
