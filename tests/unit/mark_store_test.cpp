// What the second pass stores of the mark symbols: the packed words of the
// notes and the side lists (trills, slur records, dynamics, forced beams,
// xtuplet durations, grace groups, ornament shifts, caesuras, figures,
// user shifts).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "blockstate.h"
#include "dynamics.h"
#include "figures.h"
#include "scorecommands.h"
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
#include "slurtables.h"
#include "texout.h"

using base::getbits;
using base::testbit;

namespace {

const char* oneStaff = "1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n./\n";

// Loads a score, reads its setup as the second pass does, and reads its
// first block; postscript slurs on when asked.
void readOne(const std::string& body, bool postscript = false) {
  startSecondPass(oneStaff + body, false);
  slurs.ordinarySlurs = !postscript;
  ASSERT_EQ(input::readBlock(), input::BlockResult::Block) << body;
}

std::uint32_t word(const VoiceNotes<std::uint32_t>& table, int ivx, int ip) {
  return table[static_cast<std::size_t>(ivx)][static_cast<std::size_t>(ip)];
}

std::vector<int> durations(int ivx) {
  std::vector<int> out;
  for (int ip = 1; ip <= notes.nn[static_cast<std::size_t>(ivx)]; ++ip)
    out.push_back(notes.notedur[static_cast<std::size_t>(ivx)][static_cast<std::size_t>(ip)]);
  return out;
}

TEST(MarkStore, RepeatedTrillIsCarriedByEveryNoteUpToTheEnd) {
  readOne("c44 oT2.5: d e o: f | g0 /");
  for (int ip = 1; ip <= 3; ++ip) {
    EXPECT_TRUE(testbit(word(notes.ornw, 1, ip), ornw::trill)) << ip;
    EXPECT_TRUE(testbit(word(notes.ornw, 1, ip), ornw::marked)) << ip;
  }
  EXPECT_FALSE(testbit(word(notes.ornw, 1, 4), ornw::trill));
  EXPECT_FALSE(testbit(word(notes.ornw, 1, 5), ornw::trill));
  ASSERT_EQ(notes.ntrill, 3);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(notes.trillIvx[static_cast<std::size_t>(k)], 1);
    EXPECT_EQ(notes.trillIp[static_cast<std::size_t>(k)], k);
    EXPECT_DOUBLE_EQ(notes.trillLength[static_cast<std::size_t>(k)], 2.5) << k;  // copied from the first
  }
  EXPECT_FALSE(blk.ornamentsRepeated);

  // "Tt" is the other trill form; a trill without a number has length 0.
  readOne("c44 oTt d oT e f | g0 /");
  EXPECT_TRUE(testbit(word(notes.ornw, 1, 1), ornw::trillVariant));
  EXPECT_FALSE(testbit(word(notes.ornw, 1, 1), ornw::trill));
  EXPECT_TRUE(testbit(word(notes.ornw, 1, 2), ornw::trill));
  EXPECT_DOUBLE_EQ(notes.trillLength[2], 0.0);
}

