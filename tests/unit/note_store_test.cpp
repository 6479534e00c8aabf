// The note store as the readers leave it after a block: levels, durations,
// the packed words, the chord table, bars and voices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blockstate.h"
#include "base/bit_fields.h"
#include "input/block_reader.h"
#include "input/setup_reader.h"
#include "inputline.h"
#include "linestore.h"
#include "literals.h"
#include "load_input.h"
#include "pass_start.h"
#include "macros.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "setup.h"
#include "texout.h"

using base::getbits;
using base::testbit;

namespace {

const char* oneStaff = "1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n./\n";
const char* twoStaves = "2 1 4 4 4 4 0 0 1 1 20 0\nPiano\ntt\n./\n";

// Loads a score and reads its setup as the given pass does (a trial pass 2).
void startScore(const std::string& text, int pass = 2) { startPass(text, pass, false); }

void readBlocks(int n) {
  for (int k = 0; k < n; ++k) ASSERT_EQ(input::readBlock(), input::BlockResult::Block) << "block " << k + 1;
}

// Reads a one-block score in pass 2.
void readOne(const std::string& setupLines, const std::string& body) {
  startScore(setupLines + body);
  readBlocks(1);
}

std::vector<int> column(const VoiceNotes<int>& table, int ivx) {
  std::vector<int> out;
  for (int ip = 1; ip <= notes.nn[static_cast<std::size_t>(ivx)]; ++ip)
    out.push_back(table[static_cast<std::size_t>(ivx)][static_cast<std::size_t>(ip)]);
  return out;
}

std::uint32_t word(const VoiceNotes<std::uint32_t>& table, int ivx, int ip) {
  return table[static_cast<std::size_t>(ivx)][static_cast<std::size_t>(ip)];
}

struct LevelCase {
  const char* body;
  std::vector<int> levels;
};

TEST(NoteStore, LevelsRelativeExplicitAndOctaveMoves) {
  const LevelCase cases[] = {
      {"c44 g c d | e0 /", {29, 26, 29, 30, 31}},  // four steps up resolve to three down
      {"c44 f c c /", {29, 32, 29, 29}},            // three steps up and back
      {"g44 c c+ c- | c0 /", {33, 36, 43, 36, 36}}, // "+"/"-" move the reference by an octave
      {"c45 a43 c45+ c /", {36, 27, 43, 43}},       // explicit octaves; "+" moves an explicit one too
      {"c4 b a g /", {29, 28, 27, 26}},             // a voice's first relative note starts from middle C
  };
  for (const LevelCase& c : cases) {
    testing::internal::CaptureStdout();
    readOne(oneStaff, c.body);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(column(notes.nolev, 1), c.levels) << c.body;
  }
}

struct DurationCase {
  const char* body;
  std::vector<int> ticks;
};

TEST(NoteStore, DurationsDotsPairsAndTheRunningDigit) {
  const DurationCase cases[] = {
      {"c4d d8 e4 f /", {24, 8, 16, 16}},
      {"c4dd d1 e2 /", {28, 4, 32}},
      {"c8.d e4 f g /", {12, 4, 16, 16, 16}},            // dotted pair: 12 + 4
      {"c8.d e e e e e e /", {12, 4, 8, 8, 8, 8, 8, 8}},  // after the pair the running digit is 8
      {"c8,d e f g a b c d1 /", {8, 4, 8, 8, 8, 8, 8, 8, 4}},  // halving pair: 8 + 4
      {"c8 . d e4 f g /", {12, 4, 16, 16, 16}},          // the pair mark as a symbol of its own
      {"c2 d4 r | e0 /", {32, 16, 16, 64}},
  };
  for (const DurationCase& c : cases) {
    readOne(oneStaff, c.body);
    EXPECT_EQ(column(notes.notedur, 1), c.ticks) << c.body;
  }
  readOne("1 1 2 0 2 0 0 0 1 1 20 0\nPiano\nt\n./\n", "c0d d2 | c0dd d4 /");  // 2/1: 128 ticks a bar
  EXPECT_EQ(column(notes.notedur, 1), (std::vector<int>{96, 32, 112, 16}));
  readOne(oneStaff, "c4dd d1 e2 /");
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 1), slurw::doubleDot));  // double dot
  EXPECT_FALSE(testbit(word(notes.slurw, 1, 2), slurw::doubleDot));
}

