// Chords and accidentals: heads of seconds on the two sides of the stem,
// the ranks and placement of a chord's accidentals, and the text of chord
// notes and accidentals, on chords read by the second pass's readers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "notewords.h"
#include "scorecommands.h"
#include "bar/accidentals.h"
#include "bar/chords.h"
#include "beam_voice.h"
#include "tex_lines.h"

using namespace beamtest;
using base::getbits;
using base::setbit;
using base::testbit;

namespace {

// The accidental offset of every chord of voice 1 (the space pass), then
// the voice's text (the writing pass), then the chord notes' ranks.
struct ChordResult {
  std::vector<int> co;
  std::string text;
  std::vector<int> ranks;
};

ChordResult writeChords(const char* body, void (*marks)() = nullptr) {
  readScore(oneStaff, body);
  if (marks) marks();
  assembleBar(1);
  ChordResult r;
  for (int ip = 1; ip <= notes.nn[1]; ++ip)
    if (testbit(notes.beamw[1][ip], beamw::chordMain))
      r.co.push_back(bar::prepareChord(1, ip, tex::noteStemDir(notes.nolev[1][ip], 35, notes.slurw[1][ip], 1, 1, 1), false));
  r.text = voiceText(1);
  for (int k = 1; k <= notes.ncrd; ++k) r.ranks.push_back(getbits(notes.crdacc[k], crdacc::accidentalRank));
  return r;
}

}  // namespace

TEST(ChordWriter, TriadsAndSeconds) {
  // Stem up: the upper head of a second goes right; when that is the main
  // note it trades heads with its chord note (printed a level lower).  Stem
  // down: the lower head goes left, the same way round.
  ChordResult r = writeChords("c44 ze4 zg4 d44 zc4 zg4 b44 zc5 ze5 c45 zb4 ze5 /");
  EXPECT_EQ(r.text, "\\zq e\\zq g\\qu c \\rq d\\zq g\\qu c \\lq{'b}\\zq e\\ql c \\lq b\\zq e\\ql c");
  EXPECT_TRUE(testbit(notes.beamw[1][2], beamw::headDown));   // d prints at c ...
  EXPECT_TRUE(testbit(notes.crdat[3], crdat::headRight));     // ... and its c at d, right of the stem
  EXPECT_TRUE(testbit(notes.accw[1][3], accw::headUp));   // b prints at c ...
  EXPECT_TRUE(testbit(notes.crdat[5], crdat::headLeft));     // ... and its c at b, left of the stem
  EXPECT_FALSE(testbit(notes.accw[1][4], accw::headUp));  // c over b: only b moves
  EXPECT_TRUE(testbit(notes.crdat[7], crdat::headLeft));
  EXPECT_TRUE(testbit(notes.restw[1][1], restw::headsRight));
  EXPECT_TRUE(testbit(notes.restw[1][4], restw::headsLeft));
  EXPECT_EQ(r.co, (std::vector<int>{0, 0, 0, 0}));
}