TEST(MarkStore, OrnamentBitsShiftsCaesurasAndArpeggios) {
  readOne("c44 o. o_ o> o^ d ofd-3 oes? e zg oe? ou+2 ? f oc+2-1.5 ob | g0 og-4 ? /");
  auto orn = [](int ip) { return word(notes.ornw, 1, ip); };
  for (char letter : {'.', '_', '>', '^'}) EXPECT_TRUE(testbit(orn(1), ornw::kind(ornw::ornamentKind(letter)))) << letter;
  EXPECT_TRUE(testbit(orn(2), ornw::fermataBelow));   // fermata below replaces the fermata bit
  EXPECT_FALSE(testbit(orn(2), ornw::fermata));
  EXPECT_TRUE(testbit(orn(2), ornw::editorialSharp));   // editorial sharp, cautionary
  EXPECT_TRUE(testbit(orn(2), ornw::editorialCautionary));
  EXPECT_TRUE(testbit(orn(2), ornw::ornamentShifted));   // shifted ornament
  // After a chord note the ornaments go to the chord note's word.
  EXPECT_EQ(getbits(notes.crdorn[1], ornw::ornaments), base::maskOf(ornw::editorialCautionary) | base::maskOf(ornw::kind(ornw::ornamentKind('u'))));
  EXPECT_EQ(getbits(orn(3), ornw::ornaments), 0);
  EXPECT_TRUE(testbit(orn(3), ornw::marked));
  EXPECT_TRUE(testbit(notes.crdat[1], crdat::arpeggio));  // "?" after the chord note
  EXPECT_FALSE(testbit(orn(3), ornw::arpeggio));
  EXPECT_TRUE(testbit(orn(5), ornw::arpeggio));          // "?" after the note
  EXPECT_TRUE(testbit(orn(5), ornw::segno));           // segno

  // Shifts: fermata below -3 on note 2; "u" +2 on the chord note g (level 33) of note 3; the
  // segno 4 levels below its usual height.
  ASSERT_EQ(notes.nornshift, 2);
  EXPECT_EQ(notes.segnoHeight, segnoDefaultHeight - 4);
  auto shift = [](int k) { return notes.ornshift[static_cast<std::size_t>(k)]; };
  EXPECT_EQ(getbits(shift(1), ornshift::note), 2);
  EXPECT_EQ(getbits(shift(1), ornshift::voice), 1);
  EXPECT_EQ(getbits(shift(1), ornshift::kind), 14);
  EXPECT_EQ(getbits(shift(1), ornshift::chordLevel), 0);
  EXPECT_EQ(getbits(shift(1), ornshift::shift), 29);
  EXPECT_EQ(getbits(shift(2), ornshift::note), 3);
  EXPECT_EQ(getbits(shift(2), ornshift::kind), 8);
  EXPECT_EQ(getbits(shift(2), ornshift::chordLevel), 33);
  EXPECT_EQ(getbits(shift(2), ornshift::shift), 34);

  // Caesura on note 4 with level +2 and shift -1.5; a bare breath mark on note 4 too.
  ASSERT_EQ(notes.ncaesura, 2);
  auto caesura = [](int k) { return notes.caesura[static_cast<std::size_t>(k)]; };
  EXPECT_EQ(getbits(caesura(1), caesura::key), 1 + 16 * 4);
  EXPECT_EQ(getbits(caesura(1), caesura::level), 34);
  EXPECT_EQ(getbits(caesura(1), caesura::shift), 113);
  EXPECT_FALSE(testbit(caesura(1), caesura::breath));
  EXPECT_EQ(getbits(caesura(2), caesura::level), 0);
  EXPECT_EQ(getbits(caesura(2), caesura::shift), 0);
  EXPECT_TRUE(testbit(caesura(2), caesura::breath));
  EXPECT_TRUE(testbit(orn(4), ornw::caesura));
}