TEST(NoteStore, AccidentalsShiftsAndNoteOptionsInThePackedWords) {
  readOne(oneStaff, "cs4 cf css cff | cnn csi cs+2+.5 cs<1 | csA+1 cfAo c+2 /");
  auto acc = [](int ip) { return word(notes.accw, 1, ip); };
  EXPECT_EQ(getbits(acc(1), accw::accidental), 2);
  EXPECT_EQ(getbits(acc(2), accw::accidental), 1);
  EXPECT_EQ(getbits(acc(3), accw::accidental), 6);
  EXPECT_EQ(getbits(acc(4), accw::accidental), 5);
  EXPECT_EQ(getbits(acc(5), accw::accidental), 7);
  EXPECT_TRUE(testbit(acc(6), accw::accidentalHidden));
  EXPECT_EQ(getbits(acc(7), accw::accidentalVShift), 34);      // vertical +2, + 32
  EXPECT_EQ(getbits(acc(7), accw::accidentalHShift), 117);    // horizontal (0.5 + 5.35) x 20
  EXPECT_EQ(getbits(acc(8), accw::accidentalHShift), 87);     // "<" 1: (-1 + 5.35) x 20
  EXPECT_TRUE(testbit(word(notes.ornw, 1, 9), ornw::accidentalAuto));  // "A"
  EXPECT_EQ(getbits(acc(9), accw::accidentalVShift), 33);
  EXPECT_TRUE(testbit(word(notes.restw, 1, 10), restw::accidentalsInOrder));  // "Ao"
  EXPECT_FALSE(testbit(word(notes.ornw, 1, 10), ornw::accidentalAuto));
  // Without an accidental before it, "+" moves the octave and the 2 is the duration.
  EXPECT_EQ(getbits(acc(11), accw::accidental), 0);
  EXPECT_EQ(notes.nolev[1][11], 36);
  EXPECT_EQ(notes.notedur[1][11], 32);

  // The note options, one per note: the flags each sets (and some it must not).
  readOne(oneStaff, "c4u dl ea fr | ge ac bD cF /");
  const struct {
    VoiceNotes<std::uint32_t> NoteStore::*word;
    int ip;
    base::BitFlag flag;
    bool set;
  } flags[] = {
      {&NoteStore::slurw, 1, slurw::stemForced, true},   {&NoteStore::slurw, 1, slurw::stemUp, true},      // "u"
      {&NoteStore::slurw, 2, slurw::stemForced, true},   {&NoteStore::slurw, 2, slurw::stemUp, false},     // "l"
      {&NoteStore::slurw, 3, slurw::noAutoBeam, true},                                                     // "a"
      {&NoteStore::beamw, 4, beamw::headRight, true},    {&NoteStore::restw, 4, restw::headsRight, true},  // "r"
      {&NoteStore::beamw, 5, beamw::headLeft, true},     {&NoteStore::restw, 5, restw::headsLeft, true},   // "e"
      {&NoteStore::restw, 6, restw::cautionary, true},   {&NoteStore::ornw, 6, ornw::cautionary, true},    // "c"
      {&NoteStore::accw, 7, accw::xtupletDouble, true},  {&NoteStore::accw, 7, accw::xtupletF, false},     // "D"
      {&NoteStore::accw, 8, accw::xtupletDouble, true},  {&NoteStore::accw, 8, accw::xtupletF, true},      // "F"
  };
  for (const auto& f : flags) EXPECT_EQ(testbit(word(notes.*f.word, 1, f.ip), f.flag), f.set) << "note " << f.ip << " bit " << f.flag.pos;
}

