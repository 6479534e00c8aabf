// Slurs and ties as the TeX shows them: their start and end macros with
// slur numbers, sides, levels and shifts in both slur modes, ties ended and
// restarted at a system break, the bar number raised over an open slur of
// the top staff, and the slurs a score cannot have.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"

namespace {

// The lines of the piece between the "\startpiece" line and "\Endpiece",
// without the bar-count comments.
std::vector<std::string> pieceText(const std::string& score) {
  ZubRun r = runJob(score);
  EXPECT_EQ(r.status, 0) << r.console;
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : lines(r.files["job.tex"])) {
    if (l == "\\Endpiece") break;
    if (in && l.rfind("% Bar count", 0) != 0) out.push_back(l);
    if (l.rfind("\\startmuflex\\startpiece", 0) == 0) in = true;
  }
  return out;
}

std::string setupOf(int staves, int systems, const char* clefs) {
  return std::to_string(staves) + " 1 4 4 4 4 0 0 1 " + std::to_string(systems) + " 20 0\nPiano\n" + clefs + "\n./\n";
}

struct Fragment {
  const char* what;
  std::string score;
  std::vector<std::string> text;
};

void expectFragments(const std::vector<Fragment>& cases) {
  for (const Fragment& c : cases) EXPECT_EQ(pieceText(c.score), c.text) << c.what;
}

// MusiXTeX's own slurs: a slur goes below notes under the middle line and
// above from it up; the first slur open takes number 0, one that overlaps
// it 1.  A stemmed note whose stem points to the slur's side moves the
// slur's end 0.8 heads away from the stem; the numbers of a mark move its
// end (height in levels, shift in heads); a midheight and curve come just
// before the end.  An unnamed slur beside a tie moves one level outwards.
TEST(SlurWriter, OrdinarySlurs) {
  std::string one = setupOf(1, 1, "t");
  expectFragments({
      {"below and above",
       one + "c44 s d e s f | c45 s b a s g /\n",
       {"\\pnotes{2.83}\\islurd0c\\qu c\\qu d\\tslur0e\\qu e\\qu f\\en%", "\\bar",
        "\\pnotes{2.83}\\isluru0{'c}\\ql c\\ql b\\tslur0a\\qu a\\qu{`g}\\en%"}},
      {"an identifier overlapping an unnamed slur",
       one + "c44 s d sA e s f sA | g0 /\n",
       {"\\pnotes{2.83}\\islurd0c\\qu c\\islurd1d\\qu d\\tslur0e\\qu e\\tslur1f\\qu f\\en%", "\\bar",
        "\\pnotes{5.66}\\wh g\\en%"}},
      {"closing in the next block",
       one + "c44 d e f s /\ng0 s /\n",
       {"\\pnotes{2.83}\\qu c\\qu d\\qu e\\islurd0f\\qu f\\en%", "\\bar", "\\pnotes{5.66}\\tslur0g\\wh g\\en%"}},
      {"\"(\" at the end of a block, opening at the next block's first note",
       one + "c44 d e f ( /\ng0 /\nc44 d e f ) /\n",
       {"\\pnotes{2.83}\\qu c\\qu d\\qu e\\qu f\\en%", "\\bar", "\\pnotes{5.66}\\islurd0g\\wh g\\en%", "\\bar",
        "\\pnotes{2.83}\\qu c\\qu d\\qu e\\tslur0f\\qu f\\en%"}},
      {"height, shift, midheight and curve; \"t\" and the stem side",
       one + "c44 s1+3+1.5 d e f s1-1+0+6:35 | g4 st a b s+1 c45 /\n",
       {"\\pnotes{2.83}\\isd0f{1.5}\\qu c\\qu d\\qu e\\curve635\\tslur0e\\qu f\\en%", "\\bar",
        "\\pnotes{2.83}\\isd0{'a}{.8}\\qu{`g}\\qu{'a}\\ts0c{-.8}\\ql b\\ql c\\en%"}},
      {"midheight and curve given at the slur's start (its up start clear of the stem)",
       one + "(1u+3+1.5+10:24 c44 d e )1 f | g0 /\n",
       {"\\pnotes{2.83}\\isu0f{2.3}\\qu c\\qu d\\curve{10}24\\tslur0e\\qu e\\qu f\\en%", "\\bar",
        "\\pnotes{5.66}\\wh g\\en%"}},
      {"negative shift",
       one + "c44 s d e f s-2-.5 | g0 /\n",
       {"\\pnotes{2.83}\\islurd0c\\qu c\\qu d\\qu e\\ts0d{-.5}\\qu f\\en%", "\\bar", "\\pnotes{5.66}\\wh g\\en%"}},
      {"a slur beside a tie, and a slur in a beam away from its stems",
       one + "c44 s t c t s e f8 s g | g4 s a b c /\n",
       {"\\pnotes{2.83}\\islurd0b\\islurd1c\\qu c\\tslur1c\\tslur0b\\qu c\\qu e\\en%",
        "\\pnotes{2.00}\\ibu1f1\\islurd0f\\qb1f\\tbu1\\qb1g\\en%", "\\bar",
        "\\pnotes{2.83}\\tslur0g\\qu g\\qu{'a}\\ql b\\ql c\\en%"}},
      {"chord notes: the marked note's level and side",
       one + "c44 ze zg s e zc5 s f2 | e44 zg t e zg t e2 /\n",
       {"\\pnotes{2.83}\\islurd0g\\zq e\\zq g\\qu c\\tslur0{'c}\\zq c\\qu{`e}\\en%", "\\pnotes{4.00}\\hl{'f}\\en%",
        "\\bar", "\\pnotes{2.83}\\islurd0g\\zq g\\qu e\\tslur0g\\zq g\\qu e\\en%", "\\pnotes{4.00}\\hu e\\en%"}},
      {"to a chord note whose head stands right of the stem in a second",
       one + "c44 ze s d ze s e2 | g0 /\n",
       {"\\pnotes{2.83}\\islurd0e\\zq e\\qu c\\ts0e{1.0}\\rq e\\qu d\\en%", "\\pnotes{4.00}\\hu e\\en%", "\\bar",
        "\\pnotes{5.66}\\wh g\\en%"}},
      {"ending on a rest at the starting level",
       one + "c44 s d e f | r4 s d e f /\n",
       {"\\pnotes{2.83}\\islurd0c\\qu c\\qu d\\qu e\\qu f\\en%", "\\bar",
        "\\pnotes{2.83}\\tslur0c\\qp\\qu d\\qu e\\qu f\\en%"}},
  });
}

