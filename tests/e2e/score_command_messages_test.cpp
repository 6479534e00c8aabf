// Messages of the score-level commands: text, line, column, bar and exit
// status; the volta warning, the question of a forced line break when zub
// chooses the pages, and the second pass's refusal of a late header.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

namespace {

using ErrorCase = InputErrorCase;

const std::string twoStaves = "2 1 4 4 4 4 0 0 2 4 20 0\nPiano\ntt\n./\n";
// Two pages and four systems, for the breaks.
const std::string fourSystems = "1 1 4 4 4 4 0 0 2 4 20 0\nPiano\nt\n./\n";

void expectError(const ErrorCase& c) { expectInputError(c); }

// The body starts on line 5 of these scores.
TEST(ScoreCommandMessages, MeterKeyClefRepeatsVoltas) {
  const ErrorCase cases[] = {
      {twoStaves + "c0 /\nm3434 c0 /\n", 6, 1, 1, "Meter change only OK in voice 1, at start of block!",
       {" voice number is 2"}},
      {oneStaffScore("c2 m3434 c2 /\n"), 5, 4, 1, "Meter change only OK in voice 1, at start of block!",
       {" voice number is 1"}},
      {oneStaffScore("m0434 c0 /\n"), 5, 2, 1, "Digit 0 not allowed here!", {}},
      {oneStaffScore("m3534 c4 d e /\n"), 5, 1, 1, "The meter denominator must be 0, 1, 2, 3, 4, 6, 8 or 16!", {}},
      {oneStaffScore("m34 c4 d e /\n"), 5, 4, 1, "Found \" \" instead of number", {}},
      {oneStaffScore("K0+1 c0 /\n"), 5, 2, 1, "\"K\" (transpose or key change) must be followed by \"+,-\"!", {}},
      {oneStaffScore("K+0x c0 /\n"), 5, 4, 1, "1st number after \"K\" must be followed by \"+,-\"!", {}},
      {oneStaffScore("K+0+1x c0 /\n"), 5, 6, 1, "There should be a blank here!", {}},
      {oneStaffScore("K+0+1 c2 K+0+2 c2 /\n"), 5, 10, 1, "Only one key change allowed per input block!", {}},
      {oneStaffScore("c0 /\nK+1+1 c0 /\n"), 6, 1, 2, "Transposition must be at top of first input block!", {}},
      {oneStaffScore("c2 K-0+1 c2 /\n"), 5, 4, 1, "Transposition must be at top of first input block!", {}},
      {oneStaffScore("Cx c0 /\n"), 5, 2, 1, "Must have t,s,m,a,n,r,b,f or 1-7 after C!", {}},
      {oneStaffScore("c0 Cb /\n"), 5, 7, 2, "May not enter clef at end of input block!", {}},
      {oneStaffScore("c0 | Rlq c0 /\n"), 5, 8, 2, "Illegal character after \"R\" (repeat/double bar)!", {}},
      {oneStaffScore("R c0 /\n"), 5, 2, 1, "Illegal character after \"R\" (repeat/double bar)!", {}},
      {twoStaves + "c0 /\nRr c0 /\n", 6, 1, 1, "Repeats can only go in voice 1!", {}},
      // Inside a bar "D" alone has no line to draw (it stopped the bar writer with an internal message).
      {oneStaffScore("c44 d RD e f /\n"), 5, 7, 1, "\"RD\" alone is only allowed at a bar line!", {}},
      // The bar line after a block draws "D", "r", "d", "b", and "z" before a movement break; the second
      // pass refused the others without a line.  The next block decides, the "R" is shown.
      {oneStaffScore("c44 d e f Rl /\nc44 d e f /\n"), 5, 12, 2, "Illegal symbol with \"R\" at end of input block:l", {}},
      {oneStaffScore("c44 d e f Rz\n/\nc44 d e f /\n"), 5, 12, 2, "Illegal symbol with \"R\" at end of input block:z", {}},
      {twoStaves + "c0 /\nV1 c0 /\n", 6, 1, 1, "Voltas are only allowed in voice #1!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(ScoreCommandMessages, PageNumbersTitlesHeadersSizes) {
  const ErrorCase cases[] = {
      {oneStaffScore("c4 P c2d /\n"), 5, 4, 1, "Only allowed at beginning of block!", {}},
      {oneStaffScore("P2x c0 /\n"), 5, 3, 1, "Only \"l\",\"r\",\"c\" or digit allowed after \"P\"!", {}},
      {oneStaffScore("Pc\"abc c0 /\n"), 5, 3, 1, "Missing close quote after page number command (P)!", {}},
      {oneStaffScore("Tx\nabc\nc0 /\n"), 5, 2, 1, "Must put \"i\", \"t\", or \"c\" after \"T\"!", {}},
      {oneStaffScore(" h\nabc\nc0 /\n"), 5, 2, 1, "\"h\" or \"l\" must be first character in line!", {}},
      {oneStaffScore("h+x\nabc\nc0 /\n"), 5, 3, 1, "There must be a digit here!", {}},
      {oneStaffScore("l+2\nabc\nc0 /\n"), 5, 2, 1, "\"+\" or \"-\" not permitted here!", {}},
      {oneStaffScore("hx c0 /\n"), 5, 2, 1, "Illegal character after \"l\", \"w\", or \"h\"!", {}},
      {oneStaffScore("w c0 /\n"), 5, 2, 1, "Symbol \"w\" (width) must be followed by a digit!", {}},
      {oneStaffScore("w10q c0 /\n"), 5, 4, 1, "Illegal unit; must be \"p\",\"i\",or\"m\"!", {}},
      {oneStaffScore("c0 /\nw100 c0 /\n"), 6, 1, 2, "Symbol must go at top of first input block!", {}},
      {oneStaffScore("c0 /\nS2 c0 /\n"), 6, 1, 2, "\"S\" can only be in first input block!", {}},
      {oneStaffScore("Sx c0 /\n"), 5, 2, 1, "A digit must follow \"S\"!", {}},
      {oneStaffScore("S2x c0 /\n"), 5, 3, 1, "Illegal character in \"S\" symbol!", {}},
      {oneStaffScore("S2P c0 /\n"), 5, 4, 1, "Must have a number here!", {}},
      {oneStaffScore("W c0 /\n"), 5, 2, 1, "Found \" \" instead of number", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(ScoreCommandMessages, BreaksAndMovements) {
  const std::string s = fourSystems;
  // The limits come from the setup: "L5" exceeds four systems and "P3" exceeds two pages. Line
  // breaks must not go back (L3, then L2), and a repeated page number is refused too (L2P2, then
  // L3P2). After "Mn" come the new number of instruments, the instrument numbers and the clefs, so
  // an error moves right as more is correct: "n" + "x" fails in column 5, "n12" in column 6
  // because the score has one instrument, "n11x" in column 7. The last case has a complete symbol,
  // "n11t", but stands after a note.
  const ErrorCase cases[] = {
      {s + "L0 c0 /\n", 5, 2, 1, "Need integer to define forced line break!", {}},
      {s + "c0 /\nL3 c0 /\nL2 c0 /\n", 7, 1, 3, "You already forced a line break at a later line!", {}},
      {s + "c0 /\nL5 c0 /\n", 6, 1, 2, "Forced line break at line num > nsyst!", {}},
      {s + "c0 /\nL2P3 c0 /\n", 6, 3, 2, "Forced page break at page num > npages!", {}},
      {s + "c0 /\nL2Px c0 /\n", 6, 4, 2, "Need integer to define forced page break!", {}},
      {s + "c0 /\nL2P2 c0 /\nL3P2 c0 /\n", 7, 3, 3, "Forced page break numbers must increase!", {}},
      {s + "c0 /\nL2x c0 /\n", 6, 3, 2, "Must have \" \", \"P\", or \"M\" here!", {}},
      {s + "c0 /\nL2P2x c0 /\n", 6, 5, 2, "Illegal character in linebreak symbol!", {}},
      {s + "c0 /\nL2Mq c0 /\n", 6, 4, 2, "Illegal character after Movement break symbol!", {}},
      {s + "c0 /\nL2M+x c0 /\n", 6, 5, 2, "Integer required here!", {}},
      {s + "c0 /\nL2Mix c0 /\n", 6, 5, 2, "Decimal number required here!", {}},
      {s + "c0 /\nL2Mrx c0 /\n", 6, 5, 2, "Must have \"+\" or \"-\" after \"r\" as movement break option!", {}},
      {s + "c0 /\nL2Mnx c0 /\n", 6, 5, 2, "New noinst must come here!", {}},
      {s + "c0 /\nL2Mn12 c0 /\n", 6, 6, 2, "Must enter inst. # from orig. list here!", {}},
      {s + "c0 /\nL2Mn11x c0 /\n", 6, 7, 2, "Must have t,s,m,a,n,r,b,f or 1-7 as clef symbol here!", {}},
      {s + "c0 /\nc2 L2Mn11t c2 /\n", 6, 7, 2,
       "New instruments (\"n\") only allowed in voice 1 at the start of a block!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(ScoreCommandMessages, GlobalOptions) {
  // The "AS" case takes two staves, so that after the legal "-" in column 3 the "x" in column 4
  // stands where a second entry may come.
  const ErrorCase cases[] = {
      {oneStaffScore("Aq c0 /\n"), 5, 2, 1, "After \"A\" must follow one of the letters abdeiIoprsS!", {}},
      {oneStaffScore("Ap+q c0 /\n"), 5, 4, 1, "Only letters allowed here are \"s\",\"h\",\"t\"!", {}},
      {twoStaves + "AS-x c0 /\nc0 /\n", 5, 4, 1, "The only legal entries after \"AS\" are \"-,0\"!", {}},
      {oneStaffScore("Aax c0 /\n"), 5, 3, 1, "Found \"x\" instead of number", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

// The letters the bar line after a block can draw, and those that stand
// inside a bar with a line of their own, are taken.
TEST(ScoreCommandMessages, BarLineLettersThatCanBeDrawnAreTaken) {
  const char* bodies[] = {
      "c44 d e f RD /\nc44 d e f Rr /\nc44 d e f Rd /\nc44 d e f Rb /\nc44 d e f /\n",
      "c44 d e f Rz /\nL2M c44 d e f /\n",
      "c44 d RdD e f /\nc44 d e f /\n",
  };
  for (const char* body : bodies) {
    ZubRun r = runJob("1 1 4 4 4 4 0 0 1 2 20 0\nPiano\nt\n./\n" + std::string(body));
    EXPECT_EQ(r.status, 0) << body << "\n" << r.console;
  }
}

// A second volta in one block: four lines on the console, three in the log,
// and the run goes on.
TEST(ScoreCommandMessages, SecondVoltaInABlockWarns) {
  // Both voltas are legal alone and the block fills its two bars, so the warning is the one thing
  // to report and the status stays 0.
  ZubRun r = runJob(oneStaffScore("V1 c0 | V2 c0 /\n"));
  EXPECT_EQ(r.status, 0) << r.console;
  auto out = lines(r.console);
  auto at = std::find(out.begin(), out.end(), " *******WARNING********");
  ASSERT_NE(at, out.end()) << r.console;
  ASSERT_LT(at + 3, out.end());
  EXPECT_EQ(at[1], " There is more than one volta in this input block.!");
  EXPECT_EQ(at[2], " This may work in a score, but WILL NOT work in parts.");
  EXPECT_EQ(at[3], " Safest to have only 1 volta per block, at the start of the block");
  auto log = lines(r.log);
  auto lat = std::find(log.begin(), log.end(), "*******WARNING********");
  ASSERT_NE(lat, log.end()) << r.log;
  ASSERT_LT(lat + 2, log.end());
  // The log goes from the heading straight to this line; the sentence that names the cause, at[1]
  // above, is on the console alone. Log lines also lack the leading blank.
  EXPECT_EQ(lat[1], "This may work in a score, but WILL NOT work in parts.");
  EXPECT_EQ(lat[2], "Safest to have only 1 volta per block, at the start of the block");
}

// With npages 0 a forced line break asks whether to go on; only an answer
// starting with "y" or "Y" lets the run continue.
TEST(ScoreCommandMessages, ForcedLineBreakWithoutPagesAsks) {
  // The ninth setup number is 0 here, so there is no page count to check the break against. "L2"
  // supplies the line number in the question.
  const std::string score = "1 1 4 4 4 4 0 0 0 1 20 0\nPiano\nt\n./\nc0 /\nL2 c0 /\n";
  const std::string question = " WARNING! You forced a line break at line 2 but npage = 0.  Continue?";
  struct Answer {
    const char* text;
    int status;
  };
  // "\n" is an empty line and "" is the end of input without an answer; both must count as a no
  // and end the run with status 1. The question has to appear in these cases too.
  for (const Answer& a : {Answer{"y\n", 0}, Answer{"Yes\n", 0}, Answer{"n\n", 1}, Answer{"\n", 1}, Answer{"", 1}}) {
    ZubRun r = runJob(score, a.text);
    EXPECT_EQ(r.status, a.status) << "answer \"" << a.text << "\"\n" << r.console;
    EXPECT_TRUE(hasLine(lines(r.console), question)) << r.console;
  }
}

// The second pass refuses a header after the block's first note.
TEST(ScoreCommandMessages, HeaderAfterTheFirstNoteStopsTheSecondPass) {
  // The "h" is the first character of its line, which satisfies the check of the first pass, so
  // that pass must report its end before the run fails. The refusal names no line or column, hence
  // the search for whole console lines in place of expectError.
  ZubRun r = runJob(oneStaffScore("c0\nh\nA header\n/\n"));
  EXPECT_EQ(r.status, 1);
  auto out = lines(r.console);
  EXPECT_TRUE(hasLine(out, " Done with first pass")) << r.console;
  EXPECT_TRUE(hasLine(out, " You entered \"h\" not at beginning of block")) << r.console;
}

}  // namespace
