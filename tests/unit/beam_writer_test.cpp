// Beam writers: the TeX text of beamed groups as the bar writer calls the
// start writer, beamn1, the middle writer and beamend for them, on scores
// read by the second pass's readers (forced beams, which those readers do
// not store yet here, are entered by hand), and the beam fit's numbers.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "beam_voice.h"
#include "beamstate.h"
#include "marks/beam_writer.h"
#include "notewords.h"
#include "tex_lines.h"
#include "texout.h"

using namespace beamtest;
using base::setbit;
using base::setbits;

namespace {

// Notes first..last of voice ivx lie inside a forced beam.
void insideForcedBeam(int ivx, int first, int last) {
  for (int ip = first; ip <= last; ++ip) setbit(notes.beamw[ivx][ip], beamw::inForcedBeam);
}

struct BeamCase {
  const char* what;
  const char* body;
  std::function<void()> marks;  // forced beams and marks the readers do not store yet
  const char* text;             // voice 1's notes, one piece per note
};

void expectVoiceText(const BeamCase& c, double slopeFactor = 6.0) {
  readScore(oneStaff, c.body);
  if (c.marks) c.marks();
  assembleBar(1, slopeFactor);
  std::string text = voiceText(1);
  EXPECT_EQ(text, c.text) << c.what;
  EXPECT_EQ(unknownMacros({text}), std::vector<std::string>{}) << c.what;
}

}  // namespace

TEST(BeamWriter, AutomaticGroupsOfEighthsAndSixteenths) {
  const BeamCase cases[] = {
      {"a rising scale: slope 2, the second group above the middle line", "c8 d e f g a b c /", nullptr,
       "\\ibu1d2\\qb1c \\qb1d \\qb1e \\tbu1\\qb1f \\ibu1{'a}2\\qb1{`g} \\qb1{'a} \\qb1b \\tbu1\\qb1c"},
      {"repeated notes lie flat", "c8 c c c e8 c e c /", nullptr,
       "\\ibu1c0\\qb1c \\qb1c \\qb1c \\tbu1\\qb1c \\ibu1d0\\qb1e \\qb1c \\qb1e \\tbu1\\qb1c"},
      {"low notes: the beam is pulled up to reach the middle line, flat", "g8 f e d c4 c4 /", nullptr,
       "\\ibu1b0\\qb1{`g} \\qb1f \\qb1e \\tbu1\\qb1d \\qu c \\qu c"},
      {"high notes: stems down, a falling beam", "e85 d c b a g f e /", nullptr,
       "\\ibl1{'e}{-2}\\qb1e \\qb1d \\qb1c \\tbl1\\qb1b \\ibu1a{-2}\\qb1a \\qb1{`g} \\qb1f \\tbu1\\qb1e"},
      {"16ths against 8ths: lines begin, end and stub inside the groups",
       "c8 d1 e f1 g a8 b8d c1 d1 e8d /", nullptr,
       "\\ibu1c2\\qb1c \\nbbu1\\qb1d \\tbu1\\qb1e \\ibbu1g2\\qb1f \\tbbu1\\qb1g \\tbu1\\qb1{'a} "
       "\\ibl1b1\\qbp1b \\tbbl1\\tbl1\\qb1c \\ibbl1d2\\rbbl1\\qb1d \\tbl1\\qbp1e"},
  };
  for (const BeamCase& c : cases) expectVoiceText(c);
}