// Twelve slurs open at once take the numbers 0 to 11, the last two in braces.
TEST(SlurWriter, TwelveOpenSlursTakeEveryNumber) {
  std::vector<std::string> tex = pieceText(setupOf(1, 1, "t") +
                                           "c44 s0 d s1 e s2 f s3 | g4 s4 a s5 b s6 c s7 | d4 s8 e s9 f sA g sB |\n"
                                           "f4 sB e sA d s9 c s8 | b4 s7 a s6 g s5 f s4 | e4 s3 d s2 c s1 c s0 /\n");
  std::string all;
  for (const std::string& l : tex) all += l;
  for (const char* mark : {"\\islurd0c", "\\isluru9e", "\\isluru{10}f", "\\isluru{11}g", "\\tslur{11}{'f}",
                           "\\tslur{10}e", "\\tslur9d", "\\tslur0c"})
    EXPECT_NE(all.find(mark), std::string::npos) << mark << "\n" << all;
}

// Postscript slurs: a tie is written as one (its start after the stem side
// moves 0.2 heads), a shape letter or midheight becomes the curvature of
// the slur's end, and curve parameters are not written.
TEST(SlurWriter, PostscriptSlurs) {
  expectFragments({
      {"shape, curvature and tie forms",
       setupOf(1, 1, "t") + "Ap\nc44 s1+3+1.5+10:24 d e f s1 | g4 sh a b c45 s | c44 tu c tu d e /\n",
       {"\\Nosluradjust\\Notieadjust\\nohalfties%", "\\pnotes{2.83}\\isd0f{1.5}\\qu c\\qu d\\qu e\\psforts6\\tslur0f\\qu f\\en%",
        "\\bar", "\\pnotes{2.83}\\islurd0g\\qu g\\qu{'a}\\ql b\\psforts5\\ts0c{-.8}\\ql c\\en%", "\\bar",
        "\\pnotes{2.83}\\tieforisu\\isu0c{.2}\\qu c\\tieforts\\tslur0c\\qu c\\qu d\\qu e%", "\\en%"}},
      {"adjustment toggles and a dotted slur",
       setupOf(1, 1, "t") + "Ap\nc44 sbp+sp-t d e f s | g0 /\n",
       {"\\Nosluradjust\\Notieadjust\\nohalfties%",
        "\\pnotes{2.83}\\sluradjust\\notieadjust\\dotted\\islurd0c\\qu c\\qu d\\qu e%", "\\tslur0f\\qu f\\en%", "\\bar",
        "\\pnotes{5.66}\\wh g\\en%"}},
  });
}

