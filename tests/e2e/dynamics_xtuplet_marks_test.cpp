// The TeX text of dynamic marks, text dynamics and hairpins in both slur
// modes, and of xtuplet numbers, brackets and the plain notes of unbeamed
// xtuplets, in scores run through zub.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

namespace {

// The lines written for the piece's bars, from the first bar-count comment
// to the end of the piece.
std::vector<std::string> barsOf(const std::string& score) {
  ZubRun r = runJob(score);
  EXPECT_EQ(r.status, 0) << r.console;
  auto tex = lines(r.files["job.tex"]);
  auto first = std::find(tex.begin(), tex.end(), "% Bar count 1");
  auto end = std::find(first, tex.end(), "\\Endpiece");
  return std::vector<std::string>(first, end);
}

struct TextCase {
  const char* what;
  std::string score;
  std::vector<std::string> bars;
};

void expectBars(const TextCase& c) { EXPECT_EQ(barsOf(c.score), c.bars) << c.what; }

// Marks hang below the bottom line or below the note: under an up stem one
// level under the note and 0.4 heads right for the p-marks, "fp" and "sfz";
// under a down stem seven levels under it, half a head left; a rest from
// the bottom line.  The score's offsets come on top; with several
// dynamics on a note an "f"-mark is raised to the baseline of the others and
// a hairpin starting after a mark moves past it.
TEST(DynamicsWriter, MarksTextsAndOffsets) {
  const TextCase cases[] = {
      {"p under stems up and down, mf and p on rests", oneStaffScore("c44 Dp c45 Dp r4 Dmf r Dp /\n"),
       {"% Bar count 1", "\\pnotes{2.83}\\zubdyn{-7}{.4}\\p\\qu c\\zubdyn{-6}{-.5}\\p\\ql{'c}%",
        "\\zubdyn{-5}0\\mf\\qp\\zubdyn{-4}0\\p\\qp\\en%"}},
      {"sfz with both offsets; ff raised with a hairpin start moved past it",
       oneStaffScore("c44 Dsfz+2-1.5 d Dff D< e f D< /\n"),
       {"% Bar count 1", "\\pnotes{2.83}\\zubdyn{-6}{-1.1}\\sfz\\qu c\\zubdyn{-6}0\\ff\\hpstrt1{.8}\\qu d%",
        "\\qu e\\hpcend1{-5}0\\qu f\\en%"}},
      {"two marks on one note share a baseline; a text dynamic in the music size's type",
       oneStaffScore("c44 Dsfz Dp d D\"dolce\" e f /\n"),
       {"% Bar count 1", "\\pnotes{2.83}\\zubdyn{-7}{.4}\\sfz\\zubdyn{-7}{.4}\\p\\qu c%",
        "\\txtdyn{-7}0{\\medtype\\it dolce}\\qu d\\qu e\\qu f\\en%"}},
      {"under an \"l\" beam below the beam; under a \"u\" beam below the chord's lowest note",
       oneStaffScore("d85 Df e d c c84 zg Dmf e d4 /\n"),
       {"% Bar count 1", "\\pnotes{2.00}\\ibl1{'d}0\\zubdyn{-6}{-.5}\\f\\qb1d\\qb1e\\qb1d\\tbl1\\qb1c%",
        "\\ibu1{`b}0\\zubdyn{-11}0\\mf\\zq{`g}\\qb1{'c}\\tbu1\\qb1{`e}\\en%", "\\pnotes{2.83}\\qu{`d}\\en%"}},
      {"a hairpin after a text starts past its letters, one before a mark ends short of it",
       oneStaffScore("c44 D\"dolce\" D< d e D< Dp f /\n"),
       {"% Bar count 1", "\\pnotes{2.83}\\txtdyn{-8}0{\\medtype\\it dolce}\\hpstrt1{3.5}\\qu c\\qu d%",
        "\\hpcend1{-6}{-1.2}\\zubdyn{-5}{.4}\\p\\qu e\\qu f\\en%"}},
      {"a text dynamic at another music size",
       "1 1 4 4 4 4 0 0 1 1 16 0\nPiano\nt\n./\nc44 D\"cresc.\" d e f /\n",
       {"% Bar count 1", "\\pnotes{2.83}\\txtdyn{-8}0{\\normtype\\it cresc.}\\qu c\\qu d\\qu e\\qu f\\en%"}},
  };
  for (const TextCase& c : cases) expectBars(c);
}

// Under a slur or tie that runs below the notes and is open at the note,
// marks and hairpins hang nine levels under its lower end, clear of the
// curve; an upward slur, or one that has ended, leaves them where they were.
// A hairpin also goes under every note it passes.
TEST(DynamicsWriter, MarksClearOfSlursTiesAndStems) {
  const TextCase cases[] = {
      {"p at the start of a slur under the notes", oneStaffScore("( c44 Dp d e f ) /\n"),
       {"% Bar count 1", "\\pnotes{2.83}\\islurd0c\\zubdyn{-10}{.4}\\p\\qu c\\qu d\\qu e\\tslur0f\\qu f\\en%"}},
      {"pp at the start of a tie under the notes", oneStaffScore("c24 Dpp t c t /\n"),
       {"% Bar count 1", "\\pnotes{4.00}\\islurd0c\\zubdyn{-10}{.4}\\pp\\hu c\\tslur0c\\hu c\\en%"}},
      {"a hairpin inside a slur under the notes", oneStaffScore("( e44 D< f g D< a ) /\n"),
       {"% Bar count 1", "\\pnotes{2.83}\\islurd0e\\hpstrt10\\qu e\\qu f\\hpcend1{-7}0\\qu g\\tslur0{'a}%",
        "\\qu a\\en%"}},
      {"p under a slur over the notes", oneStaffScore("( c45 Dp b a g ) /\n"),
       {"% Bar count 1", "\\pnotes{2.83}\\isluru0{'c}\\zubdyn{-6}{-.5}\\p\\ql c\\ql b\\qu a\\tslur0{`g}%",
        "\\qu g\\en%"}},
      {"a hairpin under a down stem it passes", oneStaffScore("e44 D< b44 f44 D< r /\n"),
       {"% Bar count 1", "\\pnotes{2.83}\\hpstrt10\\qu e\\ql{'b}\\hpcend1{-6}0\\qu{`f}\\qp\\en%"}},
      {"a hairpin after the slur has ended", oneStaffScore("( c24 d ) | e D< f D< /\n"),
       {"% Bar count 1", "\\pnotes{4.00}\\islurd0c\\hu c\\tslur0d\\hu d\\en%", "% Bar count 2", "\\bar",
        "\\pnotes{4.00}\\hpstrt10\\hu e\\hpcend1{-4}0\\hu f\\en%"}},
  };
  for (const TextCase& c : cases) expectBars(c);
}

// A crescendo and a decrescendo across a bar line, each drawn at the lowest
// of its two ends and the notes it passes (the decrescendo under the down
// stem of the B): with ordinary slurs the start marks the place and the
// end draws; with postscript slurs the start's level is filled in once the
// end is known.  Voices 10 to 12 number their hairpins in braces.
TEST(DynamicsWriter, HairpinsInBothSlurModes) {
  const std::string body = "c44 D< d e f | g D< a D> b c45 D> /\n";
  std::string eleven = "11 11 4 4 4 4 0 0 1 1 16 0\n";
  for (int i = 1; i <= 11; ++i) eleven += "I" + std::to_string(i) + "\n";
  eleven += "ttttttttttt\n./\n";
  for (int i = 1; i <= 10; ++i) eleven += "c44 d e f /\n";
  eleven += "c44 D< d e D< f /\n";
  const TextCase cases[] = {
      {"ordinary slurs", oneStaffScore(body),
       {"% Bar count 1", "\\pnotes{2.83}\\hpstrt10\\qu c\\qu d\\qu e\\qu f\\en%", "% Bar count 2", "\\bar",
        "\\pnotes{2.83}\\hpcend1{-6}0\\qu g\\hpstrt10\\qu{'a}\\ql b\\hpdend1{-6}{-.5}%", "\\ql c\\en%"}},
      {"postscript slurs", oneStaffScore("Ap " + body),
       {"% Bar count 1", "\\pnotes{2.83}\\Icresc1{-6}{1.2}\\qu c\\qu d\\qu e\\qu f\\en%", "% Bar count 2", "\\bar",
        "\\pnotes{2.83}\\Tcresc1{-6}{1.2}%", "\\qu g\\Idecresc1{-6}{1.2}\\qu{'a}\\ql b\\Tcresc1{-6}0%", "\\ql c\\en%"}},
  };
  for (const TextCase& c : cases) expectBars(c);
  // An ordinary hairpin whose end lies in the next system: its start also
  // draws it to the end of its own system, at the end's level.
  expectBars({"ordinary slurs across a system break",
              "1 1 4 4 4 4 0 0 1 2 20 0\nI\nt\n./\nc44 d e f | g a b c45 D< /\nc44 D< d e f | g a b c /\n",
              {"% Bar count 1", "\\pnotes{2.83}\\qu c\\qu d\\qu e\\qu f\\en%", "% Bar count 2", "\\bar",
               "\\pnotes{2.83}\\qu g\\qu{'a}\\ql b\\hpcbrk1{-6}{}{-.5}\\ql c\\en%", "% Bar count 3", "\\alaligne",
               "\\pnotes{2.83}\\hpcend1{-6}0\\qu c\\qu d\\qu e\\qu f\\en%", "% Bar count 4", "\\bar",
               "\\pnotes{2.83}\\qu g\\qu{'a}\\ql b\\ql c\\en%"}});
  // A postscript hairpin across a block and a system break: its start,
  // written a system earlier, gets the level of the lower end.
  expectBars({"postscript slurs across a block and a system break",
              "1 1 4 4 4 4 0 0 1 2 20 0\nI\nt\n./\nAp c44 d e f | g a b c45 D< /\nc44 D< d e f | g a b c /\n",
              {"% Bar count 1", "\\pnotes{2.83}\\qu c\\qu d\\qu e\\qu f\\en%", "% Bar count 2", "\\bar",
               "\\pnotes{2.83}\\qu g\\qu{'a}\\ql b\\Icresc1{-6}0\\ql c\\en%", "% Bar count 3", "\\alaligne",
               "\\pnotes{2.83}\\Tcresc1{-6}{1.2}%", "\\qu c\\qu d\\qu e\\qu f\\en%", "% Bar count 4", "\\bar",
               "\\pnotes{2.83}\\qu g\\qu{'a}\\ql b\\ql c\\en%"}});
  auto tex = barsOf(eleven);
  EXPECT_NE(std::find(tex.begin(), tex.end(), "\\qu d\\qu e\\qu f&\\hpstrt{11}0\\qu c\\qu d\\hpcend{11}{-6}0\\qu e\\qu f\\en%"),
            tex.end());
  tex = barsOf(eleven.replace(eleven.find("./\n") + 3, 0, "Ap "));
  EXPECT_NE(std::find(tex.begin(), tex.end(), "\\qu d\\qu e\\qu f&\\Icresc{11}{-6}{1.2}\\qu c\\qu d\\Tcresc{11}{-6}{1.2}%"),
            tex.end());
}

// The number of an xtuplet stands over its middle note: on the beam side
// when that note lies within 3 levels of the middle line (9 levels beyond
// the beam for eighths), else by the heads.  An unbeamed xtuplet gets a
// bracket and plain notes with the stems of its side; a leading rest is
// written plain before the beam starts; a given number replaces the count.
TEST(XtupletMarks, NumbersBracketsAndPlainNotes) {
  const TextCase cases[] = {
      {"beamed eighth triplets: by the heads, over a high beam, under a low beam",
       oneStaffScore("c44x3 d e f4x3 g a c45x3 b a g4 /\n"),
       {"% Bar count 1", "\\pnotes{1.63}\\xnum{1.63}{`g}3\\ibu1{'c}1\\qb1c\\qb1d\\tbu1\\qb1e%",
        "\\xnum{1.75}{''a}3\\ibu1{``f}1\\qb1f\\qb1g\\tbu1\\qb1{'a}%",
        "\\xnum{1.52}{``g}3\\ibl1{''c}{-1}\\qb1c\\qb1b\\tbl1\\qb1a\\en%", "\\pnotes{2.83}\\qu g\\en%"}},
      {"quarter triplets: a bracket under the low one, over the high one",
       oneStaffScore("c24x3 d e f2x3 g a /\n"),
       {"% Bar count 1", "\\pnotes{2.31}\\xnum{2.31}{`g}3\\unbkt e{2.00}1\\qu{'c}\\qu d\\qu e%",
        "\\xnum{2.31}{'g}3\\ovbkt{'c}{2.00}1\\qu{``f}\\qu g\\qu{'a}\\en%"}},
      {"a sextuplet of sixteenths, a triplet starting with a rest",
       oneStaffScore("c44x6 d e f g a b4 r4x3 c d e4 /\n"),
       {"% Bar count 1", "\\pnotes{1.15}\\xnum{2.89}b6\\ibbu1d1\\qb1c\\qb1d\\qb1e\\qb1f\\qb1g\\tbu1\\qb1{'a}%",
        "\\en%", "\\pnotes{2.83}\\ql{'b}\\en%", "\\pnotes{1.63}\\xnum{1.52}{`g}3\\ds\\ibl1{''c}1\\qb1c\\tbl1\\qb1d\\en%",
        "\\pnotes{2.83}\\ql{'e}\\en%"}},
      {"a given number; a count of 12 in braces",
       oneStaffScore("c44x6n5 d e f g a c4x12 d e f g a b c d e f g r2 /\n"),
       {"% Bar count 1", "\\pnotes{1.15}\\xnum{2.89}b5\\ibbu1d1\\qb1c\\qb1d\\qb1e\\qb1f\\qb1g\\tbu1\\qb1{'a}%",
        "\\en%", "\\pnotes{0.82}\\xnum{4.49}{''d}{12}\\ibbbl1{`e}1\\qb1c\\qb1d\\qb1e\\qb1f\\qb1g%",
        "\\qb1{'a}\\qb1b\\qb1c\\qb1d\\qb1e\\qb1f\\tbl1\\qb1g\\en%", "\\pnotes{4.00}\\hpause\\en%"}},
      {"a flipped number, raised 2 levels and moved half a head",
       oneStaffScore("c44x3nf+2+.5 d e r4 r2 /\n"),
       {"% Bar count 1", "\\pnotes{1.63}\\xnum{1.79}{''a}3\\ibu1{``d}0\\qb1c\\qb1d\\tbu1\\qb1e\\en%",
        "\\pnotes{2.83}\\qp\\en%", "\\pnotes{4.00}\\hpause\\en%"}},
      {"marks below an xtuplet's bracket", oneStaffScore("c24x3 Dp d e r2 /\n"),
       {"% Bar count 1", "\\pnotes{2.31}\\xnum{2.31}{`g}3\\unbkt e{2.00}1\\zubdyn{-10}{.4}\\p\\qu{'c}%",
        "\\qu d\\qu e\\en%", "\\pnotes{4.00}\\hpause\\en%"}},
  };
  for (const TextCase& c : cases) expectBars(c);
}

}  // namespace