TEST(BeamWriter, ForcedBeamsRestartsLeadingRestsAndKnees) {
  const BeamCase cases[] = {
      {"\"][\": two beams, the second fitted on its own", "c8 d e f g a b c /",
       [] {
         addForcedBeam(1, 0, 16, 'x');
         addForcedBeam(1, 16, 32, 'x');
         insideForcedBeam(1, 1, 4);
         setbit(notes.slurw[1][2], slurw::beamRestartNow);
       },
       "\\ibu1c2\\qb1c \\tbu1\\qb1d \\ibu1e2\\qb1e \\tbu1\\qb1f \\ibu1{'a}2\\qb1{`g} \\qb1{'a} \\qb1b \\tbu1\\qb1c"},
      // One fit over c d e f (height d, slope 2): the beam restarts at e on
      // its own line there, int(30 + 2 x 4 / 6) = 31.
      {"\"]-[\": one beam broken after its second note", "c8 d e f g a b c /",
       [] {
         addForcedBeam(1, 0, 32, 'x');
         insideForcedBeam(1, 1, 4);
         setbit(notes.accw[1][2], accw::beamBreak);
         setbit(notes.accw[1][3], accw::beamRestart);
       },
       "\\ibu1d2\\qb1c \\tbu1\\qb1d \\ibu1e2\\qb1e \\tbu1\\qb1f \\ibu1{'a}2\\qb1{`g} \\qb1{'a} \\qb1b \\tbu1\\qb1c"},
      // Fitted from the rest's place (height 29 at x 0), the beam starts at
      // c on the same line: nint(29 + 2 x 2 / 6) = 30.
      {"a rest first: written plain, the beam starts at the next note", "r8 c d e f4 g4 /",
       [] { addForcedBeam(1, 0, 32, 'x'); }, "\\ds \\ibu1d2\\qb1c \\qb1d \\tbu1\\qb1e \\qu f \\qu g"},
      {"a forced beam over rests only draws nothing", "r8 r8 c4 c2 /", [] { addForcedBeam(1, 0, 16, 'x'); },
       "\\ds \\ds \\qu c \\hu c"},
      // Least squares (slope 3) and the stem rule put the beam at 37; "-8"
      // lowers it to 29, so the last g lies above the line: its stem turns.
      {"a beam lowered into the notes ends kneed", "c84 g85 c84 g85 c4 c4 /",
       [] {
         addForcedBeam(1, 0, 32, 'u');
         insideForcedBeam(1, 1, 4);
         setbits(notes.beamw[1][1], beamw::beamHeightAdjust, 30 - 8);
       },
       "\\ibu1c3\\qb1c \\qb1{'g} \\qb1{`c} \\tbl1\\qb1{'g} \\ql{'c} \\ql c"},
      {"a first note above a lowered beam starts kneed", "g85 c84 c c g4 g4 /",
       [] {
         addForcedBeam(1, 0, 32, 'u');
         insideForcedBeam(1, 1, 4);
         setbits(notes.beamw[1][1], beamw::beamHeightAdjust, 30 - 8);
       },
       "\\loff{\\ibu1d{-5}}\\qb1{'g} \\qb1{`c} \\qb1c \\tbu1\\qb1c \\qu{`g} \\qu g"},
      {"a slope adjustment and a forced horizontal beam", "c8 d e f e8 f g a /",
       [] {
         addForcedBeam(1, 0, 16, 'x');
         addForcedBeam(1, 32, 64, 'x');
         insideForcedBeam(1, 1, 2);
         insideForcedBeam(1, 5, 8);
         setbits(notes.beamw[1][1], beamw::beamSlopeAdjust, 30 + 3);
         setbit(notes.slurw[1][5], slurw::beamFlat);
       },
       "\\ibu1c5\\qb1c \\tbu1\\qb1d \\ibu1e2\\qb1e \\tbu1\\qb1f \\ibu1g0\\qb1e \\qb1f \\qb1g \\tbu1\\qb1{'a}"},
  };
  for (const BeamCase& c : cases) expectVoiceText(c);
}

TEST(BeamWriter, JumpedBeamGoesOnInTheOtherStaff) {
  // The right hand (staff 2, on top) starts a beam on c d and leaves it
  // open with "]j"; the left hand picks it up with "[j" on e f and ends it
  // with the beam's own number and the other side's letter.
  readScore("2 1 4 4 4 4 0 0 1 1 20 0\nPiano\nbt\n./\n", "r4 e83 f r2 /\nc85 d r4 r2 /");
  addForcedBeam(2, 0, 16, 'x');
  addForcedBeam(1, 16, 32, 'x');
  insideForcedBeam(2, 1, 2);
  insideForcedBeam(1, 2, 3);
  setbit(notes.restw[2][2], restw::beamContinues);
  setbit(notes.restw[1][2], restw::beamJumpStart);
  setbit(notes.restw[1][4], restw::afterJumpBeam);
  assembleBar(1);
  EXPECT_EQ(voiceText(2), "\\ibl2{'c}2\\qb2c \\qb2d \\qp \\hpause");
  EXPECT_TRUE(beams.jumpOn);
  EXPECT_EQ(beams.jumpVoice, 2);
  EXPECT_EQ(voiceText(1), "\\qp \\qb2{'E} \\tbu2\\qb2F \\hpause");
  EXPECT_FALSE(beams.jumpOn);
}

TEST(BeamWriter, BeamMacrosAndTheBigBeamFlag) {
  resetTexOutPass();
  EXPECT_EQ(marks::beamMacro(1, 'i', 'u', 12), "\\ibu0");
  EXPECT_EQ(marks::beamMacro(2, 't', 'l', 11), "\\tbbl{11}");
  EXPECT_EQ(marks::beamMacro(4, 'n', 'u', 3), "\\nbbbbu3");
  EXPECT_FALSE(texout.needBbm);
  // 64ths with one extra line at the start: five lines, the fifth ended at once.
  readScore(oneStaff, "c6 d e f g a b c d e f g a b c d c4 c2 /");
  setbits(notes.slurw[1][1], slurw::beamExtraLines, 1);
  assembleBar(1);
  std::string text = voiceText(1);
  EXPECT_EQ(text.substr(0, 25), "\\ibbbbbl1e4\\tbbbbbl1\\qb1c");
  EXPECT_TRUE(texout.needBbm);
  // Three extra lines would make seven: MusiXTeX has six at most.
  readScore(oneStaff, "c6 d e f g a b c d e f g a b c d c4 c2 /");
  setbits(notes.slurw[1][1], slurw::beamExtraLines, 3);
  assembleBar(1);
  text = voiceText(1);
  EXPECT_EQ(text.substr(0, 36), "\\ibbbbbbl1e4\\tbbbbbbl1\\tbbbbbl1\\qb1c");
  EXPECT_EQ(unknownMacros({text}), std::vector<std::string>{});
}

