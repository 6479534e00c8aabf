// The TeX text of bars: note sections with their staves and voices, pitch
// letters and their octave marks, "\sk" fill, extra space, the rests set at
// the next bar line, and the bars zub refuses to write yet.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

namespace {

ZubRun runScore(const std::string& score) {
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", score}};
  return runZub(input);
}

std::vector<std::string> texOf(const std::string& score) {
  ZubRun r = runScore(score);
  EXPECT_EQ(r.status, 0) << r.console;
  return lines(r.files["job.tex"]);
}

// The lines written for the bar shown as n: from its bar-count comment to
// the next bar's, or to the end of the piece.
std::vector<std::string> barText(const std::vector<std::string>& tex, int n) {
  std::vector<std::string> out;
  auto at = std::find(tex.begin(), tex.end(), "% Bar count " + std::to_string(n));
  if (at == tex.end()) return out;
  for (++at; at != tex.end() && at->rfind("% Bar count", 0) != 0 && *at != "\\Endpiece"; ++at) out.push_back(*at);
  return out;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += l + "\n";
  return s;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string setupOf(int staves, int instruments, const char* clefs) {
  std::string s = std::to_string(staves) + " " + std::to_string(instruments) + " 4 4 4 4 0 0 1 1 20 0\n";
  for (int i = 1; i <= instruments; ++i) s += "I" + std::to_string(i) + "\n";
  return s + clefs + "\n./\n";
}

// MusiXTeX keeps an octave mark up to the end of the staff's part of a note
// section, so each section and each staff starts again from no mark; on a
// bass staff the letters are upper case, two octaves below the lower-case ones.
TEST(BarWriter, PitchLettersCarryOctaveMarksWithinOneStaffOfOneSection) {
  auto tex = texOf(setupOf(2, 1, "bt") +
                   "c43 c44 c42 c43 | c43 c c2 /\n"
                   "c44 c45 c43 c44 | c45 c c2 /\n");
  EXPECT_EQ(barText(tex, 1),
            (std::vector<std::string>{"\\pnotes{2.83}\\qu{'C}\\ql{'C}\\qu{``C}\\qu{'C}|"
                                      "\\qu c\\ql{'c}\\qu{``c}\\qu{'c}%",
                                      "\\en%"}));
  EXPECT_EQ(barText(tex, 2), (std::vector<std::string>{"\\bar", "\\pnotes{2.83}\\qu{'C}\\qu C|\\ql{'c}\\ql c\\en%",
                                                       "\\pnotes{4.00}\\hu{'C}|\\hl{'c}\\en%"}));
}

// Staves follow one another with their separators ("|" within an
// instrument, "&" after its last staff), a staff's second voice after
// "\nextvoice"; a voice with nothing on a step of the section fills it with
// "\sk", and the octave starts again with each voice.
TEST(BarWriter, StavesVoicesSeparatorsAndFill) {
  struct Case {
    int instruments;
    const char* separator;
  };
  for (Case c : {Case{1, "|"}, Case{2, "&"}}) {
    auto tex = texOf(setupOf(2, c.instruments, "tt") + "c44 d e f /\ne24d f4 //\ng44 a b c /\n");
    EXPECT_EQ(barText(tex, 1), (std::vector<std::string>{std::string("\\pnotes{2.83}\\qu c\\qu d\\qu e\\qu f") +
                                                             c.separator + "\\hlp e\\sk\\sk\\ql f\\nextvoice\\qu g%",
                                                         "\\qu{'a}\\qu b\\qu c\\en%"}))
        << c.separator;
  }
}

// Sixteenths get the space of a sixteenth per step, 1.41 elemskips unsqueezed,
// and the four of a beat one rising beam of two lines.
TEST(BarWriter, SectionOfSixteenths) {
  auto tex = texOf(oneStaffScore("c14 d e f c4 c2 /\n"));
  auto bar = barText(tex, 1);
  ASSERT_FALSE(bar.empty());
  EXPECT_EQ(bar[0], "\\pnotes{1.41}\\ibbu1c1\\qb1c\\qb1d\\qb1e\\tbu1\\qb1f\\en%");
}

// Whole-bar rests are set at the next bar line: one "\atnextbar" for the bar,
// one "\centerbar" for each staff that has them, the separators between.
TEST(BarWriter, WholeBarRestsAreCentredAtTheNextBarLine) {
  auto tex = texOf(setupOf(2, 2, "bt") + "c44 d e f | rp /\nrp | rp /\n");
  EXPECT_EQ(barText(tex, 1), (std::vector<std::string>{"\\pnotes{2.83}\\ql{''C}\\ql D\\ql E\\ql F&\\en%",
                                                       "\\def\\atnextbar{\\znotes&\\centerbar{\\pausc}\\en}%"}));
  EXPECT_EQ(barText(tex, 2), (std::vector<std::string>{"\\bar", "\\pnotes{5.66}&\\en%",
                                                       "\\def\\atnextbar{\\znotes\\centerbar{\\pausc}&\\centerbar{"
                                                       "\\pausc}\\en}%"}));
}

// A multibar rest is written once, as the multibar rest of every staff, and
// the bar numbers go on after the bars it stands for.
TEST(BarWriter, MultibarRestAdvancesTheBarNumber) {
  struct Case {
    const char* bars;
    std::string rest, advance;
    int next;
  };
  for (const Case& c : {Case{"3", "\\mbrest300&\\mbrest300", "\\advance\\barno2%", 5},
                        Case{"12", "\\mbrest{12}00&\\mbrest{12}00", "\\advance\\barno11%", 14}}) {
    std::string m = std::string("rm") + c.bars;
    auto tex = texOf(setupOf(2, 2, "tt") + "c44 d e f /\nc44 d e f /\n" + m + " /\n" + m + " /\nc0 /\nc0 /\n");
    EXPECT_EQ(barText(tex, 2), (std::vector<std::string>{"\\bar", "\\pnotes{5.66}&\\en%",
                                                         "\\def\\atnextbar{\\znotes" + c.rest + "\\en}%", c.advance}))
        << c.bars;
    EXPECT_FALSE(barText(tex, c.next).empty()) << c.bars;
    EXPECT_EQ(count(joined(tex), "\\centerbar"), 0u) << c.bars;
  }
}

// A literal TeX string before a note stands in the section's line; one of
// 71 characters or more ends the line and stands on a line of its own.
TEST(BarWriter, LongLiteralTexStandsOnALineOfItsOwn) {
  std::string literal = "\\zcharnote{10}{" + std::string(64, 'x') + "}";
  ASSERT_EQ(literal.size(), 80u);
  auto tex = texOf(oneStaffScore("c44 d " + literal + "\\ e f /\n"));
  EXPECT_EQ(barText(tex, 1), (std::vector<std::string>{"\\pnotes{2.83}\\qu c\\qu d%", literal + "%",
                                                       "\\qu e\\qu f\\en%"}));
  auto shorter = texOf(oneStaffScore("c44 d \\zcharnote{10}{x}\\ e f /\n"));
  EXPECT_EQ(barText(shorter, 1),
            (std::vector<std::string>{"\\pnotes{2.83}\\qu c\\qu d\\zcharnote{10}{x}\\qu e\\qu f\\en%"}));
}

// A note whose previous note has an unbeamed flag on an up stem needs room
// for it: where the step is too narrow, every voice that reaches the note's
// time asks for the same extra space there.
TEST(BarWriter, ExtraSpaceIsAskedForInEveryVoice) {
  std::string a = "c14 r c r c r c r c r c r c r c r", b = "r1 r r r r r r r r r r r r r r r";
  auto tex = texOf(setupOf(2, 2, "tt") + a + " | " + a + " | " + a + " /\n" + b + " | " + b + " | " + b + " /\n");
  std::string bar = joined(barText(tex, 1));
  std::size_t amp = bar.find('&');
  ASSERT_NE(amp, std::string::npos) << bar;
  // Each rest after a flagged sixteenth asks, and the other staff's rests at those times.
  EXPECT_EQ(count(bar.substr(0, amp), "\\ast{"), 8u) << bar;
  EXPECT_EQ(count(bar.substr(amp), "\\ast{"), 8u) << bar;
  EXPECT_EQ(count(bar, "\\ccu c\\ast{"), 8u) << bar;
}

// The room a bar's last note needs before the next bar line: the flag of an
// unbeamed note with its stem up needs half a head more than the narrow last
// step gives and gets a hard space; the same note with its stem down does not.
TEST(BarWriter, RoomAfterTheLastNoteOfABar) {
  for (bool up : {true, false}) {
    std::string last = up ? "c34u" : "c34l";
    auto tex = texOf(oneStaffScore("c44 d e c8d r3 " + last +
                                   " | c14 d e f c d e f c d e f c d e f | c84 d e f c d e f /\n"));
    auto bar = barText(tex, 2);
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar[0].rfind("\\hardspace{", 0) == 0, up) << joined(bar);
  }
}

// Head shifts and shortened stems.
TEST(BarWriter, ShiftedHeadsAndShortStems) {
  struct Case {
    const char* body;
    const char* section;
  };
  for (const Case& c : {Case{"c44e d e f /\n", "\\pnotes{2.83}\\loff{\\qu c}\\qu d\\qu e\\qu f\\en%"},
                        Case{"c44r d e f /\n", "\\pnotes{2.83}\\roff{\\qu c}\\qu d\\qu e\\qu f\\en%"},
                        Case{"c44S2 d e f /\n",
                             "\\pnotes{2.83}\\stemlength{3.33}\\qu c\\stemlength{4.66}\\qu d\\qu e\\qu f\\en%"},
                        // The shortest stem of a chord: its chord note is not dotted, its main note not moved.
                        Case{"c44S4 zf d e f /\n",
                             "\\pnotes{2.83}\\zq f\\stemlength{1.99}\\qu c\\stemlength{4.66}\\qu d\\qu e\\qu f%"}}) {
    auto tex = texOf(oneStaffScore(c.body));
    auto bar = barText(tex, 1);
    ASSERT_FALSE(bar.empty()) << c.body;
    EXPECT_EQ(bar[0], c.section) << c.body;
  }
}

}  // namespace
