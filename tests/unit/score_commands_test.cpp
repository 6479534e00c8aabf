// What the score-level commands leave behind: the layout tables of the
// first pass, and the note-store marks and records of the second pass, read
// block by block as the passes read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barclefs.h"
#include "barspacing.h"
#include "blockstate.h"
#include "base/bit_fields.h"
#include "input/block_reader.h"
#include "input/score_commands.h"
#include "input/setup_reader.h"
#include "inputline.h"
#include "layout/first_pass.h"
#include "load_input.h"
#include "pass_start.h"
#include "macros.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "scorecommands.h"
#include "scorelayout.h"
#include "setup.h"
#include "tex/note_helpers.h"
#include "texout.h"

using base::getbits;
using base::testbit;

namespace {

const std::string oneStaff = "1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n./\n";

// The first pass over a score, quietly, up to the end of its blocks (the
// layout decisions are not taken): the tables as the commands left them.
void firstPassBlocks(const std::string& text) {
  resetRunState();
  loadInput(text);
  run.optimize = true;
  run.decidebars = false;
  layout::beginPass();
  input::readSetup();
  layout::afterSetup();
  for (;;) {
    if (input::readBlock() != input::BlockResult::Block) break;
    layout::takeBlock({blk.barsInBlock, blk.mrest > 0 ? blk.mrestBar : 0, blk.mrest, !blk.mrestDisagree});
  }
}

// Blocks of a score whose pass has started (startSecondPass), one at a time.
void readBlocks(int n) {
  for (int k = 0; k < n; ++k) ASSERT_EQ(input::readBlock(), input::BlockResult::Block) << "block " << k + 1;
}

std::uint32_t& word(VoiceNotes<std::uint32_t>& table, int ivx, int ip) {
  return table[static_cast<std::size_t>(ivx)][static_cast<std::size_t>(ip)];
}

struct MeterCase {
  const char* command;
  int num, den, nump, denp;
};

// A meter change holds from the start of its block in both passes; the
// compact and the "/" forms of the same meter give the same values.
TEST(ScoreCommands, MeterChangeCompactAndWithSlashes) {
  const MeterCase cases[] = {
      {"m3434", 3, 4, 3, 4},    {"m3/4/3/4", 3, 4, 3, 4},   {"m128128", 12, 8, 12, 8},
      {"m12/8/12/8", 12, 8, 12, 8}, {"mo4o0", 1, 4, 1, 0}, {"m34-34", 3, 4, -3, 4},
      {"m2/2/0/5", 2, 2, 0, 5},
  };
  for (const MeterCase& c : cases) {
    // Block 2 holds one bar of the new meter in quarter notes.
    std::string bar;
    int ticks = c.num * (c.den == 8 ? 8 : c.den == 2 ? 32 : 16);
    for (int t = 0; t < ticks; t += 8) bar += t == 0 ? "c8 " : "c ";
    std::string text = oneStaff + "c0 /\n" + c.command + " " + bar + "/\n";
    firstPassBlocks(text);
    EXPECT_EQ(setup.lenbar, ticks) << c.command;
    EXPECT_FALSE(spacing.meterbar[1]) << c.command;
    EXPECT_TRUE(spacing.meterbar[2]) << c.command;

    startSecondPass(text, false);
    readBlocks(2);
    EXPECT_EQ(setup.mtrnum, c.num) << c.command;
    EXPECT_EQ(setup.mtrden, c.den) << c.command;
    EXPECT_EQ(setup.mtrnump, c.nump) << c.command;
    EXPECT_EQ(setup.mtrdenp, c.denp) << c.command;
    EXPECT_EQ(setup.lenbar, ticks) << c.command;
    EXPECT_TRUE(cmds.meterChanged) << c.command;
  }
}

// "K+0-2" in block 3: a key change to two flats at the block's first bar,
// marked on its first note.  Inside a bar it counts from the next bar line,
// in the block or the next one, unless a double bar inside the bar stands
// at its note.  Before the first note of the piece it is the key of bar 1.
TEST(ScoreCommands, KeyChangeToTwoFlatsInBlockThree) {
  std::string text = oneStaff + "K+0+4 c0 /\nc0 /\nK+0-2 c0 /\nc2 K+0+1 c2 | c0 /\nc2 K+0+2 c2 /\nc0 | c2 Rd K+0+3 c2 /\n";
  firstPassBlocks(text);
  ASSERT_EQ(score.nkeys, 5);
  EXPECT_EQ(score.keychange[1].key, 4);
  const int bars[] = {0, 1, 3, 5, 7, 8};
  const int keys[] = {0, 4, -2, 1, 2, 3};
  for (int k = 2; k <= 5; ++k) {
    EXPECT_EQ(score.keychange[k].bar, bars[k]) << k;
    EXPECT_EQ(score.keychange[k].key, keys[k]) << k;
    EXPECT_EQ(score.keychange[k].inBar, k == 5) << k;
  }

  startSecondPass(text, false);
  readBlocks(1);
  EXPECT_FALSE(testbit(word(notes.beamw, 1, 1), beamw::keyChange));
  EXPECT_EQ(cmds.nkeyAt, 0);
  readBlocks(2);
  EXPECT_TRUE(testbit(word(notes.beamw, 1, 1), beamw::keyChange));
  ASSERT_EQ(cmds.nkeyAt, 1);
  EXPECT_EQ(cmds.keyAt[1].ip, 1);
  EXPECT_EQ(cmds.keyAt[1].key, -2);
  readBlocks(1);
  EXPECT_FALSE(testbit(word(notes.beamw, 1, 2), beamw::keyChange));
  EXPECT_TRUE(testbit(word(notes.beamw, 1, 3), beamw::keyChange));
  ASSERT_EQ(cmds.nkeyAt, 1);
  EXPECT_EQ(cmds.keyAt[1].ip, 3);
  EXPECT_EQ(cmds.key, 1);
  readBlocks(1);
  EXPECT_FALSE(testbit(word(notes.beamw, 1, 2), beamw::keyChange));
  EXPECT_EQ(cmds.nkeyAt, 0);
  readBlocks(1);
  int key = 0;
  EXPECT_TRUE(input::keyChangeAt(1, key));
  EXPECT_EQ(key, 2);
  EXPECT_TRUE(input::keyChangeAt(3, key));
  EXPECT_EQ(key, 3);
}

// A key change after voice 1's last note of a block takes effect at the
// next block's first note.
TEST(ScoreCommands, KeyChangeAtTheEndOfABlockMarksTheNextBlock) {
  std::string text = oneStaff + "c0 K+0+3 /\nc0 /\n";
  firstPassBlocks(text);
  EXPECT_EQ(score.keychange[2].bar, 2);
  startSecondPass(text, false);
  readBlocks(1);
  EXPECT_EQ(cmds.nkeyAt, 0);
  EXPECT_EQ(word(notes.beamw, 1, 2), 0u);
  readBlocks(1);
  EXPECT_TRUE(testbit(word(notes.beamw, 1, 1), beamw::keyChange));
  ASSERT_EQ(cmds.nkeyAt, 1);
  EXPECT_EQ(cmds.keyAt[1].key, 3);
}

// A transposition shifts every level in the second pass, sets the key of
// bar 1, and offsets later key changes by the difference of the keys.
TEST(ScoreCommands, TranspositionShiftsLevelsAndOffsetsKeys) {
  std::string text = oneStaff + "K+1+1 c24 d /\nK+0+0 c0 /\n";
  firstPassBlocks(text);
  EXPECT_EQ(score.keychange[1].key, 1);
  EXPECT_EQ(score.keychange[2].key, 1);  // "+0" in the transposed score is the key plus the offset

  startSecondPass(text, false);
  readBlocks(1);
  EXPECT_EQ(notes.levelTranspose, 1);
  EXPECT_EQ(notes.nolev[1][1], 30);
  EXPECT_EQ(notes.nolev[1][2], 31);
  EXPECT_EQ(cmds.keyOffset, 1);
  readBlocks(1);
  EXPECT_EQ(cmds.keyAt[1].key, 1);
}

// A clef change at a bar start and one inside a bar: the clef bits on the
// staff's next note, the entry mark on the first note (from staff 1 on)
// that starts at the time of the change, and the middle lines per bar.
TEST(ScoreCommands, ClefChangesAtABarStartAndInsideABar) {
  std::string text = "2 1 4 4 4 4 0 0 1 1 20 0\nPiano\ntt\n./\nc4 d e f | g0 /\nCb c0 | c2 Ct d2 /\nc0 /\nc0 /\n";
  startSecondPass(text, false);
  readBlocks(1);
  EXPECT_TRUE(testbit(word(notes.slurw, 2, 1), slurw::clefChange));
  EXPECT_EQ(getbits(word(notes.slurw, 2, 1), slurw::clefNumber), 6);
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 1), slurw::clefEntry));   // staff 1's note at time 0
  EXPECT_FALSE(testbit(word(notes.slurw, 2, 1), slurw::clefEntry));
  EXPECT_TRUE(testbit(word(notes.slurw, 2, 3), slurw::clefChange));
  EXPECT_EQ(getbits(word(notes.slurw, 2, 3), slurw::clefNumber), 0);
  EXPECT_TRUE(testbit(word(notes.slurw, 2, 3), slurw::clefEntry));   // nothing in staff 1 starts at 96
  ASSERT_EQ(cmds.nclef[2], 2);
  EXPECT_EQ(cmds.clefTime[2][1], 0.0);
  EXPECT_EQ(cmds.clefLevel[2][1], 23);
  EXPECT_EQ(cmds.clefTime[2][2], 96.0);
  EXPECT_EQ(cmds.clefLevel[2][2], 35);

  readBlocks(1);
  EXPECT_EQ(cmds.blockStartClef[2], 0);
  EXPECT_EQ(cmds.nclef[2], 0);
}

