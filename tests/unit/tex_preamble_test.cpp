// The preamble, the meter and clef lines, and the clef sign inside a bar.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/bit_fields.h"
#include "notewords.h"
#include "setup.h"
#include "tex/preamble.h"
#include "tex_lines.h"

// Staves and instruments as the setup reader leaves them: counts per
// instrument, clef letters per staff, names.
static void setStaves(const std::vector<int>& staves, const std::string& clefs,
                      const std::vector<std::string>& names = {}) {
  // Cleared first so that counts and names of a larger setup from an earlier case do not remain.
  resetSetupPass();
  setup.noinst = static_cast<int>(staves.size());
  setup.nv = 0;
  for (std::size_t i = 0; i < staves.size(); ++i) {
    // The setup arrays count instruments from 1, while the vectors passed in count from 0. The sum
    // in nv must equal the number of clef letters, one for each staff.
    setup.nsperi[i + 1] = staves[i];
    setup.nv += staves[i];
    setup.inameq[i + 1] = i < names.size() ? names[i] : "I" + std::to_string(i + 1);
  }
  setup.clefq = clefs;
}

static tex::PreambleValues values() {
  // Fields not set below keep their initial values, which the tests rely on: the key prints as {
  // 0} and the indentation as 0pt.
  tex::PreambleValues v{};
  v.jobname = "job";
  v.linewidth = 524;
  v.pageheight = 740;
  v.musicsize = 20;
  v.meterNum = 4;
  v.meterDen = 4;
  v.barspace = 1;
  v.staffdist = 12.345;
  return v;
}

// The result of tex::preamble tells whether the large staff distance form was used. It is handed
// out only on request.
static std::vector<std::string> preambleLines(const tex::PreambleValues& v, bool* large = nullptr) {
  startTexOutput();
  bool l = tex::preamble(v);
  if (large) *large = l;
  return takeLines();
}

// Compares whole lines, so a missing "%" or a different pad blank makes the search fail.
static bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Preamble, OneStaffLineByLine) {
  // The blanks after the name are there to be trimmed, as \setname1{Piano} shows. With a single
  // staff in the score, \nostartrule is expected as well.
  setStaves({1}, "t", {"Piano   "});
  const std::vector<std::string> expected = {
      "%%%%%%%%%%%%%%%%%",
      "%",
      "% job.tex",
      "%",
      "%%%%%%%%%%%%%%%%",
      "\\input musixtex",
      "\\input zub",
      "\\input musixmad",
      "\\normalmusicsize%",
      "\\nopagenumbers",
      "\\tracingstats=2\\relax",
      "\\hsize=524pt",
      "\\vsize740pt",
      "\\def\\nbinstruments{1}",
      "\\setstaffs11",
      "\\setclef10",
      "\\setname1{Piano}",
      "\\generalsignature{ 0}%",
      "\\generalmeter{\\meterfrac{4}{4}}%",
      "\\parindent 0pt",
      "\\elemskip1pt\\afterruleskip1.000pt\\beforeruleskip0pt\\relax",
      "\\stafftopmarg0pt\\staffbotmarg0pt\\interstaff{12.3}\\relax",
      "\\nostartrule",
      "\\readmod{job}",
      "\\startmuflex\\startpiece\\addspace\\afterruleskip%",
  };
  bool large = true;
  std::vector<std::string> lines = preambleLines(values(), &large);
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(large);
  EXPECT_TRUE(unknownMacros(lines).empty());
}

