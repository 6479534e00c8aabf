// The spacing model: effective durations, the spaces and classes of a bar,
// and the spacing of a system, against hand-computed values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "input/score_tables.h"
#include "layout/spacing.h"
#include "layout/system_fill.h"
#include "layout_fixture.h"
#include "notewords.h"

using namespace layout_test;

namespace {

constexpr double q = 2.8284271247461903;  // spacefn(16), a quarter
constexpr double s16 = 1.4142135623730951; // spacefn(4), a sixteenth

struct ClassWant {
  double t, s;
  int k;
};

struct BarCase {
  const char* name;
  std::vector<std::vector<Bar>> voices;  // voice ivx = index + 1, one staff each
  std::vector<ClassWant> classes;
  double elasbar;
  double tminbar;
  int onsets;
};

class MeasureBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(MeasureBar, SpacesClassesAndWidth) {
  const BarCase& c = GetParam();
  freshPiece(static_cast<int>(c.voices.size()));
  freshBlock();
  for (std::size_t v = 0; v < c.voices.size(); ++v) setVoice(static_cast<int>(v + 1), c.voices[v]);
  layout::measurebar(1, 1, 64);
  std::vector<SpaceClass> got = classesOf(1);
  ASSERT_EQ(got.size(), c.classes.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].t, c.classes[i].t, 1e-9) << "class " << i;
    EXPECT_NEAR(got[i].s, c.classes[i].s, 1e-9) << "class " << i;
    EXPECT_EQ(got[i].k, c.classes[i].k) << "class " << i;
  }
  EXPECT_NEAR(spacing.elasbar[1], c.elasbar, 1e-9);
  EXPECT_NEAR(spacing.tminbar[1], c.tminbar, 1e-9);
  EXPECT_EQ(spacing.nonset, c.onsets);
}