// Repeats and double bars go on voice 1's next note; after voice 1's last
// note of the block the letter becomes the end-of-block symbol.
TEST(ScoreCommands, RepeatsAndDoubleBarsOnVoiceOnesNextNote) {
  std::string text = oneStaff + "Rld c2 c | RDbz c0 Rr /\nc0 /\n";
  startSecondPass(text, false);
  readBlocks(1);
  std::uint32_t first = word(notes.slurw, 1, 1);
  EXPECT_TRUE(testbit(first, slurw::leftRepeat) && testbit(first, slurw::doubleBar));
  EXPECT_FALSE(testbit(first, slurw::rightRepeat));
  std::uint32_t third = word(notes.slurw, 1, 3);
  EXPECT_TRUE(testbit(third, slurw::heavyDoubleBar) && testbit(third, slurw::barOptionB));
  EXPECT_TRUE(testbit(word(notes.ornw, 1, 3), ornw::lineEnd));
  EXPECT_EQ(cmds.blockEndSymbol, 'r');
  EXPECT_EQ(word(notes.slurw, 1, 4), 0u);
  readBlocks(1);
  EXPECT_EQ(cmds.blockEndSymbol, 'E');
  EXPECT_EQ(word(notes.slurw, 1, 1), 0u);
}

// Voltas open and closed: the start with its text, the closed ("b") and
// open ("x") ends; a volta after voice 1's last note starts at the next
// block's first note.
TEST(ScoreCommands, VoltasOpenAndClosed) {
  std::string text = oneStaff + "V1 c0 /\nVb2 c0 /\nVx c0 V3 /\nc0 Vb /\nc0 /\n";
  startSecondPass(text, false);
  readBlocks(1);
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 1), slurw::voltaStart));
  EXPECT_FALSE(testbit(word(notes.slurw, 1, 1), slurw::voltaEnd));
  readBlocks(1);
  std::uint32_t w = word(notes.slurw, 1, 1);
  EXPECT_TRUE(testbit(w, slurw::voltaStart) && testbit(w, slurw::voltaEnd) && testbit(w, slurw::voltaClosed));
  readBlocks(1);
  w = word(notes.slurw, 1, 1);
  EXPECT_TRUE(testbit(w, slurw::voltaEnd));
  EXPECT_FALSE(testbit(w, slurw::voltaClosed) || testbit(w, slurw::voltaStart));
  EXPECT_EQ(word(notes.slurw, 1, 2), 0u);
  readBlocks(1);
  w = word(notes.slurw, 1, 1);
  EXPECT_TRUE(testbit(w, slurw::voltaStart));
  EXPECT_FALSE(testbit(w, slurw::voltaEnd));
  readBlocks(1);
  w = word(notes.slurw, 1, 1);
  EXPECT_TRUE(testbit(w, slurw::voltaEnd) && testbit(w, slurw::voltaClosed));
  ASSERT_EQ(cmds.nvolta, 3);
  EXPECT_EQ(cmds.voltaText[1], "1");
  EXPECT_EQ(cmds.voltaText[2], "2");
  EXPECT_EQ(cmds.voltaText[3], "3");
}