struct PreambleCase {
  const char* what;
  std::vector<int> staves;
  std::string clefs;
  void (*change)(tex::PreambleValues&);
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

TEST(Preamble, LinesVaryWithTheSetup) {
  // Clef letters run from the lowest staff up, so "bt" gives {60} and the last letter is the top
  // staff. That is why "bt" with three sharps raises the bar number and "tb" does not. Instrument
  // numbers from 10 are braced, and so are clef codes when an instrument has more than one staff.
  const PreambleCase cases[] = {
      {"two staves of one instrument", {2}, "bt", nullptr,
       {"\\setstaffs12", "\\setclef1{60}", "\\def\\nbinstruments{1}"}, {"\\nostartrule"}},
      {"instruments of several staves", {2, 1}, "btt", nullptr,
       {"\\setstaffs12", "\\setclef1{60}", "\\setname1{I1}", "\\setstaffs21", "\\setclef20", "\\setname2{I2}",
        "\\def\\nbinstruments{2}"},
       {}},
      {"braced instrument numbers from 10", {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1}, "tttttttttbtf", nullptr,
       {"\\setstaffs91", "\\setclef90", "\\setstaffs{10}2", "\\setclef{10}{60}", "\\setname{10}{I10}",
        "\\setstaffs{11}1", "\\setclef{11}9", "\\def\\nbinstruments{11}"},
       {}},
      {"clef digits", {3}, "057", nullptr, {"\\setclef1{059}"}, {}},
      {"meter 6/8", {1}, "t", [](tex::PreambleValues& v) { v.meterNum = 6; v.meterDen = 8; },
       {"\\generalmeter{\\meterfrac{6}{8}}%"}, {}},
      {"meter 12/8", {1}, "t", [](tex::PreambleValues& v) { v.meterNum = 12; v.meterDen = 8; },
       {"\\generalmeter{\\meterfrac{12}{8}}%"}, {}},
      {"meter 0/6", {1}, "t", [](tex::PreambleValues& v) { v.meterNum = 0; v.meterDen = 6; },
       {"\\generalmeter\\meterC%"}, {}},
      {"music size 16", {1}, "t", [](tex::PreambleValues& v) { v.musicsize = 16; },
       {"\\smallmusicsize%"}, {"\\normalmusicsize%"}},
      {"indentation", {1}, "t", [](tex::PreambleValues& v) { v.fracindent = 0.1; }, {"\\parindent 52pt"}, {}},
      {"widths rounded", {1}, "t", [](tex::PreambleValues& v) { v.linewidth = 539.6; v.pageheight = 699.95; },
       {"\\hsize=540pt", "\\vsize700pt"}, {}},
      {"bar-line room", {1}, "t", [](tex::PreambleValues& v) { v.barspace = 1.25; },
       {"\\elemskip1pt\\afterruleskip1.250pt\\beforeruleskip0pt\\relax"}, {}},
      {"key with a minus", {1}, "t", [](tex::PreambleValues& v) { v.key = -3; }, {"\\generalsignature{-3}%"}, {}},
      {"three sharps over a treble top staff", {1, 1}, "bt", [](tex::PreambleValues& v) { v.key = 3; },
       {"\\def\\raisebarno{4.5\\internote}"}, {}},
      {"three sharps over a bass top staff", {1, 1}, "tb", [](tex::PreambleValues& v) { v.key = 3; }, {},
       {"\\def\\raisebarno{4.5\\internote}"}},
      {"postscript slurs", {1}, "t", [](tex::PreambleValues& v) { v.psSlurs = true; }, {"\\input musixps"}, {}},
      {"small staff distance", {1}, "t", [](tex::PreambleValues& v) { v.staffdist = 8.54; },
       {"\\stafftopmarg0pt\\staffbotmarg0pt\\interstaff{8.5}\\relax"}, {}},
      {"large distance below a title", {1}, "t",
       [](tex::PreambleValues& v) { v.staffdist = 25; v.titleBlock = true; },
       {"\\stafftopmarg0pt\\staffbotmarg0pt\\interstaff{25.0}\\relax"}, {}},
  };
  for (const PreambleCase& c : cases) {
    // Setup and values are rebuilt for every case, so a change function affects only its own case.
    // A null one means the plain values.
    setStaves(c.staves, c.clefs);
    tex::PreambleValues v = values();
    if (c.change) c.change(v);
    std::vector<std::string> lines = preambleLines(v);
    for (const std::string& l : c.present) EXPECT_TRUE(has(lines, l)) << c.what << ": " << l;
    for (const std::string& l : c.absent) EXPECT_FALSE(has(lines, l)) << c.what << ": " << l;
    // Runs on all lines of the case, not just the listed ones, so a macro name missing from the
    // known list is caught wherever it appears.
    EXPECT_TRUE(unknownMacros(lines).empty()) << c.what;
  }
}

// The limit is strict: 20.01 switches to the large form, where \interstaff is fixed at 10 and the
// bottom margin takes up room, but 20.0 does not. Under a title block even 25 keeps the ordinary
// form, as the table above has it.
TEST(Preamble, LargeStaffDistanceForm) {
  setStaves({1}, "t");
  tex::PreambleValues v = values();
  v.staffdist = 20.01;
  bool large = false;
  std::vector<std::string> lines = preambleLines(v, &large);
  EXPECT_TRUE(large);
  EXPECT_TRUE(has(lines, "\\stafftopmarg0pt\\staffbotmarg5\\Interligne\\interstaff{10}\\relax"));
  v.staffdist = 20.0;
  lines = preambleLines(v, &large);
  EXPECT_FALSE(large) << "20 interlines is still the ordinary form";
  EXPECT_TRUE(has(lines, "\\stafftopmarg0pt\\staffbotmarg0pt\\interstaff{20.0}\\relax"));
}

TEST(Preamble, TrialPassWritesNothing) {
  setStaves({1}, "t");
  // With run.texon off the writers run but add no lines, so a trial pass can call the same code as
  // the final one.
  startTexOutput(false);
  tex::preamble(values());
  EXPECT_TRUE(texout.work.empty());
}

// A negative numerator selects \meterfracS and is printed without its sign. With numerator 0 the
// denominator picks a sign instead of a fraction, and 0/8 writes nothing, as does a denominator of
// 0.
TEST(MeterLine, EveryForm) {
  const struct {
    int num, den;
    const char* line;  // "" for no line
  } cases[] = {
      {3, 4, "\\generalmeter{\\meterfrac{3}{4}}%"}, {12, 8, "\\generalmeter{\\meterfrac{12}{8}}%"},
      {-3, 2, "\\generalmeter{\\meterfracS{3}{2}}%"}, {0, 1, "\\generalmeter{\\meterN1}%"},
      {0, 4, "\\generalmeter{\\meterN4}%"},        {0, 5, "\\generalmeter\\allabreve%"},
      {0, 6, "\\generalmeter\\meterC%"},           {0, 7, "\\generalmeter\\meterIIIS%"},
      {0, 8, ""},                                  {4, 0, ""},
  };
  for (const auto& c : cases) {
    startTexOutput();
    tex::writemeter(c.num, c.den);
    std::vector<std::string> lines = takeLines();
    if (*c.line) {
      EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.num << "/" << c.den;
      EXPECT_TRUE(unknownMacros(lines).empty());
    } else {
      EXPECT_TRUE(lines.empty()) << c.num << "/" << c.den;
    }
  }
}

TEST(ClefLines, InstrumentOfTheStaff) {
  // Ten instruments on twelve staves: the first has staves 1 and 2, instruments 2 to 9 have one
  // each, and the tenth has staves 11 and 12.
  setStaves({2, 1, 1, 1, 1, 1, 1, 1, 1, 2}, "btttttttttbt");
  const struct {
    int iv;
    std::string clefs;
    const char* line;
  } cases[] = {
      {1, setup.clefq, "\\setclef1{60}%"},
      {2, "tbtttttttttt", "\\setclef1{06}%"},
      {3, "btnttttttttt", "\\setclef24"},
      {11, setup.clefq, "\\setclef{10}{60}%"},
      {12, "bttttttttt67", "\\setclef{10}{69}%"},
  };
  for (const auto& c : cases) {
    startTexOutput();
    // The staff number is turned into its instrument, and the clefs of all that instrument's
    // staves are written, not just the changed one. Staff 3 is instrument 2 with clef 'n', hence
    // 24; staff 12 rewrites both clefs of instrument 10.
    tex::wsclef(c.iv, c.clefs);
    EXPECT_EQ(takeLines(), std::vector<std::string>{c.line}) << c.iv;
  }
  // Staff 13 is one past the last staff, so no instrument owns it and the program stops.
  EXPECT_EXIT(toStderr([] { tex::wsclef(13, setup.clefq); }), ::testing::ExitedWithCode(1),
              "Should not be here in wsclef!");
}

TEST(ClefLines, CodesAndSigns) {
  const char* letters = "tsmanrbf01234567";
  const int codes[] = {0, 1, 2, 3, 4, 5, 6, 9, 0, 1, 2, 3, 4, 5, 6, 9};
  // Letters and digits share one set of codes. The digit 7 maps to 9, the same as 'f', which is
  // why the clefs "057" came out as {059} in the preamble.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(tex::clefCode(letters[k]), codes[k]) << letters[k];

  // The clef number of the note's word; its other marks do not matter.
  const char* signs[] = {"\\zubclef02", "\\zubclef10", "\\zubclef22", "\\zubclef34",
                         "\\zubclef46", "\\zubclef54", "\\zubclef66", "\\zubclef70"};
  for (int c = 0; c < 8; ++c) {
    std::uint32_t w = 0;
    base::setbits(w, slurw::clefNumber, c);
    base::setbit(w, slurw::clefChange);
    base::setbit(w, slurw::clefEntry);
    // The first digit after \zubclef is the clef number as stored, so 7 stays 7 here and is not
    // turned into 9 as clefCode does.
    std::string sign = tex::clefsign(w);
    EXPECT_EQ(sign, signs[c]) << c;
    // Every sign has the same length: eight characters for \zubclef and two digits.
    EXPECT_EQ(sign.size(), 10u);
  }
}