TEST(NoteStore, DotShiftsAndStemShrinks) {
  readOne(oneStaff, "c4d+1-.5 d8d+2 e8 f4 g1 | c4S2: d eS: f | c4S.5 r r2 /");
  EXPECT_TRUE(testbit(word(notes.restw, 1, 1), restw::dotShift));
  EXPECT_TRUE(testbit(word(notes.restw, 1, 2), restw::dotShift));
  ASSERT_EQ(notes.ndotmv[1], 2);
  EXPECT_DOUBLE_EQ(notes.dotxshift[1][1], 1.0);
  EXPECT_DOUBLE_EQ(notes.dotyshift[1][1], -0.5);
  EXPECT_DOUBLE_EQ(notes.dotxshift[1][2], 2.0);
  EXPECT_DOUBLE_EQ(notes.dotyshift[1][2], 0.0);
  EXPECT_FALSE(testbit(word(notes.restw, 1, 3), restw::dotShift));
  // Sticky shrink 2 (index 3) from the c of bar 2 through e, the note that turns it off.
  for (int ip = 6; ip <= 8; ++ip) {
    EXPECT_TRUE(testbit(word(notes.accw, 1, ip), accw::stemShrink)) << ip;
    EXPECT_EQ(getbits(word(notes.accw, 1, ip), accw::stemShrinkIndex), 3) << ip;
  }
  EXPECT_FALSE(testbit(word(notes.accw, 1, 9), accw::stemShrink));
  EXPECT_TRUE(testbit(word(notes.accw, 1, 10), accw::stemShrink));
  EXPECT_EQ(getbits(word(notes.accw, 1, 10), accw::stemShrinkIndex), 0);
}

// A stem shrink keeps its index in bits of its own: the "A" and "Ao"
// options of the same note, and a shrink of 4 (every index bit set), leave
// each other's fields alone.
TEST(NoteStore, StemShrinkAndAccidentalOptionsOnOneNote) {
  readOne(oneStaff, "c4S2fAo dS2sA+1 eS4 f /");
  const struct {
    int ip, index;
    bool inOrder, autoPlaced;
  } cases[] = {{1, 3, true, false}, {2, 3, false, true}, {3, 7, false, false}};
  for (const auto& c : cases) {
    EXPECT_TRUE(testbit(word(notes.accw, 1, c.ip), accw::stemShrink)) << c.ip;
    EXPECT_EQ(getbits(word(notes.accw, 1, c.ip), accw::stemShrinkIndex), c.index) << c.ip;
    EXPECT_EQ(testbit(word(notes.restw, 1, c.ip), restw::accidentalsInOrder), c.inOrder) << c.ip;
    EXPECT_EQ(testbit(word(notes.ornw, 1, c.ip), ornw::accidentalAuto), c.autoPlaced) << c.ip;
    EXPECT_FALSE(testbit(word(notes.beamw, 1, c.ip), beamw::headDown)) << c.ip;
  }
  EXPECT_EQ(getbits(word(notes.accw, 1, 1), accw::accidental), 1);
  EXPECT_EQ(getbits(word(notes.accw, 1, 2), accw::accidentalVShift), 33);
}

TEST(NoteStore, RestsOffsetsWholeBarRestsAndTheSecondVoice) {
  // Staff 1: a rest moved up to make room for the second voice, a rest with
  // an offset (kept), a whole-bar rest and a bare "r" that inherits it.
  readOne(oneStaff, "r4 r+3 r-2 r4 | rp | r //\nr2 c44 r4 | c0 | r0 /");
  EXPECT_EQ(column(notes.nolev, 1), (std::vector<int>{-4, 103, 98, -4, -4, -4}));
  EXPECT_EQ(column(notes.notedur, 1), (std::vector<int>{16, 16, 16, 16, 64, 64}));
  EXPECT_TRUE(testbit(word(notes.restw, 1, 1), restw::rest));
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 5), slurw::wholeBarRest));
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 6), slurw::wholeBarRest));  // inherited
  EXPECT_EQ(notes.nolev[2][1], 2);                    // rest of a second voice
  EXPECT_EQ(notes.nolev[2][2], 29);
  EXPECT_FALSE(testbit(word(notes.restw, 2, 2), restw::rest));
  EXPECT_EQ(notes.nolev[2][5], 2);

  // A bare "r" after a whole-bar rest of another length is an ordinary rest.
  readOne(oneStaff, "r4 r r r | rp | r4 r r r /");
  EXPECT_EQ(column(notes.notedur, 1), (std::vector<int>{16, 16, 16, 16, 64, 16, 16, 16, 16}));
  EXPECT_FALSE(testbit(word(notes.slurw, 1, 6), slurw::wholeBarRest));

  readOne(oneStaff, "r2b3 r2 /");
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 1), slurw::blankRest));
}

