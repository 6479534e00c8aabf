// The "I" symbol: every refusal with its line, column and bar, and the
// values it accepts at the edges of their ranges.
#include <gtest/gtest.h>

#include "harness.h"

// Two instruments of one staff each, so that lists need their ":".
static std::string twoInstrumentScore(const std::string& body) {
  return "2 2 4 4 4 4 0 0 1 1 20 0\nLow\nHigh\ntt\n./\n" + body;
}

TEST(MidiMessages, RefusalsOfTheISymbol) {
  // Each case gives the score, then the line, column and bar expected, the message, and any
  // further lines of text. The column is that of the character refused, counted from 1: in
  // "IT+12:-6" the sign of the second number is at 7 and its digit at 8. Range and multiple are
  // separate rules for a transposition: +7 is in range but not a multiple of 12, while -132 is a
  // multiple but its size exceeds 120.
  const InputErrorCase cases[] = {
      {oneStaffScore("c4 It90 c c c /\n"), 5, 4, 1, "MIDI stuff only allowed at start of block!", {}},
      {twoInstrumentScore("c0 /\nIt90 c0 /\n"), 7, 1, 1, "MIDI stuff only allowed at start of block!", {}},
      {oneStaffScore("It c0 /\n"), 5, 3, 1, "Found \" \" instead of number", {}},
      {oneStaffScore("It3 c0 /\n"), 5, 3, 1, "Number out of range!", {" Allowed range: 4 to 60000000"}},
      {oneStaffScore("It60000001 c0 /\n"), 5, 3, 1, "Number out of range!", {" Allowed range: 4 to 60000000"}},
      {oneStaffScore("IMR1t90 c0 /\n"), 5, 5, 1, "Cannot change MIDI tempo while recording a MidiMacro!", {}},
      {oneStaffScore("Ipx c0 /\n"), 5, 3, 1, "Expected a number here for the pause!", {}},
      {oneStaffScore("Ip10001 c0 /\n"), 5, 3, 1, "Number out of range!", {" Allowed range: 0 to 10000"}},
      {oneStaffScore("Ii- c0 /\n"), 5, 3, 1, "Expected a midi instrument number here!", {}},
      {oneStaffScore("Ii129 c0 /\n"), 5, 3, 1, "Midi instrument number must be in range 1-128!", {}},
      {oneStaffScore("Ii0 c0 /\n"), 5, 3, 1, "Midi instrument number must be in range 1-128!", {}},
      {oneStaffScore("Iixx c0 /\n"), 5, 3, 1, "Unrecognized 2-letter midi instrument name!", {}},
      {twoInstrumentScore("Ii41: c0 /\nc0 /\n"), 6, 6, 1, "Expected a midi instrument number here!", {}},
      {oneStaffScore("Ivx c0 /\n"), 5, 3, 1, "Expected a midi velocity number here!", {}},
      {oneStaffScore("Iv129 c0 /\n"), 5, 3, 1, "Midi velocity must be in range 1-128!", {}},
      {twoInstrumentScore("Iv64 c0 /\nc0 /\n"), 6, 5, 1, "Expected a midi velocity number here!", {}},
      {oneStaffScore("Ibx c0 /\n"), 5, 3, 1, "Expected a balance number here!", {}},
      {oneStaffScore("Ib0 c0 /\n"), 5, 3, 1, "Midi balance must be in range 1-128!", {}},
      {oneStaffScore("IT12 c0 /\n"), 5, 3, 1, "Expected \"+\" or \"-\" for midi transposition here!", {}},
      {oneStaffScore("IT+x c0 /\n"), 5, 4, 1, "Expected a number here!", {}},
      {oneStaffScore("IT+7 c0 /\n"), 5, 4, 1, "Midi transposition limited to multiples of 12!", {}},
      {twoInstrumentScore("IT+12:-6 c0 /\nc0 /\n"), 6, 8, 1, "Midi transposition limited to multiples of 12!", {}},
      {oneStaffScore("IT-132 c0 /\n"), 5, 4, 1, "Number out of range!", {" Allowed range: 0 to 120"}},
      {oneStaffScore("Igx c0 /\n"), 5, 3, 1, "Expected an integer here for the midi gap!", {}},
      {oneStaffScore("It90g9999999 c0 /\n"), 5, 6, 1, "Number out of range!", {" Allowed range: 0 to 99999"}},
      {oneStaffScore("IMR1MR2 c0 /\n"), 5, 6, 1, "You tried to record a MidiMacro while already recording!", {}},
      {oneStaffScore("IMRx c0 /\n"), 5, 4, 1, "Expected MidiMacro ID number here!", {}},
      {oneStaffScore("IMR0 c0 /\n"), 5, 4, 1, "Expected MidiMacro ID number here!", {}},
      {oneStaffScore("IMR21 c0 /\n"), 5, 4, 1, "MidiMacro ID cannot exceed 20!", {}},
      {oneStaffScore("IM c0 /\n"), 5, 2, 1, "You tried to end a MidiMacro before starting one!", {}},
      {oneStaffScore("IMPx c0 /\n"), 5, 4, 1, "Expected MidiMacro ID number here!", {}},
      {oneStaffScore("IMR1 c0 /\nIMP1 c0 /\n"), 6, 4, 2, "You tried to play a MidiMacro before ending recording!", {}},
      {oneStaffScore("IMP1 c0 /\n"), 5, 4, 1, "Cannot play a MIDI macro before recording it!", {}},
      {oneStaffScore("IMR1 c0 /\nIM c0 /\nIMP2 c0 /\n"), 7, 4, 3, "Cannot play a MIDI macro before recording it!", {}},
      {oneStaffScore("IM5 c0 /\n"), 5, 3, 1, "Illegal character in MidiMacro sub-command!", {}},
      {oneStaffScore("Ix c0 /\n"), 5, 2, 1, "Illegal character in MIDI input data!", {}},
      {oneStaffScore("It90,g5 c0 /\n"), 5, 5, 1, "Illegal character in MIDI input data!", {}},
  };
  for (const InputErrorCase& c : cases) expectInputError(c);
}

