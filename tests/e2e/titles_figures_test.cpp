// Titles, page headers and figured bass in whole scores: the lines the
// second pass writes for them, where it writes them, and the drop of the
// figures per system in the preamble.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

using Lines = std::vector<std::string>;

static Lines texOf(const std::string& score, ZubRun* out = nullptr) {
  ZubRun r = runJob(score);
  EXPECT_EQ(r.status, 0) << r.console;
  if (out) *out = r;
  return lines(r.files["job.tex"]);
}

// The n lines after the first line that starts with `start`.
static Lines after(const Lines& tex, const std::string& start, std::size_t n) {
  auto it = std::find_if(tex.begin(), tex.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  if (it == tex.end()) return {"(no line starting with " + start + ")"};
  ++it;
  return Lines(it, it + static_cast<std::ptrdiff_t>(std::min<std::size_t>(n, tex.end() - it)));
}

static const std::string twoStaves = "2 2 4 4 4 4 0 0 1 1 20 0\nBass\nTreble\nbt\n./\n";

// The gap G is the page's sysgap; the offsets are 0.8 G (instrument, title),
// 1.6 G (a title without composer) and 0.4 G (composer).
TEST(TitleLines, TheBlockStandsBeforeTheFirstBarsMusic) {
  const struct {
    const char* what;
    std::string titles;
    Lines lines;  // after "% Bar count 1"
  } cases[] = {
      {"instrument, title and composer", "Ti\nFlute and Bass\nTt\nA Little Piece\nTc\nAnon.\n",
       {"\\znotes&\\zcharnote{16}{\\titles{22.7}{Flute and Bass}{18.2}%",
        "{A Little Piece}{18.2}{Anon.}{9.1}}\\en%"}},
      {"a title only", "Tt\nA Little Piece\n",
       {"\\znotes&\\zcharnote{16}{\\titles{25.4}{}{0}%", "{A Little Piece}{40.6}{}{0}}\\en%"}},
      {"a title moved up four levels", "Tt+4\nA Little Piece\n",
       {"\\znotes&\\zcharnote{20}{\\titles{25.4}{}{0}%", "{A Little Piece}{40.6}{}{0}}\\en%"}},
      {"a header line over a title", "h\nFirst movement\nTt-3\nA Little Piece\n",
       {"\\zubheader{0}{First movement}%", "\\znotes&\\zcharnote{13}{\\titles{24.4}{}{0}%",
        "{A Little Piece}{39.1}{}{0}}\\en%"}},
  };
  for (const auto& c : cases) {
    Lines tex = texOf(twoStaves + c.titles + "c43 d e f | c44 d e f /\nc45 d e f | g0 /\n");
    EXPECT_EQ(after(tex, "% Bar count 1", c.lines.size()), c.lines) << c.what;
    EXPECT_EQ(after(tex, "% Bar count 2", 1)[0].rfind("\\bar", 0), 0u) << c.what << ": written once";
  }
}

TEST(TitleLines, AComposerWithoutATitleWarnsAndIsWritten) {
  ZubRun r;
  Lines tex = texOf(twoStaves + "Tc\nAnon.\nc43 d e f /\nc45 d e f /\n", &r);
  Lines out = lines(r.console);
  auto w = std::find(out.begin(), out.end(), " WARNING");
  ASSERT_NE(w, out.end()) << r.console;
  EXPECT_EQ(w[-1], "");
  EXPECT_EQ(w[1], "   In a title block, you have specified instrument and/or");
  EXPECT_EQ(w[2], "   composer but no title for the piece.");
  EXPECT_EQ(after(tex, "% Bar count 1", 2)[1], "{}{26.7}{Anon.}{13.3}}\\en%");
}

TEST(TitleLines, AHeaderAloneOpensItsPage) {
  Lines tex = texOf("1 1 4 4 4 4 0 0 2 2 20 0\nBass\nb\n./\nc0 | c0 /\nh+2\nSecond page\nc0 | c0 /\n");
  EXPECT_EQ(after(tex, "\\interstaff{", 2),
            (Lines{"\\zubheader{2}{Second page}%", "\\znotes\\zcharnote{16}{\\titles{2.0}{}{0}{}{0}{}{0}}\\en%"}));
  EXPECT_EQ(std::count_if(tex.begin(), tex.end(), [](const std::string& l) { return l.find("\\titles") != std::string::npos; }), 1);
}

static const std::string continuo = "1 1 4 4 4 4 0 0 1 2 20 0\nBass\nb\n./\n";

TEST(FigureLines, FiguresUnderTheirNotes) {
  // c: 6; d: 6 over 4; e: a small sharp before 6, and a sharp floating half a
  // step before the bar line; g: 7 with an extender; a: the extender alone.
  Lines tex = texOf(continuo + "c43 6 d 64 e2 #6 x14# | g2 07 a2 0 | c43 d e f | g0 /\n");
  EXPECT_EQ(after(tex, "% Bar count 1", 4),
            (Lines{"\\fixdrop%", "\\pnotes{2.83}\\Figu{0}{6}\\qu{'C}\\Figu{0}{6}\\Figu{4}{4}\\ql D\\en%",
                   "\\pnotes{4.00}\\Figu{-1}{\\fsmsh}\\Figu{0}{6}\\hl{'E}\\off{-.50\\noteskip}%",
                   "\\Figu{-1}{\\sharpfig}\\off{.50\\noteskip}\\en%"}));
  EXPECT_EQ(after(tex, "% Bar count 2", 2)[1], "\\pnotes{4.00}\\Cont{0}{7}\\hl{'G}\\Cont{0}{}\\hl{'A}\\en%");
  // The stem of d ends 6 levels under the middle line: system 1 drops to 6,
  // system 2 without figures keeps 4.
  EXPECT_EQ(after(tex, "\\input zub", 3),
            (Lines{"\\def\\fixdrop{\\advance\\sysno by 1\\ifcase\\sysno%", "\\figdrop= 6      \\or%",
                   "\\figdrop= 4     \\fi}%"}));
  EXPECT_EQ(std::count(tex.begin(), tex.end(), "\\fixdrop%"), 2);
}

TEST(FigureLines, OnlyVoiceOneAndOnlyWhileFiguresCount) {
  const struct {
    const char* what;
    std::string score;
  } cases[] = {
      {"figures of the upper staff", twoStaves + "c43 d e f /\nc45 6 d e f /\n"},
      {"figures after \"F\"", "1 1 4 4 4 4 0 0 1 1 20 0\nBass\nb\n./\nF c43 6 d e f /\n"},
  };
  for (const auto& c : cases) {
    Lines tex = texOf(c.score);
    for (const std::string& l : tex) {
      EXPECT_EQ(l.find("\\Figu"), std::string::npos) << c.what << ": " << l;
      EXPECT_EQ(l.find("fixdrop"), std::string::npos) << c.what << ": " << l;
    }
  }
}

// The page where the block of a "P" starts gets its number; "l" or "r"
// says which hand that page is; the running head is the "c" text, or the
// title when "c" has none.
TEST(PageNumberLines, WrittenAtTheFirstBarOfTheirBlock) {
  const struct {
    const char* symbol;
    const char* line;
  } cases[] = {
      {"P", "\\zubpagenumbers{1}{}{}%"},
      {"P3l", "\\zubpagenumbers{3}{l}{}%"},
      {"Prc\"A running head\"", "\\zubpagenumbers{1}{r}{A running head}%"},
      {"P12cSonata", "\\zubpagenumbers{12}{}{Sonata}%"},
      {"Pc", "\\zubpagenumbers{1}{}{A Little Piece}%"},  // the title, read after it
  };
  for (const auto& c : cases) {
    Lines tex = texOf(twoStaves + "c43 d e f /\nc45 d e f /\n" + c.symbol + " Tt\nA Little Piece\nc43 d e f /\nc45 d e f /\n");
    EXPECT_EQ(after(tex, "% Bar count 2", 2), (Lines{"\\bar", c.line})) << c.symbol;
  }
}