const double third = 16.0 / 3.0;

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureBar,
    ::testing::Values(
        BarCase{"quarters", {{{16, 16, 16, 16}}}, {{16, 1, 4}}, 1 + 4 * q, 16, 4},
        // The quarters' onsets coincide with eighth onsets: one space of eighths.
        BarCase{"quartersAgainstEighths",
                {{{16, 16, 16, 16}}, {{8, 8, 8, 8, 8, 8, 8, 8}}},
                {{8, 1, 8}},
                1 + 8 * 2.0,
                8,
                12},
        // The eighths sound through every increment, so the half notes change nothing.
        BarCase{"halfAgainstEighths", {{{32, 32}}, {{8, 8, 8, 8, 8, 8, 8, 8}}}, {{8, 1, 8}}, 1 + 8 * 2.0, 8, 10},
        // A whole-bar note adds its onset at 0 and no other.
        BarCase{"wholeAgainstQuarters", {{{64}}, {{16, 16, 16, 16}}}, {{16, 1, 4}}, 1 + 4 * q, 16, 5},
        BarCase{"wholeAlone", {{{64}}}, {{64, 1, 1}}, 1 + std::sqrt(32.0), 64, 1},
        // Dotted quarter, eighth, half against quarter, quarter, half: the eighth
        // from 16 to 24 is half of voice 2's quarter (s 0.5), the next is plain.
        BarCase{"partOfALongerNote",
                {{{24, 8, 32}}, {{16, 16, 32}}},
                {{16, 1, 1}, {8, 0.5, 1}, {8, 1, 1}, {32, 1, 1}},
                1 + q + s16 + 2.0 + 4.0,
                8,
                6},
        // A triplet of eighths (durations 0, 0, 16) then three quarters.
        BarCase{"triplet",
                {{{0, 0, 16, 16, 16, 16}}},
                {{third, 1, 3}, {16, 1, 3}},
                1 + 3 * std::sqrt(third / 2) + 3 * q,
                third,
                6},
        // Sixteenths then a half: two classes, the same T merged within the bar.
        BarCase{"sixteenthsThenHalf",
                {{{4, 4, 4, 4, 4, 4, 4, 4, 32}}},
                {{4, 1, 8}, {32, 1, 1}},
                1 + 8 * s16 + 4.0,
                4,
                9}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST(MeasureBar, BarsOfABlockReadTheirOwnNotesAndAppendTheirClasses) {
  freshPiece();
  freshBlock();
  setVoice(1, {{16, 16, 16, 16}, {8, 8, 8, 8, 8, 8, 8, 8}});
  layout::measurebar(1, 1, 64);
  layout::measurebar(2, 2, 64);
  EXPECT_EQ(spacing.nclass, 2);
  EXPECT_EQ(spacing.firstClass[2], 2);
  EXPECT_EQ(spacing.lastClass[2], 2);
  EXPECT_NEAR(spacing.elasbar[2], 1 + 8 * 2.0, 1e-9);
  EXPECT_NEAR(spacing.tminbar[2], 8, 1e-9);
}

TEST(MeasureBar, BarlineWidthIsBarspace) {
  freshPiece();
  freshBlock();
  score.barspace = 2.5;
  setVoice(1, {{16, 16, 16, 16}});
  layout::measurebar(1, 1, 64);
  EXPECT_NEAR(spacing.elasbar[1], 2.5 + 4 * q, 1e-9);
}

TEST(MeasureBar, PickupBarIsMeasuredWithItsOwnLength) {
  freshPiece();
  freshBlock();
  setVoice(1, {{16}});
  layout::measurebar(1, 1, 16);  // a one-quarter pickup: the note fills the bar
  EXPECT_EQ(spacing.nonset, 1);
  EXPECT_NEAR(spacing.elasbar[1], 1 + q, 1e-9);
}

TEST(MeasureBar, SqueezeIsTheIncrementOverTheShortestNoteSoundingThrough) {
  freshPiece(2);
  freshBlock();
  setVoice(1, {{24, 8, 32}});
  setVoice(2, {{16, 16, 32}});
  layout::measurebar(1, 1, 64);
  // Entries: (v1 0) (v2 0) (v2 16) (v1 24) (v1 32) (v2 32).
  EXPECT_NEAR(layout::squeeze(2, 16), 1.0, 1e-12);
  EXPECT_NEAR(layout::squeeze(3, 8), 0.5, 1e-12);
  EXPECT_NEAR(layout::squeeze(4, 8), 1.0, 1e-12);
  EXPECT_NEAR(layout::squeeze(5, 32), 1.0, 1e-12);
}

struct FnoteCase {
  const char* name;
  std::vector<int> durs;
  std::vector<std::pair<int, char>> marks;  // (note, 'D' counts twice, 'd' dotted within a dotted pair)
  std::vector<double> want;
};

TEST(Fnote, EffectiveDurations) {
  const FnoteCase cases[] = {
      {"plain", {16, 8, 8}, {}, {16, 8, 8}},
      {"tripletAfterANote", {32, 0, 0, 16}, {}, {32, third, third, third}},
      // A dotted first note ("D") counts twice: four units of 4.
      {"dottedFirstNote", {0, 0, 16}, {{1, 'D'}}, {8, 4, 4}},
      // A dotted pair inside a triplet: one and a half units, then half a unit.
      {"dottedPair", {0, 0, 16}, {{1, 'd'}}, {8, third / 2, third}},
      {"noteAfterTheGroup", {0, 0, 16, 8}, {}, {third, third, third, 8}},
  };
  for (const FnoteCase& c : cases) {
    freshPiece();
    freshBlock();
    setVoice(1, {c.durs});
    for (auto [ip, mark] : c.marks) {
      if (mark == 'D') markNote(notes.accw, 1, ip, accw::xtupletDouble);
      else markNote(notes.restw, 1, ip, restw::xtupletDot);
    }
    for (std::size_t i = 0; i < c.want.size(); ++i)
      EXPECT_NEAR(layout::fnote(1, static_cast<int>(i + 1)), c.want[i], 1e-12) << c.name << " note " << i + 1;
  }
}

TEST(FnoteDeathTest, GroupWithoutATotalStops) {
  freshPiece();
  freshBlock();
  notes.nn[1] = 3;  // three members with duration 0 and nothing closing them
  EXPECT_EXIT((consoleToStderr(), layout::fnote(1, 2)), ::testing::ExitedWithCode(1), "Program error in fnote, send source to Dr. Kep");
}

// --- systems ---

// One bar of voice 1 per entry, measured as bars 1, 2, ...
void measureBars(const std::vector<Bar>& bars) {
  freshBlock();
  setVoice(1, bars);
  for (std::size_t k = 1; k <= bars.size(); ++k) {
    spacing.ibarcnt = static_cast<int>(k);
    layout::measurebar(static_cast<int>(k), static_cast<int>(k), 64);
  }
}

// A system that is neither the first nor the last, key 0, 20pt: fixed width
// 2/20 + 0.8 = 0.9 units, 18 points.
constexpr double innerFixedPts = 18.0;

TEST(SpaceSystem, UnsqueezedWhenTheShortestNoteHasItsMinimumSpace) {
  freshPiece();
  measureBars({{16, 16, 16, 16}});
  // minspace = (0.3 + 1) x 0.3 x 20 = 7.8 points; the quarter gets q x A / E.
  double e = 1 + 4 * q;
  double a = 7.8 * e / q;
  layout::SystemSpacing sp = layout::spacesystem(1, 1, 2, false, false, a + innerFixedPts + 0.4);
  EXPECT_NEAR(sp.fixed, 0.9, 1e-12);
  EXPECT_EQ(sp.eonk, 0.0);
  EXPECT_EQ(sp.spacemul, 1.0);
  EXPECT_NEAR(sp.elastic, 4 * q, 1e-9);
  EXPECT_NEAR(sp.elemskip * q, 7.8, 1e-9);
}

TEST(SpaceSystem, SqueezesSoTheShortestNoteGetsItsMinimumSpace) {
  freshPiece();
  measureBars({{4, 4, 4, 4, 4, 4, 4, 4, 32}});
  // Classes (4, 1, 8) and (32, 1, 1), A = 80 points.  By hand:
  // 80 x sqz(4) = 7.8 x (1 + 8 sqz(4) + 4) with sqz(4) = 1.4142 x 2.8284^eonk
  // gives 2.8284^eonk = 39 / 24.890, eonk = 0.4319.
  layout::SystemSpacing sp = layout::spacesystem(1, 1, 2, false, false, 80 + innerFixedPts + 0.4);
  EXPECT_NEAR(sp.eonk, 0.4319, 1e-3);
  EXPECT_NEAR(sp.spacemul, std::pow(4.0, sp.eonk), 1e-12);
  double sqz4 = sp.spacemul * std::pow(s16, 1 - sp.eonk);
  double sqz32 = sp.spacemul * std::pow(4.0, 1 - sp.eonk);
  EXPECT_NEAR(sqz32, 4.0, 1e-12);  // the widest class keeps its width
  EXPECT_NEAR(sp.elastic, 8 * sqz4 + sqz32, 1e-9);
  EXPECT_NEAR(sp.elemskip, 80 / (1 + sp.elastic), 1e-9);
  EXPECT_NEAR(sp.elemskip * sqz4, 7.8, 0.01);
}

TEST(SpaceSystem, SystemThatCannotBeSqueezedEnoughReportsAndTakesTheLargestSqueeze) {
  freshPiece();
  measureBars({{16, 16, 16, 16}});  // one class only: squeezing changes nothing
  testing::internal::CaptureStdout();
  layout::SystemSpacing sp = layout::spacesystem(1, 1, 3, false, false, 40);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n In system #3 cannot meet min. space rqmt\n");
  EXPECT_NEAR(sp.eonk, 0.9, 1e-12);
  EXPECT_NEAR(sp.spacemul, 2.549121, 1e-6);  // 2.828427^0.9
  EXPECT_NEAR(sp.elastic, 4 * q, 1e-9);
  EXPECT_NEAR(sp.elemskip, 1.754143, 1e-6);  // (40 - 18 - 0.4) / (1 + 4 x 2.828427)
}

TEST(SpaceSystem, MinimumSpaceFactorOfAnEarlierBarStaysInForce) {
  freshPiece();
  measureBars({{16, 16, 16, 16}, {16, 16, 16, 16}});
  // Bar 2 alone, with A giving the quarter 7 points: below 7.8, above 6.
  double a = 7.0 * (1 + 4 * q) / q;
  double width = a + innerFixedPts + 0.4;
  testing::internal::CaptureStdout();
  EXPECT_NEAR(layout::spacesystem(2, 2, 2, false, false, width).eonk, 0.9, 1e-12);
  testing::internal::GetCapturedStdout();
  input::setSpacefac(1, 0.0);  // minspace 6 points from bar 1 on
  layout::SystemSpacing sp = layout::spacesystem(2, 2, 2, false, false, width);
  EXPECT_EQ(sp.eonk, 0.0);
  EXPECT_NEAR(sp.elemskip * q, 7.0, 1e-9);
}

TEST(SpaceSystem, FixedWidthCountsKeyFirstLastMeterAndRequestedWidth) {
  freshPiece();
  startScoreLayoutAfterSetup(1, -2);
  measureBars({{64}, {64}});
  spacing.meterbar[2] = true;
  input::addFixwidth(2, 10.0);
  layout::SystemSpacing sp = layout::spacesystem(1, 2, 1, true, true, 524);
  // 2/20 + 0.28 x 2 + 0.8, last 4.5/20, the opening meter and the change
  // 0.89 each, 10 points / 20.
  EXPECT_NEAR(sp.fixed, 0.1 + 0.56 + 0.8 + 0.225 + 0.89 + 0.89 + 0.5, 1e-12);
}

TEST(SpaceSystem, KeyChangesInsideASystemWidenItAndCarryOver) {
  freshPiece();
  measureBars({{64}, {64}, {64}, {64}});
  input::addKeyChange(2, 3, false);  // to three sharps at the bar line before bar 2
  input::addKeyChange(3, -2, true);  // to two flats inside bar 3
  // Bars 1-3: 0.9 + (0.15 + 0.25 x 3) + (0.15 + 0.25 x 5) (three sharps to two
  // flats); the bar-line change before the last bar gives back 1 unit:
  // X = 0.5 - 1 + 0.5 = 0, so the elemskip is (524 - 3.2 x 20 - 1.2) /
  // (3 x (1 + 5.656854)) = 458.8 / 19.970563.
  layout::SystemSpacing a = layout::spacesystem(1, 3, 2, false, false, 524);
  EXPECT_NEAR(a.fixed, 3.2, 1e-12);
  EXPECT_NEAR(a.elemskip, 22.973814, 1e-6);
  // Bar 4 starts in two flats.
  EXPECT_NEAR(layout::spacesystem(4, 4, 3, false, false, 524).fixed, 0.9 + 0.56, 1e-12);
  // A system ending at the change's bar keeps the extra unit, X = 0.5: fixed
  // 0.9 + 0.9, elemskip (524 - 36 - 0.8) / (2 x 6.656854 + 0.5) = 487.2 / 13.813708.
  layout::SystemSpacing b = layout::spacesystem(1, 2, 2, false, false, 524);
  EXPECT_NEAR(b.fixed, 1.8, 1e-12);
  EXPECT_NEAR(b.elemskip, 35.269312, 1e-6);
}

// The line of a system against hand-worked numbers: 520 points, music size
// 20, five bars with barspace 1 and fixed width 3 leave 520 - 60 - 2 = 458
// points for 5 + 45 elemskips; extra points come off the room, extra elastic
// width (negative: room given back) goes into the divisor.
TEST(SystemFill, ElemskipIsTheRoomOverTheElasticWidth) {
  struct Case {
    double extraPoints, extraElastic;
    double room, elemskip;
  };
  for (Case c : {Case{0, 0, 458, 9.16}, Case{8, 0, 450, 9.0}, Case{8, -5, 450, 10.0}, Case{18, 5, 440, 8.0}}) {
    layout::SystemLine line{520, 20, 1.0, 5, 3.0, 45.0, c.extraPoints, c.extraElastic};
    EXPECT_NEAR(layout::elasticRoom(line), c.room, 1e-12) << c.extraPoints << " " << c.extraElastic;
    EXPECT_NEAR(layout::systemElemskip(line), c.elemskip, 1e-12) << c.extraPoints << " " << c.extraElastic;
  }
}

TEST(FindEonk, FlatSlopeFailsWithItsMessageAndNoSqueeze) {
  freshPiece();
  measureBars({{16, 16, 16, 16}});
  layout::SqueezeProblem p{1, 1, 10.0, 1.0, 16.0, 16.0};  // tmin = tmax: the slope is 0
  double eonk = -1;
  double spacemul = -1;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(layout::findeonk(p, 0.5, eonk, spacemul));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Error in findeonk.  Please send source to Dr. Kep\n");
  EXPECT_EQ(eonk, 0.0);
  EXPECT_EQ(spacemul, 1.0);
}

}  // namespace