// With "Apl" a tie open at a system break is ended before the break and
// started again after it, in a note section of its own on its staff and
// voice, with its number and pitch; its closing mark then ends it.
// Slurs that are not ties are left to MusiXTeX.
TEST(SlurWriter, TiesAcrossASystemBreak) {
  expectFragments({
      {"one staff",
       setupOf(1, 2, "t") + "Apl\nc44 s d e f | g0 t /\nL2\ng0 t | c0 s /\n",
       {"\\Nosluradjust\\Notieadjust\\nohalfties%", "\\pnotes{2.83}\\islurd0c\\qu c\\qu d\\qu e\\qu f\\en%", "\\bar",
        "\\pnotes{5.66}\\tieforisd\\islurd1g\\wh g\\en%", "\\znotes\\loffset{.5}{\\ttie1}\\en%", "\\alaligne",
        "\\znotes\\off{-\\afterruleskip}\\tieforisd\\isd1g{-1.3}\\off{\\afterruleskip}\\en%",
        "\\pnotes{5.66}\\tieforts\\tslur1g\\wh g\\en%", "\\bar", "\\pnotes{5.66}\\tslur0{'c}\\wh c\\en%"}},
      {"a piano's bass and the treble's second voice",
       setupOf(2, 2, "bt") + "Apl\nc44 d e f | g0 t /\nc44 d e f | g0 //\nr0 | e24 d t /\nL2\n"
                               "g0 t | c0 /\nc0 | c0 //\nd24 t e | r0 /\n",
       {"\\Nosluradjust\\Notieadjust\\nohalfties%", "\\pnotes{2.83}\\ql{''C}\\ql D\\ql E\\ql F|\\ql c\\ql d\\ql e\\ql f\\nextvoice\\en%",
        "\\def\\atnextbar{\\znotes|\\centerbar{\\liftpausc1}\\en}%", "\\bar",
        "\\pnotes{4.00}\\tieforisu\\isluru0{''G}\\wh G|\\wh g\\nextvoice\\hu e%", "\\tieforisu\\isu1d{.2}\\hu d\\en%",
        "\\znotes|\\nextvoice\\loffset{.5}{\\ttie1}\\en%", "\\znotes\\loffset{.5}{\\ttie0}\\en%", "\\alaligne",
        "\\znotes|\\nextvoice\\off{-\\afterruleskip}\\tieforisu\\isu1d{-1.3}\\off{\\afterruleskip}\\en%",
        "\\znotes\\off{-\\afterruleskip}\\tieforisu\\isu0{''G}{-1.3}\\off{\\afterruleskip}\\en%",
        "\\pnotes{4.00}\\tieforts\\tslur0{''G}\\wh G|\\wh{'c}\\nextvoice%", "\\tieforts\\tslur1d\\hu d\\hu e\\en%", "\\bar",
        "\\pnotes{5.66}\\wh{'''C}|\\wh{'c}\\nextvoice\\en%", "\\def\\atnextbar{\\znotes|\\centerbar{\\liftpausc1}\\en}%"}},
  });
  // Without "l", or with MusiXTeX's own slurs, the tie runs through the break.
  for (const char* option : {"Ap\n", ""}) {
    std::vector<std::string> tex = pieceText(setupOf(1, 2, "t") + option + "c44 d e f | g0 t /\nL2\ng0 t | c0 /\n");
    EXPECT_EQ(std::count_if(tex.begin(), tex.end(), [](const std::string& l) { return l.rfind("\\znotes", 0) == 0; }), 0)
        << option;
  }
}