TEST(MarkStore, SlurRecords) {
  readOne("c44 s1+3+1.5+10:24 d e s1 ( f | g2 ze t ) g t /");
  ASSERT_EQ(slurs.nslur, 6);
  auto tag = [](int k) { return slurs.slurtag[static_cast<std::size_t>(k)]; };
  auto pos = [](int k) { return slurs.slurpos[static_cast<std::size_t>(k)]; };
  auto shape = [](int k) { return slurs.slurshape[static_cast<std::size_t>(k)]; };

  // The slur with identifier 1 opens at c with its height, shift, midheight and curve.
  EXPECT_EQ(getbits(tag(1), slurtag::note), 1);
  EXPECT_TRUE(testbit(tag(1), slurtag::opens));
  EXPECT_EQ(getbits(tag(1), slurtag::voiceInStaff), 0);
  EXPECT_EQ(getbits(tag(1), slurtag::staff), 1);
  EXPECT_EQ(getbits(tag(1), slurtag::id), '1');
  EXPECT_FALSE(testbit(tag(1), slurtag::dirGiven));
  EXPECT_EQ(getbits(pos(1), slurpos::height), 3 + 32);
  EXPECT_EQ(getbits(pos(1), slurpos::shift), 15 + 64);
  EXPECT_EQ(getbits(pos(1), slurpos::level), 29);
  EXPECT_TRUE(testbit(shape(1), slurshape::shapeGiven));
  EXPECT_TRUE(testbit(shape(1), slurshape::curveGiven));
  EXPECT_EQ(getbits(shape(1), slurshape::midheight), 10 + 32);
  EXPECT_EQ(getbits(shape(1), slurshape::curve1), 2);
  EXPECT_EQ(getbits(shape(1), slurshape::curve2), 4);
  // Its second mark closes it at e, with no adjustments.
  EXPECT_EQ(getbits(tag(2), slurtag::note), 3);
  EXPECT_FALSE(testbit(tag(2), slurtag::opens));
  EXPECT_EQ(getbits(pos(2), slurpos::height), 32);
  EXPECT_EQ(getbits(pos(2), slurpos::shift), 64);
  EXPECT_EQ(shape(2), 0u);
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 1), slurw::slurMark));
  EXPECT_FALSE(testbit(word(notes.slurw, 1, 2), slurw::slurMark));
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 3), slurw::slurMark));

  // "(" opens at the next note, f, and takes its level when f is read.
  EXPECT_EQ(getbits(tag(3), slurtag::note), 4);
  EXPECT_EQ(getbits(tag(3), slurtag::id), 32);
  EXPECT_TRUE(testbit(tag(3), slurtag::opens));
  EXPECT_FALSE(testbit(tag(3), slurtag::waitsForLevel));
  EXPECT_EQ(getbits(pos(3), slurpos::level), 32);
  EXPECT_EQ(slurs.npending, 0);
  // A tie from the chord note e of g: chord flag and the chord note's level.
  EXPECT_EQ(getbits(tag(4), slurtag::id), 1);
  EXPECT_TRUE(testbit(tag(4), slurtag::opens));
  EXPECT_TRUE(testbit(pos(4), slurpos::chordNote));
  EXPECT_EQ(getbits(pos(4), slurpos::level), 31);
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 5), slurw::tie));
  // ")" closes the "(" slur; the second tie closes the first.
  EXPECT_EQ(getbits(tag(5), slurtag::id), 32);
  EXPECT_FALSE(testbit(tag(5), slurtag::opens));
  EXPECT_EQ(getbits(tag(6), slurtag::note), 6);
  EXPECT_FALSE(testbit(tag(6), slurtag::opens));

  // Options: direction, "t", dotted, shape letters; postscript toggles and a tie identifier.
  readOne("c44 sud d std e sbh f sHH | g4 tA sp+t g tA g g /", true);
  EXPECT_TRUE(testbit(slurs.slurtag[1], slurtag::dirGiven));
  EXPECT_FALSE(testbit(slurs.slurtag[1], slurtag::up));  // "u" then "d": the last one counts
  EXPECT_FALSE(testbit(slurs.slurtag[2], slurtag::opens));  // the second mark of a slur closes it
  EXPECT_TRUE(testbit(slurs.slurpos[2], slurpos::optionT));
  EXPECT_TRUE(testbit(slurs.slurpos[3], slurpos::dotted));
  EXPECT_EQ(getbits(slurs.slurshape[3], slurshape::midheight), 5 + 32);
  EXPECT_EQ(getbits(slurs.slurtag[4], slurtag::id), 'H');  // a capital right after "s" is an identifier
  EXPECT_EQ(getbits(slurs.slurshape[4], slurshape::midheight), 6 + 32);
  EXPECT_EQ(getbits(slurs.slurtag[5], slurtag::id), 'A');
  EXPECT_TRUE(testbit(slurs.slurpos[5], slurpos::optionT));  // a tie with an identifier keeps its tie bit
  EXPECT_EQ(getbits(slurs.slurpos[6], slurpos::toggles), 4);  // "+t"
  EXPECT_FALSE(testbit(slurs.slurtag[7], slurtag::opens));
}

// The error report goes to standard output; the death test reads stderr.
#define EXPECT_STOPS(statement, message) \
  EXPECT_EXIT((dup2(2, 1), statement), testing::ExitedWithCode(1), message)

// Options that only postscript slurs have: the toggles and a tie's
// identifier and numbers are taken, a malformed toggle is refused.
TEST(MarkStore, PostscriptSlurOptions) {
  readOne("c44 tA+2+1 d tA e sp-s f | g0 /", true);
  EXPECT_EQ(getbits(slurs.slurtag[1], slurtag::id), 'A');
  EXPECT_EQ(getbits(slurs.slurpos[1], slurpos::height), 2 + 32);
  EXPECT_EQ(getbits(slurs.slurpos[1], slurpos::shift), 10 + 64);
  EXPECT_EQ(getbits(slurs.slurpos[3], slurpos::toggles), 2);  // "-s"
  EXPECT_STOPS(readOne("c44 spxs d e f | g0 /", true), "Expected \"\\+\" or \"-\" here!");
  EXPECT_STOPS(readOne("c44 sp+x d e f | g0 /", true), "Expected \"s\" or \"t\" here!");
}