// Forced line and page breaks, and a movement break that brings a new
// instrument: the layout tables, the movement request, the new staves, and
// the lines the final pass writes at once.
TEST(ScoreCommands, BreaksAndAMovementWithNewInstruments) {
  std::string text =
      "3 -2 2 1 4 4 4 4 0 0 3 5 20 0.1\nPiano\nFlute\nbtt\n./\n"
      "c0 /\nc0 /\nc0 /\n"
      "L2P2 c0 /\nc0 /\nc0 /\n"
      "L3M+2i.15cn12t c0 /\n"
      "L4Mr- c0 /\n"
      "L5Mn221tbt+3 c0 /\nc0 /\nc0 /\n";
  firstPassBlocks(text);
  ASSERT_EQ(score.nlinebreak, 4);
  EXPECT_EQ(score.linebreak[1].bar, 2);
  EXPECT_EQ(score.linebreak[1].system, 2);
  EXPECT_EQ(score.linebreak[1].gaps, 2);
  EXPECT_EQ(score.linebreak[2].bar, 3);
  EXPECT_EQ(score.linebreak[2].gaps, 0);
  EXPECT_EQ(score.linebreak[3].gaps, 0);
  EXPECT_EQ(score.linebreak[4].bar, 5);
  EXPECT_EQ(score.linebreak[4].gaps, 2);
  ASSERT_EQ(score.npagebreak, 1);
  EXPECT_EQ(score.pagebreak[1].system, 2);
  EXPECT_EQ(score.pagebreak[1].page, 2);
  ASSERT_EQ(score.nmovement, 3);
  EXPECT_EQ(score.movement[1].system, 3);
  EXPECT_DOUBLE_EQ(score.movement[1].fracindent, 0.15);
  EXPECT_DOUBLE_EQ(score.movement[2].fracindent, 0.15);  // no "i": the previous movement's
  EXPECT_EQ(spacing.ibarcnt, 5);

  startSecondPass(text, true);
  readBlocks(2);
  EXPECT_TRUE(texout.work.empty());
  readBlocks(1);
  EXPECT_EQ(setup.nv, 1);
  EXPECT_EQ(setup.clefq, "t");
  EXPECT_EQ(setup.sepsymq, "&");
  EXPECT_EQ(cmds.clef[1], 0);
  const MovementRequest& m = cmds.movement;
  EXPECT_TRUE(m.pending);
  EXPECT_EQ(m.number, 2);
  EXPECT_DOUBLE_EQ(m.indent, 0.15);
  EXPECT_TRUE(m.continueBars);
  EXPECT_EQ(m.newNoinst, 1);
  EXPECT_EQ(m.newInst[1], 2);
  EXPECT_EQ(texout.work, (std::vector<std::string>{"\\newnoi{1}%", "\\nostartrule", "\\setstaffs11%", "\\setclef10%",
                                                   "\\setname1{Flute}%"}));
  readBlocks(1);
  EXPECT_EQ(cmds.movement.names, 0);
  EXPECT_EQ(cmds.movement.newNoinst, 0);
  texout.work.clear();
  readBlocks(1);
  EXPECT_EQ(setup.nv, 3);
  EXPECT_EQ(setup.sepsymq, "&|&");
  EXPECT_EQ(cmds.movement.number, 3);
  EXPECT_EQ(texout.work,
            (std::vector<std::string>{"\\newnoi{2}%", "\\startrule", "\\setstaffs11%", "\\setclef10%", "\\setstaffs22%",
                                      "\\setclef2{60}%", "\\setname1{Flute}%", "\\setname2{Piano}%"}));
}