TEST(NoteStore, ChordNotesGoToTheChordTable) {
  readOne(twoStaves, "c44 ze zg c4 zes zg5 d2 | d0 /\ng44 zbf ze3r zcd+1-2 zfs<.5 c2d | c0 /");
  ASSERT_EQ(notes.ncrd, 8);
  auto entry = [](int k) { return notes.crdat[static_cast<std::size_t>(k)]; };
  // Voice 1, note 1: e and g, each relative to the level read just before it.
  EXPECT_EQ(getbits(entry(1), crdat::mainNote), 1);
  EXPECT_EQ(getbits(entry(1), crdat::voice), 1);
  EXPECT_EQ(getbits(entry(1), crdat::level), 31);
  EXPECT_EQ(getbits(entry(2), crdat::level), 33);
  EXPECT_TRUE(testbit(word(notes.beamw, 1, 1), beamw::chordMain));
  EXPECT_EQ(notes.chordbot[1][1], 29);
  EXPECT_EQ(notes.chordtop[1][1], 33);
  // Note 2: the main c is relative to the chord's last g; a sharp e; g in octave 5.
  EXPECT_EQ(notes.nolev[1][2], 36);
  EXPECT_EQ(getbits(entry(3), crdat::mainNote), 2);
  EXPECT_EQ(getbits(entry(3), crdat::level), 38);
  EXPECT_TRUE(testbit(entry(3), crdat::hasAccidental));
  EXPECT_EQ(getbits(entry(3), crdat::accidentalCode), 2);
  EXPECT_EQ(getbits(entry(4), crdat::level), 40);
  EXPECT_EQ(notes.chordbot[1][2], 36);
  EXPECT_EQ(notes.chordtop[1][2], 40);
  EXPECT_FALSE(testbit(word(notes.beamw, 1, 3), beamw::chordMain));
  // Voice 2: flat b, e in octave 3 shifted right, a dot shift, a sharp moved left.
  EXPECT_EQ(getbits(entry(5), crdat::voice), 2);
  EXPECT_EQ(getbits(entry(5), crdat::level), 35);
  EXPECT_EQ(getbits(entry(5), crdat::accidentalCode), 1);
  EXPECT_EQ(getbits(entry(6), crdat::level), 24);
  EXPECT_TRUE(testbit(entry(6), crdat::headRight));
  EXPECT_TRUE(testbit(word(notes.restw, 2, 1), restw::headsRight));
  EXPECT_EQ(getbits(entry(7), crdat::level), 22);
  EXPECT_TRUE(testbit(entry(7), crdat::dotShift));
  EXPECT_EQ(getbits(notes.crdacc[7], crdacc::dotX), 74);  // 1.0 in tenths + 64
  EXPECT_EQ(getbits(notes.crdacc[7], crdacc::dotY), 44);  // -2.0 in tenths + 64
  EXPECT_EQ(getbits(entry(8), crdat::level), 25);
  EXPECT_EQ(getbits(notes.crdacc[8], crdacc::accidentalHShift), 97);  // (-0.5 + 5.35) x 20
  EXPECT_EQ(notes.chordbot[2][1], 22);
  EXPECT_EQ(notes.chordtop[2][1], 35);
  EXPECT_EQ(notes.nn[2], 3);  // chord notes take no ip
}