TEST(MarkStore, DynamicsAndHairpinCodes) {
  readOne("c44 Dmf+5-2.5 d Dp e D\"dolce\"+2 f Dffff | g0 /");
  ASSERT_EQ(dyns.ndyn, 4);
  std::uint32_t w = dyns.dynw[1];
  EXPECT_EQ(getbits(w, 4, 0), 1);
  EXPECT_EQ(getbits(w, 8, 4), 1);
  EXPECT_EQ(getbits(w, 4, 12), 6);
  EXPECT_TRUE(testbit(w, 16));
  EXPECT_EQ(getbits(w, 7, 17), 5 + 64);
  EXPECT_TRUE(testbit(dyns.dynw2[1], 0));
  EXPECT_EQ(getbits(dyns.dynw2[1], 9, 1), -25 + 256);
  EXPECT_TRUE(testbit(word(notes.restw, 1, 1), restw::dynamic));
  EXPECT_TRUE(testbit(word(notes.ornw, 1, 1), ornw::marked));
  EXPECT_EQ(getbits(dyns.dynw[2], 4, 12), 4);
  EXPECT_FALSE(testbit(dyns.dynw[2], 16));
  EXPECT_FALSE(testbit(dyns.dynw2[2], 0));
  EXPECT_EQ(getbits(dyns.dynw[3], 4, 12), 0);
  EXPECT_EQ(getbits(dyns.dynw[3], 7, 17), 2 + 64);
  ASSERT_EQ(dyns.ntext, 1);
  EXPECT_EQ(dyns.textKey[1], 3 * 16 + 1);
  EXPECT_EQ(dyns.text[1], "dolce" + std::string(19, ' '));
  EXPECT_EQ(getbits(dyns.dynw[4], 4, 12), 12);

  struct HairpinCase {
    bool postscript;
    std::vector<int> codes;
  };
  for (const HairpinCase& c : {HairpinCase{false, {13, 14, 13, 15}}, HairpinCase{true, {13, 15, 14, 15}}}) {
    readOne("c44 D< d D< e D> f | g0 D> /", c.postscript);
    ASSERT_EQ(dyns.ndyn, 4);
    std::vector<int> codes;
    for (int k = 1; k <= 4; ++k) codes.push_back(getbits(dyns.dynw[static_cast<std::size_t>(k)], 4, 12));
    EXPECT_EQ(codes, c.codes) << (c.postscript ? "postscript" : "ordinary");
    EXPECT_FALSE(dyns.crescOpen[1]);
    EXPECT_FALSE(dyns.decrescOpen[1]);
  }
}

// A member of an xtuplet lasts 0 ticks and completes no bar: the group's
// time comes with its last note.
TEST(MarkStore, XtupletDurationsAndBars) {
  readOne("c4x3 d e f2d | g4 a8x3 b c b4x3D a e8 a4 /");
  EXPECT_EQ(durations(1), (std::vector<int>{0, 0, 16, 48, 16, 0, 0, 8, 0, 16, 8, 16}));
  EXPECT_EQ(notes.barend[1][1], 4);
  EXPECT_EQ(notes.barend[1][2], 12);
  EXPECT_EQ(blk.barsInBlock, 2);
  EXPECT_TRUE(testbit(word(notes.restw, 1, 1), restw::xtupletStart));
  EXPECT_FALSE(testbit(word(notes.restw, 1, 2), restw::xtupletStart));
  EXPECT_TRUE(testbit(word(notes.restw, 1, 6), restw::xtupletStart));
  EXPECT_TRUE(testbit(word(notes.accw, 1, 9), accw::xtupletDouble));  // "D" counts twice: the group ends at its second note

  // Members right after a bar line, and a block that starts with one.
  // A member's digit is its octave: f takes the running digit 8.
  readOne("c8x3 d4 e4 f c4 d2 | r4x3 d3 e4 f2d /");
  EXPECT_EQ(durations(1), (std::vector<int>{0, 0, 8, 8, 16, 32, 0, 0, 16, 48}));
  EXPECT_EQ(notes.barend[1][1], 6);
  EXPECT_EQ(notes.barend[1][2], 10);
  EXPECT_EQ(notes.nolev[1][8], 23);

  // Number options: flip, two shifts, an alternate number; "n" alone hides the number.
  readOne("c4x3n7f+2-1.2 d e f4x3n g a g2 /");
  std::uint32_t restw = word(notes.restw, 1, 1);
  EXPECT_TRUE(testbit(restw, restw::xtupletFlip));
  EXPECT_TRUE(testbit(restw, restw::xtupletShift1Given));
  EXPECT_EQ(getbits(restw, restw::xtupletShift1), 18);
  EXPECT_TRUE(testbit(restw, restw::xtupletShift2Given));
  EXPECT_EQ(getbits(restw, restw::xtupletShift2), 4);
  EXPECT_EQ(getbits(word(notes.accw, 1, 1), accw::xtupletAltNumber), 7);
  EXPECT_FALSE(testbit(word(notes.slurw, 1, 1), slurw::xtupletNoNumber));
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 4), slurw::xtupletNoNumber));
}