// Page height and line width in points, inches and millimetres, rounded to
// whole points.
TEST(ScoreCommands, DimensionsInPointsInchesAndMillimetres) {
  firstPassBlocks(oneStaff + "w190m h10i c0 /\n");
  EXPECT_EQ(score.linewidth, 539.0);
  EXPECT_EQ(score.pageheight, 720.0);
  firstPassBlocks(oneStaff + "l500 h700.4p c0 /\n");
  EXPECT_EQ(score.linewidth, 500.0);
  EXPECT_EQ(score.pageheight, 700.0);
}

// The options of "A": layout values in the first pass; switches, and the
// lines written at once, in the final second pass.
TEST(ScoreCommands, GlobalOptions) {
  std::string text = "2 1 4 4 4 4 0 0 1 1 20 0\nPiano\ntt\n./\nAa1.5I1.2i.8sbdervS-0 Apl+s-h c0 /\nc0 /\nAp Av c0 /\nc0 /\n";
  firstPassBlocks(text);
  EXPECT_DOUBLE_EQ(score.barspace, 1.5);
  EXPECT_DOUBLE_EQ(score.sysgapMult, 1.2);
  EXPECT_DOUBLE_EQ(score.firstSysgapMult, 0.8);
  EXPECT_TRUE(score.postscript);

  startSecondPass(text, true);
  readBlocks(1);
  EXPECT_EQ(cmds.accfit, 1000000.0);
  EXPECT_EQ(cmds.accwidth, 1000000.0);
  EXPECT_TRUE(cmds.dotsMoved && cmds.eqMarks && cmds.postscriptSlurs && cmds.breakTies);
  EXPECT_FALSE(cmds.largeFormAllowed);
  EXPECT_FALSE(cmds.fullSize[1]);
  EXPECT_TRUE(cmds.fullSize[2]);
  EXPECT_EQ(texout.work, (std::vector<std::string>{"\\bigaccid%",
                                                   "\\global\\parskip 0pt plus 12\\Interligne minus 99\\Interligne%",
                                                   "\\relativeaccid%", "\\Nosluradjust\\Notieadjust\\nohalfties%",
                                                   "\\Sluradjust%", "\\nohalfties%"}));
  readBlocks(1);
  EXPECT_TRUE(cmds.largeFormAllowed);
  EXPECT_EQ(texout.work.size(), 6u);  // postscript slurs were on already
}

