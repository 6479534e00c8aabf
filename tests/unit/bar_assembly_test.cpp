// Bar assembly: the events, spacing groups, positions and beams built from
// one bar of the note store, as the second pass's readers leave it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <unistd.h>

#include "bar/bar_assembly.h"
#include "barassembly.h"
#include "barclefs.h"
#include "base/note_queries.h"
#include "blockstate.h"
#include "base/bit_fields.h"
#include "input/block_reader.h"
#include "input/setup_reader.h"
#include "inputline.h"
#include "linestore.h"
#include "load_input.h"
#include "pass_start.h"
#include "macros.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "setup.h"
#include "texout.h"

using base::setbit;
using base::testbit;

namespace {

const char* oneStaff = "1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n./\n";
const char* twoStaves = "2 1 4 4 4 4 0 0 1 1 20 0\nPiano\ntt\n./\n";

// Reads a one-block score in the final second pass.
void readScore(const std::string& setupLines, const std::string& body) {
  startSecondPass(setupLines + body);
  ASSERT_EQ(input::readBlock(), input::BlockResult::Block);
}

// Assembles bar k of the block with treble middle lines, unsqueezed unless
// eonk and spacemul say otherwise.
void assembleBar(int k, double eonk = 0.0, double spacemul = 1.0) {
  std::array<int, limits::maxStaves + 1> middle{};
  middle.fill(35);
  resetBarClefsBar(middle);
  int len = k == 1 && setup.lenbar0 > 0 ? setup.lenbar0 : setup.lenbar;
  bar::assemble(BarFrame{k, k, len, setup.lenbar, setup.lenbar0, bar::beatGrouping(setup.mtrnum, setup.mtrden),
                         eonk, spacemul});
}

template <typename T, std::size_t N>
std::vector<T> events(const std::array<T, N>& table) {
  return std::vector<T>(table.begin() + 1, table.begin() + 1 + barasm.nev);
}

struct Beam {
  int first, last;
  char side;
  bool operator==(const Beam&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Beam& b) {
  return os << "(" << b.first << "-" << b.last << " " << b.side << ")";
}

std::vector<Beam> beamsOf(int ivx) {
  std::vector<Beam> out;
  for (int ib = 1; ib <= barasm.nbeam[ivx]; ++ib)
    out.push_back(Beam{barasm.beamfirst[ivx][ib], barasm.beamlast[ivx][ib], barasm.beamside[ivx][ib]});
  return out;
}

std::vector<int> multsOf(int ivx) {
  std::vector<int> out;
  for (int ip = barasm.firstNote[ivx]; ip <= barasm.lastNote[ivx]; ++ip) out.push_back(barasm.beammult[ivx][ip]);
  return out;
}

struct Group {
  int first, last;
  double step, sqz;
};

void expectGroups(const std::vector<Group>& want) {
  ASSERT_EQ(barasm.ngrp, static_cast<int>(want.size()));
  for (std::size_t g = 0; g < want.size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    EXPECT_EQ(barasm.grpfirst[g + 1], want[g].first);
    EXPECT_EQ(barasm.grplast[g + 1], want[g].last);
    EXPECT_NEAR(barasm.grpstep[g + 1], want[g].step, 1e-9);
    EXPECT_NEAR(barasm.grpsqz[g + 1], want[g].sqz, 1e-9);
    EXPECT_NEAR(barasm.grptime[g + 1], barasm.evtime[want[g].first], 1e-9);
  }
}

// Makes notes first.. of voice ivx the given durations (the readers of
// xtuplets and forced beams are not part of these tests).
void setDurations(int ivx, int first, const std::vector<int>& durs) {
  for (std::size_t k = 0; k < durs.size(); ++k) notes.notedur[ivx][first + static_cast<int>(k)] = durs[k];
}

void addForcedBeam(int ivx, double start, double end, char kind) {
  int k = ++notes.fbcount[ivx];
  notes.fbstart[ivx][k] = start;
  notes.fbend[ivx][k] = end;
  notes.fbdir[ivx][k] = kind;
}

const double s8 = 2.0;              // spacefn(8)
const double s16 = std::sqrt(8.0);  // spacefn(16)

TEST(BarAssembly, SimultaneousNotesFollowStaffThenVoiceOrder) {
  // Staff 1 has a second voice (ivx 3), which comes before staff 2 (ivx 2).
  readScore(twoStaves, "c4 d e f //\ne2 f /\ng4 a b c /");
  assembleBar(1);
  EXPECT_EQ(events(barasm.evvoice), (std::vector<int>{1, 3, 2, 1, 2, 1, 3, 2, 1, 2}));
  EXPECT_EQ(events(barasm.evnote), (std::vector<int>{1, 1, 1, 2, 2, 3, 2, 3, 4, 4}));
  EXPECT_EQ(events(barasm.evtime), (std::vector<double>{0, 0, 0, 16, 16, 32, 32, 32, 48, 48}));
  EXPECT_EQ(events(barasm.evstep), (std::vector<double>{0, 0, 16, 0, 16, 0, 0, 16, 0, 16}));
  expectGroups({{1, 10, 16, 1}});
  // Simultaneous notes share their position; the later ones add no space.
  EXPECT_DOUBLE_EQ(barasm.xpos[1][3], 2 * s16);
  EXPECT_DOUBLE_EQ(barasm.xpos[3][2], 2 * s16);
  EXPECT_DOUBLE_EQ(barasm.xpos[2][4], 3 * s16);
  // A note finds its event through beamw::eventIndex.
  EXPECT_EQ(base::eventOf(3, 2), 7);
  EXPECT_EQ(base::eventOf(2, 4), 10);

  // The squeezed space function of the system sets the space per step: with
  // eonk 0.5 and spacemul 2 a quarter gets 2 x 2.828427^0.5 = 3.363586.
  assembleBar(1, 0.5, 2.0);
  EXPECT_NEAR(bar::groupSpace(1), 3.363586, 1e-6);
  EXPECT_NEAR(barasm.xpos[1][4], 3 * 3.363586, 3e-6);
}

struct GroupCase {
  const char* body;
  std::vector<Group> groups;
  std::vector<double> xpos1, xpos2;  // positions of voices 1 and 2
};

TEST(BarAssembly, GroupsShareOneStepAndOneSqueeze) {
  const GroupCase cases[] = {
      // A half note against four eighths: one group of step 8 while the
      // eighths last (they sound through every step, squeeze 8/8); the
      // cluster at 32 starts the next group, as the step after it is 32.
      {"c2 d /\ne8 f g a b2 /",
       {{1, 5, 8, 1}, {6, 7, 32, 1}},
       {0, 4 * s8},
       {0, s8, 2 * s8, 3 * s8, 4 * s8}},
      // From 8 to 24 only quarters sound through the eighth steps: squeeze
      // 8/16, half the space of a quarter per step.
      {"c8 d4 e8 f2 /\ng4 a b2 /",
       {{1, 2, 8, 1}, {3, 4, 8, 0.5}, {5, 5, 8, 1}, {6, 7, 32, 1}},
       {0, s8, s8 + s16, 2 * s8 + s16},
       {0, s8 + 0.5 * s16, 2 * s8 + s16}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.body);
    readScore(twoStaves, c.body);
    assembleBar(1);
    expectGroups(c.groups);
    for (std::size_t k = 0; k < c.xpos1.size(); ++k) EXPECT_NEAR(barasm.xpos[1][k + 1], c.xpos1[k], 1e-12);
    for (std::size_t k = 0; k < c.xpos2.size(); ++k) EXPECT_NEAR(barasm.xpos[2][k + 1], c.xpos2[k], 1e-12);
  }
}

struct MarkCase {
  const char* what;
  int ivx, ip;  // the note marked before the assembly
  VoiceNotes<std::uint32_t> NoteStore::*word;
  int bit;
  VoiceNotes<std::uint32_t> NoteStore::*resultWord;  // where the bar assembly leaves its mark on voice 1's note 3
  int resultBit;
};

TEST(BarAssembly, MarksStartANewGroupAtTheirTimeSlice) {
  // Quarters in both staves, one group; each mark splits it at beat 3,
  // whose first event is voice 1's note 3 (event 5).
  const MarkCase cases[] = {
      {"end of a \"j\" beam in staff 2", 2, 3, &NoteStore::restw, 30, &NoteStore::restw, 29},
      {"start of a \"j\" beam in staff 2", 2, 3, &NoteStore::restw, 24, &NoteStore::restw, 29},
      {"clef change entered at staff 2", 2, 3, &NoteStore::slurw, 15, &NoteStore::slurw, 15},
      {"mid-bar repeat", 1, 3, &NoteStore::slurw, 5, &NoteStore::slurw, 5},
      {"segno", 1, 3, &NoteStore::ornw, 4, &NoteStore::ornw, 4},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    readScore(twoStaves, "c4 d e f /\ng4 a b c /");
    setbit((notes.*c.word)[c.ivx][c.ip], c.bit);
    assembleBar(1);
    expectGroups({{1, 4, 16, 1}, {5, 8, 16, 1}});
    EXPECT_TRUE(testbit((notes.*c.resultWord)[1][3], c.resultBit));
  }
  // The clef-change mark moved to the first event of its slice.
  readScore(twoStaves, "c4 d e f /\ng4 a b c /");
  setbit(notes.slurw[2][3], slurw::clefEntry);
  assembleBar(1);
  EXPECT_FALSE(testbit(notes.slurw[2][3], slurw::clefEntry));
  // In the slice a group begins with, the mark goes to the group's first
  // event and the group goes on.
  readScore(twoStaves, "c4 d e f /\ng4 a b c /");
  setbit(notes.slurw[2][1], slurw::clefEntry);
  assembleBar(1);
  expectGroups({{1, 8, 16, 1}});
  EXPECT_TRUE(testbit(notes.slurw[1][1], slurw::clefEntry));
  EXPECT_FALSE(testbit(notes.slurw[2][1], slurw::clefEntry));
}

struct PatternCase {
  const char* setupLines;
  const char* body;
  std::vector<Beam> beams;
  std::vector<int> mults;  // per note of the bar; empty: not checked
};

TEST(BarAssembly, AutomaticBeamsFollowTheMetersPatterns) {
  const char* twoFour = "1 1 2 4 2 4 0 0 1 1 20 0\nPiano\nt\n./\n";
  const PatternCase cases[] = {
      // 4/4, half-note segments: four eighths on slots 0-15.
      {oneStaff, "c8 d e f g2 /", {{1, 4, 'u'}}, {1, 1, 1, 1, 0}},
      // Two eighths and a quarter rest: not 0-15 but 0-7.
      {oneStaff, "c8 d r4 g2 /", {{1, 2, 'u'}}, {}},
      // Dotted eighth and 16th fill the first quarter: 0-15 is cut to 0-7.
      {oneStaff, "c8d d1 e8 f g2 /", {{1, 2, 'u'}, {3, 4, 'u'}}, {1, 2, 1, 1, 0}},
      // A 64th at an even time takes the next note into its unit.
      {twoFour, "c6 d3d e1 f8 g a /", {{1, 4, 'u'}, {5, 6, 'u'}}, {4, 3, 2, 1, 1, 1}},
      // A 64th at an odd time joins the unit before it; the beam ends on it.
      {twoFour, "c1 d3d e6 r8 f4 /", {{1, 3, 'u'}}, {2, 3, 4, 0, 0}},
      // 3/4 beams by three quarters, 6/8 by dotted quarters.
      {"1 1 3 4 3 4 0 0 1 1 20 0\nPiano\nt\n./\n", "c8 d e f g a /", {{1, 6, 'u'}}, {}},
      {"1 1 6 8 6 8 0 0 1 1 20 0\nPiano\nt\n./\n", "c8 d e f g a /", {{1, 3, 'u'}, {4, 6, 'u'}}, {}},
      // 10/4 has five segments: the fifth beams like the first.
      {"1 1 10 4 10 4 0 0 1 1 20 0\nPiano\nt\n./\n", "c2 d e f g8 a b c /", {{5, 8, 'u'}}, {}},
      // Notes above the middle line beam with stems down.
      {oneStaff, "c85 d e f g2 /", {{1, 4, 'l'}}, {}},
      // A pickup of three eighths stands at the end of a full bar's beats.
      {"1 1 4 4 4 4 1.5 0 1 1 20 0\nPiano\nt\n./\n", "c8 d e | f0 /", {{1, 3, 'u'}}, {1, 1, 1}},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.body);
    readScore(c.setupLines, c.body);
    assembleBar(1);
    EXPECT_EQ(beamsOf(1), c.beams);
    if (!c.mults.empty()) {
      EXPECT_EQ(multsOf(1), c.mults);
    }
  }
}

struct ForcedCase {
  const char* body;
  char kind;
  std::vector<Beam> beams;
};

TEST(BarAssembly, ForcedBeamsTakeTheirSideAndCloseTheirSlots) {
  // A forced beam over the first two eighths: the other two still beam
  // automatically, on slots 8-15 only.
  const ForcedCase cases[] = {
      {"c8 d e f g2 /", 'x', {{1, 2, 'u'}, {3, 4, 'u'}}},
      {"c8 d e f g2 /", 'u', {{1, 2, 'u'}, {3, 4, 'u'}}},
      {"c8 d e f g2 /", 'l', {{1, 2, 'l'}, {3, 4, 'u'}}},
      {"c8 d e f g2 /", 'f', {{1, 2, 'l'}, {3, 4, 'u'}}},
      {"c85 d e f g2 /", 'f', {{1, 2, 'u'}, {3, 4, 'l'}}},
  };
  for (const ForcedCase& c : cases) {
    SCOPED_TRACE(std::string(c.body) + " [" + c.kind);
    readScore(oneStaff, c.body);
    addForcedBeam(1, 0, 16, c.kind);
    assembleBar(1);
    EXPECT_EQ(beamsOf(1), c.beams);
    EXPECT_EQ(notes.fbcount[1], 0);  // used up by its bar
  }

  // A forced beam of bar 2 waits in the list through bar 1.
  readScore(oneStaff, "c4 d e f | c8 d e f g2 /");
  addForcedBeam(1, 64, 80, 'l');
  assembleBar(1);
  EXPECT_EQ(beamsOf(1), std::vector<Beam>{});
  EXPECT_EQ(notes.fbcount[1], 1);
  assembleBar(2);
  EXPECT_DOUBLE_EQ(barasm.barStart, 64);
  EXPECT_EQ(beamsOf(1), (std::vector<Beam>{{5, 6, 'l'}, {7, 8, 'u'}}));
  EXPECT_EQ(notes.fbcount[1], 0);

  // The fifth segment of 10/4 closes its slots like the first.
  readScore("1 1 10 4 10 4 0 0 1 1 20 0\nPiano\nt\n./\n", "c2 d e f g8 a b c /");
  addForcedBeam(1, 128, 144, 'x');
  assembleBar(1);
  EXPECT_EQ(beamsOf(1), (std::vector<Beam>{{5, 6, 'u'}, {7, 8, 'l'}}));

  // Two voices on a staff: the first beams below, the second above.
  readScore(oneStaff, "c8 d e f g2 //\ne8 f g a b2 /");
  assembleBar(1);
  EXPECT_EQ(beamsOf(1), (std::vector<Beam>{{1, 4, 'l'}}));
  EXPECT_EQ(beamsOf(2), (std::vector<Beam>{{1, 4, 'u'}}));

  // A forced beam that ends inside a note is left out with a warning; its
  // slots stay closed to automatic beams.
  readScore(oneStaff, "c8 d e f g2 /");
  addForcedBeam(1, 0, 12, 'x');
  testing::internal::CaptureStdout();
  assembleBar(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Timing problem w/ forced beams\n");
  EXPECT_EQ(beamsOf(1), (std::vector<Beam>{{3, 4, 'u'}}));
}

TEST(BarAssembly, ForcedBeamStartingOnARestHandsOnItsAdjustments) {
  readScore(oneStaff, "r8 d e f g2 /");
  base::setbits(notes.beamw[1][1], beamw::beamHeightAdjust, 33);
  base::setbits(notes.beamw[1][1], beamw::beamSlopeAdjust, 28);
  base::setbits(notes.slurw[1][1], slurw::beamExtraLines, 2);
  addForcedBeam(1, 0, 32, 'x');
  assembleBar(1);
  EXPECT_EQ(beamsOf(1), (std::vector<Beam>{{1, 4, 'u'}}));
  EXPECT_EQ(base::getbits(notes.beamw[1][2], beamw::beamHeightAdjust), 33);
  EXPECT_EQ(base::getbits(notes.beamw[1][2], beamw::beamSlopeAdjust), 28);
  EXPECT_EQ(base::getbits(notes.slurw[1][2], slurw::beamExtraLines), 2);
  EXPECT_EQ(base::eventOf(1, 2), 2);  // the event index beside them is kept
}

TEST(BarAssembly, XtupletsGetABeamOfTheirOwn) {
  // An eighth triplet with no forced beam: a beam of kind "x", multiplicity 1.
  readScore(oneStaff, "c8 d e f g4 a /");
  setDurations(1, 1, {0, 0, 16, 16});
  setbit(notes.restw[1][1], restw::xtupletStart);
  assembleBar(1);
  EXPECT_EQ(beamsOf(1), (std::vector<Beam>{{1, 3, 'u'}}));
  EXPECT_EQ(multsOf(1), (std::vector<int>{1, 1, 1, 0, 0, 0}));
  EXPECT_NEAR(barasm.evtime[2], 16.0 / 3, 1e-9);
  EXPECT_NEAR(barasm.evtime[3], 32.0 / 3, 1e-9);
  EXPECT_EQ(notes.fbcount[1], 0);

  // A 16th sextuplet: multiplicity 2.
  readScore(oneStaff, "c1 d e f g a b8 c4 d /");
  setDurations(1, 1, {0, 0, 0, 0, 0, 16, 16});
  assembleBar(1);
  EXPECT_EQ(beamsOf(1), (std::vector<Beam>{{1, 6, 'u'}}));
  EXPECT_EQ(multsOf(1), (std::vector<int>{2, 2, 2, 2, 2, 2, 0, 0, 0}));

  // A triplet under a forced beam of the input gets no second beam.
  readScore(oneStaff, "c8 d e f g4 a /");
  setDurations(1, 1, {0, 0, 16, 16});
  addForcedBeam(1, 0, 16, 'l');
  assembleBar(1);
  EXPECT_EQ(beamsOf(1), (std::vector<Beam>{{1, 3, 'l'}}));

  // The triplet's beam goes into the list before a later forced beam, and
  // the beams come out sorted: triplet, forced, automatic.
  readScore(oneStaff, "c8 d e f g8 a b c /");
  setDurations(1, 1, {0, 0, 16, 16});
  addForcedBeam(1, 32, 48, 'x');
  assembleBar(1);
  EXPECT_EQ(beamsOf(1), (std::vector<Beam>{{1, 3, 'u'}, {5, 6, 'u'}, {7, 8, 'l'}}));
}

TEST(BarAssembly, BeatGroupingOfTheMeter) {
  struct Case {
    int num, den, meterclass, nseg;
  };
  const Case cases[] = {{4, 4, 1, 2}, {2, 4, 1, 1}, {3, 4, 2, 1}, {6, 4, 2, 2},  {10, 4, 1, 5},
                        {2, 2, 1, 2}, {3, 2, 1, 3}, {6, 8, 3, 2}, {12, 8, 3, 4}, {1, 8, 3, 1}};
  for (const Case& c : cases) {
    BeatGrouping b = bar::beatGrouping(c.num, c.den);
    EXPECT_EQ(b.meterclass, c.meterclass) << c.num << "/" << c.den;
    EXPECT_EQ(b.nseg, c.nseg) << c.num << "/" << c.den;
  }
}

// For death tests: the console goes to standard error, where the test sees it.
void consoleToStderr() { dup2(STDERR_FILENO, STDOUT_FILENO); }

TEST(BarAssemblyDeathTest, CapacitiesStopTheRun) {
  // Four staves of 64 64th notes: 256 events in one bar.
  readScore("4 1 4 4 4 4 0 0 1 1 20 0\nPiano\ntttt\n./\n", "c0 /\nc0 /\nc0 /\nc0 /");
  for (int ivx = 1; ivx <= 4; ++ivx) {
    for (int ip = 1; ip <= 64; ++ip) notes.notedur[ivx][ip] = 1;
    notes.barend[ivx][1] = 64;
  }
  EXPECT_EXIT((consoleToStderr(), assembleBar(1)), testing::ExitedWithCode(1),
              "Too many notes and rests in one bar \\(limit is 200\\)!\n The bar is bar 1.");

  // An xtuplet needs a forced beam when the voice's list is full.
  readScore(oneStaff, "c8 d e f g4 a /");
  setDurations(1, 1, {0, 0, 16, 16});
  for (int k = 0; k < limits::maxForcedBeams; ++k) addForcedBeam(1, 64 + k, 65 + k, 'x');
  EXPECT_EXIT((consoleToStderr(), assembleBar(1)), testing::ExitedWithCode(1),
              "Too many forced beams and xtuplets in one voice of an input block \\(limit is 40\\)!");
}

}  // namespace