// An upward slur of the top staff open at a system break raises the bar
// number over it for that system start, and back after the break lines.
TEST(SlurWriter, BarNumberRaisedOverAnOpenTopSlur) {
  expectFragments({
      {"up to level 42",
       setupOf(1, 2, "t") + "c44 d e f | b45 s a g f /\nL2\ne44 d c b4 s | c0 /\n",
       {"\\pnotes{2.83}\\qu c\\qu d\\qu e\\qu f\\en%", "\\bar", "\\pnotes{2.83}\\isluru0{''b}\\ql b\\ql a\\ql{`g}\\ql f\\en%",
        "\\def\\raisebarno{6.5\\internote}%", "\\alaligne", "\\def\\raisebarno{3.5\\internote}%",
        "\\pnotes{2.83}\\qu e\\qu d\\qu c\\tslur0b\\qu b\\en%", "\\bar", "\\pnotes{5.66}\\wh c\\en%"}},
  });
}

// A slur that a score cannot have stops the run with its bar, before any
// TeX file is written.
TEST(SlurWriter, SlursTheScoreCannotHave) {
  struct Case {
    std::string body;
    std::vector<std::string> lines;
  };
  std::string thirteen = "c44 s0 d s1 e s2 f s3 | g4 s4 a s5 b s6 c s7 | d4 s8 e s9 f sA g sB | a4 sC b c d /\n";
  for (const Case& c : {Case{"r4 s d e s f | g0 /\n", {"", " Cannot start slur on a rest", " The bar is bar 1."}},
                        Case{thirteen, {"", " You defined the thirteenth slur, one too many!", " The bar is bar 4."}},
                        Case{"c44 d ) e f | g0 /\n", {"", " Bad place in doslur", " The bar is bar 1."}}}) {
    ZubRun r = runJob(setupOf(1, 1, "t") + c.body);
    EXPECT_EQ(r.status, 1) << c.body;
    std::vector<std::string> out = lines(r.console);
    auto at = std::find(out.begin(), out.end(), c.lines[1]);
    ASSERT_NE(at, out.end()) << r.console;
    EXPECT_EQ(std::vector<std::string>(at - 1, at + 2), c.lines) << r.console;
    EXPECT_TRUE(hasLine(lines(r.log), c.lines[1].substr(1))) << r.log;
    EXPECT_EQ(r.files.count("job.tex"), 0u) << c.body;
  }
}

// The slur table holds the marks of one block and the slurs still open, so
// a long piece may have any number of slurs and ties: 600 bars with a slur
// in each and 2,100 slur and tie marks run through, every slur ended.
TEST(SlurWriter, LongPiecesWithManySlurs) {
  std::string body;
  for (int block = 0; block < 150; ++block) body += "c44 s d e s f t | f4 t s e d c s | c8 s d e f s g4 t g t | e44 s d s c s c s /\n";
  ZubRun r = runJob(setupOf(1, 100, "t") + body);
  ASSERT_EQ(r.status, 0) << r.console.substr(r.console.size() > 2000 ? r.console.size() - 2000 : 0);
  const std::string& tex = r.files["job.tex"];
  auto count = [&tex](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = tex.find(what); at != std::string::npos; at = tex.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("% Bar count"), 600u);
  EXPECT_EQ(count("\\islur"), 1050u);
  EXPECT_EQ(count("\\tslur"), 1050u);
}

}  // namespace