// Titles, header, text line and page numbers: the first pass counts them
// for the page, the second keeps their texts.
TEST(ScoreCommands, TitlesHeadersAndPageNumbers) {
  std::string text = oneStaff +
                      "Tt+4\nMy Title\nTc\nA. Composer\n"
                      "h-2\nA header\nl\nA text line\n"
                      "P3lc\"Running head\" c0 /\n";
  firstPassBlocks(text);
  EXPECT_EQ(score.titleFlags, 6);
  EXPECT_TRUE(score.pageHeader);

  startSecondPass(text, false);
  readBlocks(1);
  EXPECT_EQ(cmds.title, "My Title");
  EXPECT_EQ(cmds.titleShift, 4);
  EXPECT_EQ(cmds.composer, "A. Composer");
  EXPECT_TRUE(cmds.instrumentTitle.empty());
  EXPECT_TRUE(cmds.titlesPending);
  EXPECT_EQ(cmds.headerText, "A header");
  EXPECT_EQ(cmds.headerOffset, -2);
  EXPECT_EQ(cmds.textLine, "A text line");
  EXPECT_TRUE(cmds.pageNumbers);
  EXPECT_EQ(cmds.firstPageNumber, 3);
  EXPECT_EQ(cmds.pageSide, 'l');
  EXPECT_EQ(cmds.pageHeaderMode, 1);
  EXPECT_EQ(cmds.pageHeaderText, "Running head");
  EXPECT_EQ(notes.nn[1], 1);
}

// "W" sets the minimum-space factor of its bar; "B" and "F" are switches.
TEST(ScoreCommands, BarSpaceFactorAndSwitches) {
  std::string text = oneStaff + "c0 | W0.6 c0 B F /\n";
  firstPassBlocks(text);
  EXPECT_EQ(score.spacefac[1], -1.0);
  EXPECT_DOUBLE_EQ(score.spacefac[2], 0.6);
  startSecondPass(text, false);
  readBlocks(1);
  EXPECT_DOUBLE_EQ(cmds.spaceFactor[2], 0.6);
  EXPECT_TRUE(cmds.bassMidUp);
  EXPECT_FALSE(cmds.figuresRegistered);
  startSecondPass(text, false);
  EXPECT_FALSE(cmds.bassMidUp);
}

}  // namespace