TEST(NoteStore, VoiceNumberingBarsAndBarEnds) {
  // Staff 1 one voice, staff 2 two: the second voice of staff 2 is voice 3.
  readOne(twoStaves, "c44 d e f | g0 /\nc04 | d0 //\ne24 f | g0 /");
  EXPECT_EQ(notes.nvmx[1], 1);
  EXPECT_EQ(notes.nvmx[2], 2);
  EXPECT_EQ(notes.ivmx[2][1], 2);
  EXPECT_EQ(notes.ivmx[2][2], 3);
  EXPECT_EQ(notes.nn[3], 3);
  EXPECT_EQ(notes.barend[1][1], 4);
  EXPECT_EQ(notes.barend[1][2], 5);
  EXPECT_EQ(notes.barend[3][1], 2);
  EXPECT_EQ(notes.barend[3][2], 3);
  EXPECT_EQ(blk.barsInBlock, 2);
  EXPECT_EQ(blk.barsBefore, 2);

  // Staff 1 with a second voice: it comes right after nv.
  readOne(twoStaves, "c0 //\ne0 /\ng0 //\nb0 /");
  EXPECT_EQ(notes.ivmx[1][2], 3);
  EXPECT_EQ(notes.ivmx[2][2], 4);
}

TEST(NoteStore, PickupBarAndMultibarRests) {
  startScore("1 1 4 4 4 4 1 0 1 1 20 0\nPiano\nt\n./\nc44 | d0 | e0 /\nf0 | rm4 /\ng0 /\n");
  readBlocks(1);
  EXPECT_EQ(notes.barend[1][1], 1);  // the pickup is the block's first bar
  EXPECT_EQ(notes.barend[1][2], 2);
  EXPECT_EQ(notes.barend[1][3], 3);
  EXPECT_EQ(blk.barsInBlock, 3);
  EXPECT_EQ(blk.mrest, 0);
  readBlocks(1);  // a second block has no pickup
  EXPECT_EQ(column(notes.notedur, 1), (std::vector<int>{64, 64}));
  EXPECT_EQ(blk.barsInBlock, 2);
  EXPECT_EQ(blk.mrest, 4);
  EXPECT_EQ(blk.mrestBar, 2);
  EXPECT_FALSE(blk.mrestDisagree);
  EXPECT_EQ(blk.barsBefore, 3 + 2);  // the rest is one bar here; the display offset adds its other 3
  readBlocks(1);
  EXPECT_EQ(input::readBlock(), input::BlockResult::EndOfInput);

  // Voices that do not all give the multibar rest disagree.
  readOne(oneStaff, "rm3 //\nr0 /");
  EXPECT_TRUE(blk.mrestDisagree);
}

TEST(NoteStore, LastLevelsCarriedAcrossBlocks) {
  // Block 1: one voice ends on c5 (36).  Block 2: its first voice goes on
  // from there; the second voice, new on the staff, takes the first voice's
  // level saved at the end of block 1.
  startScore(std::string(oneStaff) + "c05 /\ne0 //\ng0 /\nc0 //\ne0 /\n");
  readBlocks(1);
  EXPECT_EQ(notes.lastlevs[1][1], 36);
  readBlocks(1);
  EXPECT_EQ(notes.nolev[1][1], 38);
  EXPECT_EQ(notes.nolev[2][1], 33);  // g nearest to 36
  EXPECT_EQ(notes.lastlevs[1][1], 38);
  EXPECT_EQ(notes.lastlevs[1][2], 33);
  readBlocks(1);
  EXPECT_EQ(notes.nolev[1][1], 36);  // c nearest to 38
  EXPECT_EQ(notes.nolev[2][1], 31);  // e nearest to 33: the second voice goes on from its own level
}

TEST(NoteStore, TypeOneTexMarksTheNextNoteAndStoreIsClearedPerBlock) {
  startScore(std::string(oneStaff) + "c0 \\x\\ /\nc4 \\y\\ d e f /\n");
  readBlocks(1);
  EXPECT_FALSE(testbit(word(notes.slurw, 1, 1), slurw::literalTex));
  readBlocks(1);
  EXPECT_FALSE(testbit(word(notes.slurw, 1, 1), slurw::literalTex));
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 2), slurw::literalTex));
  EXPECT_EQ(literals.count, 1);
}

}  // namespace