TEST(MarkStore, ForcedBeamList) {
  readOne("c44 [u d8 e ] f4 [m2+3-1+1 g8 a ][ b c ]-[ d e ] f2 /");
  ASSERT_EQ(notes.fbcount[1], 4);
  EXPECT_EQ(notes.fbdir[1][1], 'u');
  EXPECT_DOUBLE_EQ(notes.fbstart[1][1], 16.0);
  EXPECT_DOUBLE_EQ(notes.fbend[1][1], 32.0);
  for (int ip : {2, 3, 5, 6, 7, 8, 9, 10}) EXPECT_TRUE(testbit(word(notes.beamw, 1, ip), beamw::inForcedBeam)) << ip;
  for (int ip : {1, 4, 11}) EXPECT_FALSE(testbit(word(notes.beamw, 1, ip), beamw::inForcedBeam)) << ip;
  // The second beam: no direction, multiplicity 2, the three numbers on g.
  EXPECT_EQ(notes.fbdir[1][2], 'x');
  EXPECT_DOUBLE_EQ(notes.fbstart[1][2], 48.0);
  EXPECT_DOUBLE_EQ(notes.fbend[1][2], 64.0);
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 5), slurw::beamMultGiven));
  EXPECT_EQ(getbits(word(notes.slurw, 1, 5), slurw::beamMult), 2);
  EXPECT_EQ(getbits(word(notes.beamw, 1, 5), beamw::beamHeightAdjust), 33);
  EXPECT_EQ(getbits(word(notes.beamw, 1, 5), beamw::beamSlopeAdjust), 29);
  EXPECT_EQ(getbits(word(notes.slurw, 1, 5), slurw::beamExtraLines), 1);
  // "][" restarts at once, "]-[" breaks and restarts.
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 6), slurw::beamRestartNow));
  EXPECT_DOUBLE_EQ(notes.fbstart[1][3], 64.0);
  EXPECT_TRUE(testbit(word(notes.accw, 1, 8), accw::beamBreak));
  EXPECT_TRUE(testbit(word(notes.accw, 1, 9), accw::beamRestart));
  EXPECT_DOUBLE_EQ(notes.fbend[1][4], 96.0);

  // "[j" ... "]" off a bar line marks the next note; "]j" the last one.
  readOne("c8 [j d ] e [ f ]j g4 a /");
  EXPECT_TRUE(testbit(word(notes.restw, 1, 2), restw::beamJumpStart));
  EXPECT_TRUE(testbit(word(notes.restw, 1, 3), restw::afterJumpBeam));
  EXPECT_TRUE(testbit(word(notes.restw, 1, 4), restw::beamContinues));
  EXPECT_FALSE(testbit(word(notes.restw, 1, 5), restw::afterJumpBeam));
}

TEST(MarkStore, GraceGroupTables) {
  readOne("c44 G2m2slxd e+ d GAsc f GWsf3ss g | c0 /");
  ASSERT_EQ(notes.ngrace, 3);
  // A group of two before d: its voice, note, count, first note, multiplicity, stems, slur, "x".
  EXPECT_EQ(notes.grv[1], 1);
  EXPECT_EQ(notes.grp[1], 2);
  EXPECT_EQ(notes.grn[1], 2);
  EXPECT_EQ(notes.grfirst[1], 1);
  EXPECT_EQ(notes.grmult[1], 2);
  EXPECT_FALSE(notes.grup[1]);
  EXPECT_TRUE(notes.grslur[1]);
  EXPECT_TRUE(notes.grx[1]);
  EXPECT_EQ(notes.grlev[1], 30);   // d nearest to c (29)
  EXPECT_EQ(notes.grlev[2], 38);   // e an octave above the e nearest to d
  EXPECT_EQ(notes.nolev[1][2], 37);  // the main note goes on from the grace notes
  EXPECT_TRUE(testbit(word(notes.slurw, 1, 2), slurw::grace));
  // "A" after d, slurred: one grace note, defaults.
  EXPECT_EQ(notes.grp[2], 2);
  EXPECT_EQ(notes.grn[2], 1);
  EXPECT_EQ(notes.grfirst[2], 3);
  EXPECT_EQ(notes.grmult[2], 1);
  EXPECT_TRUE(notes.grup[2]);
  EXPECT_TRUE(testbit(word(notes.beamw, 1, 2), beamw::graceAfter));
  EXPECT_TRUE(testbit(word(notes.ornw, 1, 2), ornw::graceSlurred));
  // "W" after f: a sharp grace f in octave 3, then a double sharp.
  EXPECT_EQ(notes.grp[3], 3);
  EXPECT_EQ(notes.grlev[4], 25);
  EXPECT_EQ(notes.gracc[4], 6);
  EXPECT_TRUE(testbit(word(notes.beamw, 1, 3), beamw::graceAfterW));
  EXPECT_FALSE(testbit(word(notes.beamw, 1, 3), beamw::graceAfter));
}