TEST(BeamWriter, Xtuplets) {
  const BeamCase cases[] = {
      {"an eighth triplet is beamed", "c1 d1 e8 f4 g2 /",
       [] {
         notes.notedur[1][1] = notes.notedur[1][2] = 0;
         notes.notedur[1][3] = 16;
         setbit(notes.restw[1][1], restw::xtupletStart);
       },
       "\\xnum{1.63}{`g}3\\ibu1{'c}2\\qb1c \\qb1d \\tbu1\\qb1e \\qu f \\hu g"},
      {"a quarter triplet has no beam: plain notes on the beam's side, its number and bracket below", "c43 d8 e8 f2 /",
       [] {
         notes.notedur[1][1] = notes.notedur[1][2] = 0;
         notes.notedur[1][3] = 32;
         setbit(notes.restw[1][1], restw::xtupletStart);
       },
       "\\xnum{2.31}{``g}3\\unbkt e{0.58}5\\qu{'c} \\qu d \\qu e \\hu f"},
      {"an unbeamed sixteenth triplet (\"a\"): plain sixteenths, its number and bracket", "c1 d1 e8 f4 g2 /",
       [] {
         notes.notedur[1][1] = notes.notedur[1][2] = 0;
         notes.notedur[1][3] = 8;
         setbit(notes.restw[1][1], restw::xtupletStart);
         setbit(notes.slurw[1][1], slurw::noAutoBeam);
       },
       "\\xnum{1.15}{`g}3\\unbkt e{0.29}9\\ccu{'c} \\ccu d \\ccu e \\qu f \\hu g"},
      {"a one-note xtuplet is one plain note, with no number of its own", "c8 d4 e4 f4 g8 /",
       [] {
         setbit(notes.restw[1][1], restw::xtupletStart);
         addForcedBeam(1, 0, 8, 'x');
       },
       "\\cu c \\qu d \\qu e \\qu f \\cu g"},
  };
  for (const BeamCase& c : cases) expectVoiceText(c);
}

struct FitCase {
  const char* what;
  const char* body;
  double slopeFactor;
  int slope, height;
};

TEST(BeamFit, SlopeAndHeight) {
  const FitCase cases[] = {
      // Pair slopes 0.5 per unit: 0.5 x 0.5 x 10 = 2.5 rounds away from zero;
      // the height goes through the mean: nint((122 - 0.3 x 12) / 4) = 30.
      {"a half step rounds up", "c8 d e f g4 g4 /", 10.0, 3, 30},
      // Median 1: 0.5 x 1 x 20 = 10.
      {"a steep rise is clamped to 9", "c84 e g c85 g4 g4 /", 20.0, 9, 31},
      // Level pairs count three times.
      {"zigzag: the median is 0", "c8 e c e g4 g4 /", 6.0, 0, 30},
      // Stems down from a5 to d6: the end would stay 9 levels above the
      // middle line (35); it comes down to 7 above it and the beam lies flat.
      {"high notes pull the beam towards the middle line", "a85 b c d g4 g4 /", 6.0, 0, 42},
  };
  for (const FitCase& c : cases) {
    readScore(oneStaff, c.body);
    assembleBar(1, c.slopeFactor);
    marks::fitBeam(1, 1);
    EXPECT_EQ(beams.beamSlope[1], c.slope) << c.what;
    EXPECT_EQ(beams.beamHeight[1], c.height) << c.what;
  }
}

TEST(BeamWriter, OrnamentLevelsOnTheBeamSide) {
  // A trill on the second note of a "u" beam: 8 levels over the beam line
  // there, and at least 5 over the middle line; the note is marked.
  readScore(oneStaff, "c8 d e f g4 g4 /");
  setbit(notes.ornw[1][2], ornw::marked);
  setbit(notes.ornw[1][2], ornw::trill);
  assembleBar(1);
  voiceText(1);
  ASSERT_EQ(beams.sideLevels[1], 1);
  EXPECT_EQ(beams.sideLevelIp[1][1], 2);
  EXPECT_EQ(beams.sideLevel[1][1], 40);  // nint(30 + 2 x 2 / 6 + 8) = 39, at least 35 + 5 = 40
  EXPECT_TRUE(base::testbit(notes.ornw[1][2], ornw::beamSideLevel));
}