TEST(ChordAccidentals, RanksAndPlacement) {
  struct Case {
    const char* what;
    const char* body;
    const char* text;
    std::vector<int> co, ranks;
  };
  const Case cases[] = {
      {"the flat above stays, the sharp below moves clear of it", "c44s ze4f zg4 c44 c24 /",
       "\\bigfl e\\zq e\\zq g\\loffset{.80}{\\sh c}\\qu c \\qu c \\hu c", {16}, {1, 0}},
      {"sharps a third apart step left, an octave apart share a column", "c44s za4s zc5s f44s za4s zc5s c24 /",
       "\\loffset{1.00}{\\bigsh{'a}}\\zq a\\bigsh c\\zq c\\sh{`c}\\qu c "
       "\\loffset{1.00}{\\bigsh{'a}}\\zq a\\bigsh c\\zq c\\loffset{2.00}{\\sh{`f}}\\qu f \\hu c",
       {20, 40}, {2, 1, 2, 1}},
      // Every order lets an accidental be stopped by the left head of f, not
      // by the one ranked above it: chord order is kept, in three columns.
      {"a natural, a sharp and a flat over seconds", "e45 zf5n zg5s zb5f c44 c24 /",
       "\\loffset{.85}{\\bigna{'f}}\\lq f\\loffset{1.70}{\\bigsh g}\\zq g\\loffset{2.85}{\\bigfl{'b}}\\zq b\\ql{`e} "
       "\\qu{`c} \\hu c",
       {57}, {3, 2, 1}},
      {"a double sharp is never moved and pushes nothing", "c44 zb4ss zd5s c44 c24 /",
       "\\bigdsh{'b}\\zq b\\bigsh d\\zq d\\qu{`c} \\qu c \\hu c", {0}, {2, 1}},
      {"a lone accidental moves only for a head left of the stem", "c45 zd5s zf5 c44 c24 /",
       "\\loffset{1.00}{\\bigsh{'d}}\\lq c\\zq f\\ql d \\qu{`c} \\hu c", {20}, {1, 0}},
  };
  for (const Case& c : cases) {
    ChordResult r = writeChords(c.body);
    EXPECT_EQ(r.text, c.text) << c.what;
    EXPECT_EQ(unknownMacros({r.text}), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(r.co, c.co) << c.what;
    EXPECT_EQ(r.ranks, c.ranks) << c.what;
  }
}

TEST(ChordAccidentals, GivenShiftsTheAOptionAndChordOrder) {
  // A given shift is used as it stands; co is its distance to the left.
  ChordResult given = writeChords("c44 ze4s<1.5 zg4 c44 c24 /");
  EXPECT_EQ(given.text, "\\loffset{1.50}{\\bigsh e}\\zq e\\zq g\\qu c \\qu c \\hu c");
  EXPECT_EQ(given.co, std::vector<int>{30});

  // With "A" on g, the main note's given shift is dropped and both are
  // placed; g then moves by its own given half head.
  ChordResult automatic = writeChords("c44s<1 ze4 zg4sA<0.5 c44 c24 /");
  EXPECT_EQ(automatic.text, "\\zq e\\loffset{.50}{\\bigsh g}\\zq g\\loffset{1.30}{\\sh c}\\qu c \\qu c \\hu c");
  EXPECT_EQ(automatic.co, std::vector<int>{26});

  // "Ao" keeps chord order: the main note's sharp first, at its place.
  ChordResult ordered = writeChords("c44s ze4f zg4 c44 c24 /", [] { setbit(notes.restw[1][1], restw::accidentalsInOrder); });
  EXPECT_EQ(ordered.text, "\\loffset{1.15}{\\bigfl e}\\zq e\\zq g\\sh c\\qu c \\qu c \\hu c");
  EXPECT_EQ(ordered.co, std::vector<int>{23});
  EXPECT_EQ(ordered.ranks, (std::vector<int>{0, 0}));
}

TEST(ChordWriter, HeadsOfEveryValueAndTheFitRule) {
  struct Head {
    int ticks;
    bool doubleDot, tupletDot;
    const char* text;
  };
  const Head heads[] = {
      {16, false, false, "\\bigsh e\\zq e"}, {24, false, false, "\\bigsh e\\zqp e"},
      {28, true, false, "\\bigsh e\\zqpp e"}, {16, false, true, "\\bigsh e\\zqp e"},
      {32, false, false, "\\bigsh e\\zh e"}, {48, false, false, "\\bigsh e\\zhp e"},
      {64, false, false, "\\bigsh e\\zw e"}, {128, false, false, "\\bigsh e\\zbreve e"},
  };
  for (const Head& h : heads) {
    readScore(oneStaff, "c44 ze4s c44 c24 /");
    assembleBar(1);
    if (h.doubleDot) setbit(notes.slurw[1][1], slurw::doubleDot);
    if (h.tupletDot) setbit(notes.restw[1][1], restw::xtupletDot);
    resetScoreCommandsPass();
    texout.outbuf.clear();
    tex::lastOctave = 0;
    bar::writeChordNotes(1, 1, h.ticks, 35);
    EXPECT_EQ(texout.outbuf, h.text) << h.ticks;
  }
  // With "As" nothing fits before its note: no big chord accidentals.
  cmds.accfit = accfitNever;
  texout.outbuf.clear();
  tex::lastOctave = 0;
  bar::writeChordNotes(1, 1, 16, 35);
  EXPECT_EQ(texout.outbuf, "\\sh e\\zq e");
  resetScoreCommandsPass();
}

TEST(Accidentals, TextForms) {
  struct Form {
    int h, v, code, level, middle;
    bool cautionary;
    const char* text;
  };
  const Form forms[] = {
      {0, 0, 2, 29, 35, false, "\\sh c"},
      {-16, 0, 1, 31, 35, false, "\\loffset{.80}{\\fl e}"},
      {30, 0, 3, 29, 35, false, "\\roffset{1.50}{\\na c}"},
      {0, 34, 2, 29, 35, false, "\\sh e"},         // two levels up
      {0, 0, 2 + 8, 36, 35, true, "\\bigcsh{'c}"},  // fits, cautionary
      {0, 0, 5, 29, 35, false, "\\dfl c"},
      {0, 0, 6, 22, 23, false, "\\dsh{'C}"},      // bass staff: upper case, counted from two octaves up
  };
  for (const Form& f : forms) {
    tex::lastOctave = 0;
    EXPECT_EQ(bar::accidentalText(f.h, f.v, static_cast<std::uint32_t>(f.code), f.level, f.middle, f.cautionary),
              f.text);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(bar::accidentalText(0, 0, 4, 29, 35, false), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " bad accidental: 4\n");
}

TEST(ChordWriter, MainNoteWithoutChordNotesIsAnInternalError) {
  readScore(oneStaff, "c44 c44 c24 /");
  setbit(notes.beamw[1][2], beamw::chordMain);
  EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), bar::prepareChord(1, 2, 'u', false)), ::testing::ExitedWithCode(1),
              "Failed to find first chord note. Send source to Dr. Kep");
}