// Every sub-command kept for the block counts against the block's table;
// every replay against the piece's.
TEST(MidiMessages, CapacitiesStopWithTheirLimit) {
  std::string fifty = "I";
  for (int i = 0; i < 50; ++i) fifty += "g1";
  expectInputError({oneStaffScore(fifty + "\n" + fifty + "\nIg1 c0 /\n"), 7, 2, 1,
                    "Too many MIDI sub-commands in one input block (limit is 100)!", {}});
  // The macro is recorded in bar 1 and its recording ended in bar 2, because a replay is refused
  // while recording goes on or before there is a recording.
  std::string plays = "IMR1 c0 /\nIM c0 /\n";
  for (int i = 0; i < 201; ++i) plays += "IMP1 c0 /\n";
  expectInputError({oneStaffScore(plays), 207, 4, 203, "Too many MidiMacros played in one piece (limit is 200)!", {}});
}

// Eight staves whose second voices, in two blocks, make sixteen lines of
// music: one more than the MIDI channels that are not percussion.
TEST(MidiMessages, MoreLinesOfMusicThanChannelsStop) {
  std::string score = "8 1 4 4 4 4 0 0 1 1 20 0\nAll\ntttttttt\n./\nIt90 ";
  // Staves 1 to 4 have a second voice in this block and staves 5 to 8 in the next. That makes 12
  // lines of music in each block, as many as may sound at once, but 8 + 4 + 4 = 16 different ones
  // over the piece. Giving all eight staves two voices in one block would meet the limit of 12
  // instead.
  for (int iv = 1; iv <= 8; ++iv) score += iv <= 4 ? "c0 //\nc0 /\n" : "c0 /\n";
  for (int iv = 1; iv <= 8; ++iv) score += iv >= 5 ? "c0 //\nc0 /\n" : "c0 /\n";
  ZubRun r = runJob(score);
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_TRUE(hasLine(lines(r.console), " Too many lines of music for one MIDI file (limit is 15)!")) << r.console;
  // The refusal must also leave no MIDI file behind.
  EXPECT_EQ(r.files.count("job.mid"), 0u);
}

// Values at the edges of their ranges, names glued together and numbers
// separated by ":", a recording ended by the next sub-command.
TEST(MidiMessages, AcceptedForms) {
  // The values are the two ends of each range, such as tempos 4 and 60000000. In "IMR1g5Mt90" the
  // bare "M" ends the recording, so the tempo that follows is accepted, though "IMR1t90" is
  // refused. The score of three instruments gives one value for each, either as glued names
  // ("vlvavc") or as numbers with ":" between them.
  const std::string accepted[] = {
      oneStaffScore("Ii128v128b128 c0 /\n"),
      oneStaffScore("Ii1v1b1 c0 /\n"),
      oneStaffScore("It4 c0 /\nIt60000000 c0 /\n"),
      "3 3 4 4 4 4 0 0 1 1 20 0\nA\nB\nC\nttt\n./\nIivlvavc Ii41:42:43 IT+12:-12:+0 c0 /\nc0 /\nc0 /\n",
      oneStaffScore("IMR1g5Mt90 c0 /\nIMP1 c0 /\n"),
      oneStaffScore("IMR20 c0 /\nIM c0 /\nIMP20MP20 c0 /\n"),
      oneStaffScore("Ip.5p2 c0 /\n"),
  };
  for (const std::string& score : accepted) {
    ZubRun r = runJob(score);
    EXPECT_EQ(r.status, 0) << score << "\n" << r.console;
    // The exit status alone would not show that the MIDI file was written.
    EXPECT_EQ(r.files.count("job.mid"), 1u) << score;
  }
}