TEST(MarkStore, FiguresOfVoiceOne) {
  readOne("c44 6 d x24#6 e 6_4 f | g0 7 //\nc0 6 | c0 /");
  ASSERT_EQ(figs.nfigs, 4);
  EXPECT_EQ(figs.figtime[1], 0);
  EXPECT_EQ(figs.figtext[1], "6         ");
  EXPECT_EQ(figs.figtime[2], 16 + 2 * 16);  // two quarters after d began
  EXPECT_EQ(figs.figoff[2], 32);
  EXPECT_EQ(figs.figtext[2], "#6        ");
  EXPECT_EQ(figs.figtext[3], "6_4       ");
  EXPECT_EQ(figs.figtime[4], 64);
  EXPECT_TRUE(figs.hasFig[1]);
  EXPECT_FALSE(figs.hasFig[2]);
  EXPECT_TRUE(figs.hasFig[3]);
  EXPECT_TRUE(figs.hasFig[5]);
  EXPECT_EQ(figs.figbass, 1);
}

TEST(MarkStore, UserShifts) {
  readOne("c84 X2 d XS1.5p e X:-1 f f4 f8 X: g X3 | g0 X1p /");
  // A single shift before d, in note-head widths (6 points at size 20).
  ASSERT_EQ(notes.nsingle[1], 3);
  EXPECT_DOUBLE_EQ(notes.singleShift[1][1], 12.0);
  EXPECT_DOUBLE_EQ(notes.singleTime[1][1], 8.0);
  EXPECT_TRUE(testbit(word(notes.ornw, 1, 2), ornw::shiftBefore));
  // One before the bar line and one before the voice's end: after the note.
  EXPECT_TRUE(testbit(word(notes.restw, 1, 7), restw::shiftAfter));
  EXPECT_FALSE(testbit(word(notes.ornw, 1, 8), ornw::shiftBefore));
  EXPECT_DOUBLE_EQ(notes.singleShift[1][2], 18.0);
  EXPECT_DOUBLE_EQ(notes.singleTime[1][2], 64.0);
  EXPECT_TRUE(testbit(word(notes.restw, 1, 8), restw::shiftAfter));
  EXPECT_DOUBLE_EQ(notes.singleShift[1][3], 1.0);
  EXPECT_DOUBLE_EQ(notes.singleTime[1][3], 128.0);
  // "S" shifts e alone.  The group shift runs from f and starts again at
  // each change of note value; it ends at the last eighth.
  EXPECT_TRUE(testbit(word(notes.restw, 1, 3), restw::userShiftS));
  EXPECT_FALSE(testbit(word(notes.restw, 1, 3), restw::groupShiftStart));
  for (int ip = 4; ip <= 6; ++ip) {
    EXPECT_TRUE(testbit(word(notes.restw, 1, ip), restw::groupShiftStart)) << ip;
    EXPECT_TRUE(testbit(word(notes.restw, 1, ip), restw::groupShiftEnd)) << ip;
  }
  EXPECT_FALSE(testbit(word(notes.restw, 1, 7), restw::groupShiftStart));
  ASSERT_EQ(notes.nushift[1], 4);
  EXPECT_DOUBLE_EQ(notes.ushift[1][1], 1.5);
  for (int k = 2; k <= 4; ++k) EXPECT_DOUBLE_EQ(notes.ushift[1][static_cast<std::size_t>(k)], -6.0) << k;
  EXPECT_FALSE(blk.groupShiftOn);
}

}  // namespace
