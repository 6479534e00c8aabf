// Messages and warnings of the note, rest and chord readers and of the
// voice and bar checks: text, line, column, bar and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "harness.h"

namespace {

using ErrorCase = InputErrorCase;

const std::string twoStaffSetup = "2 1 4 4 4 4 0 0 1 1 20 0\nPiano\ntt\n./\n";
std::string twoStaffScore(const std::string& body) { return twoStaffSetup + body; }
// The pickup is passed as text and goes unchanged into the seventh number of the setup, so a case
// can use a fraction such as "0.3". It is counted in quarter notes.
std::string pickupScore(const char* pickup, const std::string& body) {
  return std::string("1 1 4 4 4 4 ") + pickup + " 0 1 1 20 0\nPiano\nt\n./\n" + body;
}

void expectError(const ErrorCase& c) { expectInputError(c); }

// The body starts on line 5 of these scores.
TEST(NoteMessages, NoteAndRestSymbols) {
  // The column may be that of the character after the symbol, where something was still expected:
  // "c4S" is refused at 4, the blank after "S". For a number out of bounds it is the first digit,
  // not the sign: in "c4s+1-6" the "-" is at 6 and the error at 7.
  const ErrorCase cases[] = {
      {oneStaffScore("c4 d7 /\n"), 5, 5, 1, "You entered an invalid note-length value: 7", {}},
      {oneStaffScore("r45 /\n"), 5, 3, 1, "Only one digit allowed after rest symbol \"r\"!", {}},
      {oneStaffScore("c444 /\n"), 5, 4, 1, ">2 digits in note symbol!", {}},
      {oneStaffScore("c4d+1+ /\n"), 5, 7, 1, "Expected number after 2nd +/- (shift dot)!", {}},
      {oneStaffScore("c4A /\n"), 5, 4, 1, "\"o\",+\",\"-\",\"<\",\">\" are the only legal options here!", {}},
      {oneStaffScore("c4< /\n"), 5, 3, 1, "Expected \"f\", \"s\", \"n\" or \"A\" before \"<\" or \">\"!", {}},
      {oneStaffScore("c4s< /\n"), 5, 5, 1, "Expected number after </> (accidental shift)!", {}},
      {oneStaffScore("c4s>1 /\n"), 5, 5, 1, "Horizontal accidental shift must be >-5.35 and <1.0!", {}},
      {oneStaffScore("c4s+31 /\n"), 5, 5, 1, "Vertical accidental shift must be less than 31!", {}},
      {oneStaffScore("c4s+1+ /\n"), 5, 7, 1, "Expected 2nd number of accidental shift)!", {}},
      {oneStaffScore("c4s+1-6 /\n"), 5, 7, 1, "Horiz. accidental shift must be >-5.35 and <1.0!", {}},
      {oneStaffScore("c4S /\n"), 5, 4, 1, "There must be a number or colon here!", {}},
      {oneStaffScore("c4S5 /\n"), 5, 4, 1, "Stemlength shortening must be from .5 to 4!", {}},
      {oneStaffScore("c4S2: dS2: /\n"), 5, 10, 1, "Turned on sticky stemshrinks when already on!", {}},
      {oneStaffScore("c4S: /\n"), 5, 4, 1, "Turned off sticky stemshrinks without turning on!", {}},
      {oneStaffScore("c4p /\n"), 5, 3, 1, "The option \"p\" only works with \"r\" (rest)!", {}},
      {oneStaffScore("c4b /\n"), 5, 3, 1, "You entered \"b\"; I expected \"rb\"!", {}},
      {oneStaffScore("c4o /\n"), 5, 3, 1, "\"o\" option only legal for rest, not note!", {}},
      {oneStaffScore("c8. d /\n"), 5, 4, 1, "Expected note name or \"r\" here!", {}},
      {oneStaffScore("c8 .q /\n"), 5, 5, 1, "Expected note name or \"r\" here!", {}},
      {oneStaffScore("c0 | d4q /\n"), 5, 8, 2, "Illegal character!", {" ASCII code: 113"}},
      {oneStaffScore("c4 d4x0 e f /\n"), 5, 7, 1, "First char after \"x\" in xtuplet must be \"1\"-\"9\"!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(NoteMessages, MultibarRests) {
  const ErrorCase cases[] = {
      {oneStaffScore("r4 rm2 /\n"), 5, 5, 1, "Multibar rest must start at beginning of bar!", {}},
      {oneStaffScore("rm2 rm2 /\n"), 5, 6, 3, "Multibar rest only OK at one time per block!", {}},
      {oneStaffScore("rm /\n"), 5, 3, 1, "Expected an integer after \"rm\"!", {}},
      {oneStaffScore("rm2x /\n"), 5, 4, 1, "Illegal character after \"rm\"!", {}},
      {twoStaffScore("rm3 /\nrm4 /\n"), 6, 3, 1, "Must enter same multi-bar rest in every voice!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(NoteMessages, ChordNotes) {
  // A shift needs an accidental or a dot before it: "ze+1" is refused at the "+", while "zed+1+"
  // gets past its first number and fails only at column 10, where the second should start.
  const ErrorCase cases[] = {
      {oneStaffScore("zc0 /\n"), 5, 1, 1, "Chord note must follow a note in the same voice!", {}},
      {oneStaffScore("c4 zq /\n"), 5, 5, 1, "Expected chord note name here!", {}},
      {oneStaffScore("c4 zcA /\n"), 5, 6, 1, "Must have \"f,s,n\" before \"A\" in chord note!", {}},
      {oneStaffScore("c4 ze< /\n"), 5, 6, 1, "Must have \"f,s,n,A\" before \"<\" or \">\"!", {}},
      {oneStaffScore("c4 zes< /\n"), 5, 8, 1, "Expected a number to start here for accidental shift!", {}},
      {oneStaffScore("c4 ze+1 /\n"), 5, 6, 1, "Number after +/- must follow \"d,s,f,n,A\"!", {}},
      {oneStaffScore("c4 zed+.x /\n"), 5, 9, 1, "\".\" here must be followed by a digit!", {}},
      {oneStaffScore("c4 zed+1+ /\n"), 5, 10, 1, "Expected a number here!", {}},
      {oneStaffScore("c4 ze9 /\n"), 5, 6, 1, "Illegal character in chord note!", {}},
      // A chord on a rest, or beyond the levels the chord writer places, stopped it with an internal message.
      {oneStaffScore("r4 ze c44 d e /\n"), 5, 4, 1, "Chord note must follow a note, not a rest!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

// Capacities: 200 notes and rests per voice, 193 chord notes per block.
TEST(NoteMessages, CapacitiesOfABlock) {
  std::string body;
  for (int k = 0; k < 5; ++k) {
    for (int n = 0; n < 40; ++n) body += "c6 ";  // 64th notes: 200 of them fill three bars and 8 ticks
    body += "\n";
  }
  expectError({oneStaffScore(body + "c6 /\n"), 10, 1, 4, ">200 notes in line of music. Use smaller blocks!", {}});

  std::string chords;
  for (int bar = 0; bar < 13; ++bar) chords += "c04 ze zg zc zf zb zd zf zb zd zf zb zd zf zb zd\n";
  expectError({oneStaffScore(chords + "/\n"), 17, 44, 14, "Too many chord notes in one input block (limit is 193)!", {}});
}

TEST(VoiceMessages, BarsAndBlockEnds) {
  // Lengths are counted in 64ths, 64 to a bar of 4/4. "c2 d e" makes 96, which is no multiple of
  // 64, and the block is refused at its "/". In "c4 d e f2 g" the half note starts at 48 and would
  // end at 80, across the bar line. Bars are counted on from block to block, so the last case
  // fails in bar 4: one bar in each of the first two blocks, then the second bar of the third.
  const ErrorCase cases[] = {
      {oneStaffScore("c4 d e f2 g /\n"), 5, 8, 1, "This note spans a bar line!", {}},
      {oneStaffScore("c0 | c9 /\n"), 5, 6, 2, "This note spans a bar line!", {}},  // two whole bars in one note
      {oneStaffScore("c2 d e /\n"), 5, 8, 2, "Block duration not divisible by lenbar!", {" lenbar is 64"}},
      {oneStaffScore("c4 d | e f /\n"), 5, 6, 1, "Bar line marker out of place!", {}},
      {oneStaffScore("c0 c c c c c c c c c c c c c c c /\n"), 5, 32, 16,
       "Cannot have more than 15 bars in an input block!", {}},
      {oneStaffScore("c0 d0 //\ne0 /\n"), 6, 4, 2, "Block duration not equal to voice 1!",
       {" # of bars in voice 1, current voice: 2 1"}},
      {twoStaffScore("c0 /\nc0 //\nc0 //\nc0 /\n"), 7, 4, 2, "A staff cannot have more than two voices!", {}},
      {twoStaffScore("c0 | d0 /\n"), 5, 9, 1, "Input ended inside a block: every staff must end with \"/\"!", {}},
      {oneStaffScore("c0 /\nc4 d e f /\nc0 | d4 e d f2 /\n"), 7, 13, 4, "This note spans a bar line!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(VoiceMessages, PickupBar) {
  // The pickup is bar 0 and the first full bar is bar 1. A pickup of 0.3 quarters is 4.8 ticks of
  // a 64th: "c1" reaches 4 and "c6" then 5, so the two never meet, and the error is at "c6". In
  // the last case the first block holds bars 0 and 1, which makes the failing bar of the second
  // block number 3.
  const ErrorCase cases[] = {
      {pickupScore("1", "c2 d0 /\n"), 5, 1, 0, "Pickup bar length disagrees with mtrnum0!", {}},
      {pickupScore("1", "c4d d0 /\n"), 5, 1, 0, "This note spans a bar line!", {}},
      {pickupScore("0.3", "c1 c6 d0 /\n"), 5, 4, 0, "Pickup bar length disagrees with mtrnum0!", {}},
      // Each voice of the first block starts with its own pickup bar.
      {pickupScore("1", "c4 | d0 //\nc0 /\n"), 6, 1, 0, "Pickup bar length disagrees with mtrnum0!", {}},
      {pickupScore("1", "c4 | d0 /\nc0 | d4 e d f2 /\n"), 6, 13, 3, "This note spans a bar line!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(VoiceMessages, TwelveLinesOfMusicAtMost) {
  // Twelve staves are just allowed, and the second voice of the first staff makes the 13th line.
  // The body ends there, so the message can come only if the staves not yet read are counted too.
  std::string score = "12 1 4 4 4 4 0 0 1 1 20 0\nPiano\ntttttttttttt\n./\nc0 //\nc0 /\n";
  ZubRun r = runJob(score);
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_TRUE(hasLine(lines(r.console), " Cannot have more than 12 lines of music at once")) << r.console;
}

TEST(NoteMessages, WarningsLetTheRunGoOn) {
  struct WarningCase {
    std::string score;
    std::vector<std::string> lines;
  };
  // The first line of each case is searched for in the console output, and the others must follow
  // it directly, in order. The sticky stemshrink case never turns off what "S2:" turned on before
  // its block ends.
  const WarningCase cases[] = {
      {oneStaffScore("r2b3 r2 /\n"), {" You entered \"r\" & \"b\" with two numbers!"}},
      {oneStaffScore("c45+ d e f /\n"),
       {" *********WARNING*********", " Before version 1.2, +/- was ignored if octave was",
        " explicitly specified.  May need to edit old editions"}},
      {oneStaffScore("c4S2: d e f /\n"), {" WARNING: Block ended with sticky stemshrink still on!"}},
  };
  for (const WarningCase& c : cases) {
    ZubRun r = runJob(c.score);
    EXPECT_EQ(r.status, 0) << r.console;
    auto out = lines(r.console);
    auto at = std::find(out.begin(), out.end(), c.lines[0]);
    // A missing warning ends the test here, before the lines after it are read through the
    // iterator.
    ASSERT_NE(at, out.end()) << r.console;
    for (std::size_t k = 1; k < c.lines.size(); ++k) EXPECT_EQ(at[static_cast<std::ptrdiff_t>(k)], c.lines[k]);
    // Two passes read the score, so a warning given in both would be counted twice.
    EXPECT_EQ(std::count(out.begin(), out.end(), c.lines[0]), 1) << "warned once, in the first pass";
    EXPECT_EQ(r.errfile, "     0\n");
  }
}

// Both passes read a score of notes, rests, chords, pairs, second voices,
// a pickup and a multibar rest to its end, and write its TeX file.
TEST(ScoreReading, AScoreOfNotesRestsChordsAndVoicesReadsToTheEnd) {
  // Each of the three voices of the first block starts with its own pickup quarter and goes on for
  // two bars, as voices of different length would be refused. For the same reason "rm2" stands in
  // both staves. The lower staff has two voices in the first block, one in the second and two
  // again in the last, so the number of lines of music changes within the piece.
  ZubRun r = runJob(
      "2 1 4 4 4 4 1 0 1 1 20 0\nPiano\nbt\n./\n"
      "c43 | c2 zg e | f4 zas g8.a b4 c /\n"
      "r4 | e4 zg c8,d e1 f4 g | f1 g a b c4 d2 //\n"
      "g44 | g2d zb r4 | rp /\n"
      "rm2 /\nrm2 /\n"
      "% the last block\n"
      "r0 /\nc05 zg //\nr0 /\n");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.errfile, "     0\n");
  EXPECT_TRUE(hasLine(lines(r.console), " Done with first pass")) << r.console;
  // The line about the first pass says nothing of the second, so the TeX file is checked as well.
  EXPECT_EQ(r.files.count("job.tex"), 1u) << r.console;
}

// The example scores made of these symbols only.
TEST(ScoreReading, ExamplesOfNotesChordsAndVoicesReadToTheEnd) {
  for (const char* name : {"1-lightly-row", "1-when-the-saints", "2-yankee-doodle", "2-star-spangled-banner"}) {
    std::string text = exampleScore(name);
    // An example whose text comes back empty stops the test with its name, instead of being run as
    // an empty score.
    ASSERT_FALSE(text.empty()) << name;
    ZubRun r = runJob(text);
    EXPECT_EQ(r.status, 0) << name << "\n" << r.console;
    EXPECT_EQ(r.errfile, "     0\n") << name;
    EXPECT_TRUE(hasLine(lines(r.console), " Done with first pass")) << name;
  }
}

}  // namespace
