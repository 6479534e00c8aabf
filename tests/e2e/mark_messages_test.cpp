// Messages of the mark readers (ornaments, slurs, dynamics, forced beams,
// xtuplets, grace groups, figures, shifts): text, line, column, bar and
// exit status; and scores made of these marks reading to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "harness.h"

namespace {

// The score field holds the body after a one-staff setup in 4/4: it starts on line 5.
using ErrorCase = InputErrorCase;

// Takes the case by value because it replaces the score, while the tables it is called with are
// const.
void expectError(ErrorCase c) {
  // The body is wrapped here and nowhere else, so tables must hold the bare body. Their line
  // numbers still count from the top of the whole score: 5 is the body's first line, 6 its second.
  c.score = oneStaffScore(c.score);
  expectInputError(c);
}

TEST(MarkMessages, OrnamentsAndArpeggio) {
  const ErrorCase cases[] = {
      {"o. c4 c c c /\n", 5, 1, 1, "\"o\" must be in same input block, after affected note!", {}},
      {"c4 oq c c c /\n", 5, 5, 1, "Illegal ornament!", {}},
      {"c4 o.+ c c c /\n", 5, 7, 1, "There should be an integer here!", {}},
      {"c4 o.+5: c c c /\n", 5, 8, 1, "Cannot shift AND repeat an ornament!", {}},
      {"c4 o.x c c c /\n", 5, 6, 1, "Illegal character in ornament symbol!", {}},
      {"c4 o.: d o_: e f /\n", 5, 12, 1, "Turned on repeated ornaments but already on!", {}},
      {"c4 o.:x c c c /\n", 5, 7, 1, "\":\" must be followed by blank in \"o: \"!", {}},
      {"c4 o: c c c /\n", 5, 5, 1, "Turned off repeated ornaments before they were on!", {}},
      {"c4 o.: c o:x c c /\n", 5, 12, 1, "Expected blank after \"o:\"!", {}},
      {"c4 oT:x c c c /\n", 5, 7, 1, "Expected blank after \":\"!", {}},
      {"c4 og d og e f /\n", 5, 10, 1, "Sorry, only one \"segno\" per input block!", {}},
      {"c0 //\nc4 og c c c /\n", 6, 5, 1, "segno can only be in voice 1!", {}},
      {"c4 og-2x c c c /\n", 5, 8, 1, "Illegal character in segno ornament symbol!", {}},
      {"c4 ofx c c c /\n", 5, 6, 1, "Illegal character after \"f\" in fermata ornament symbol!", {}},
      {"c4 oex c c c /\n", 5, 6, 1, "Illegal character after \"e\" in edit. accid. symbol!", {}},
      {"c4 ob+1+ c c c /\n", 5, 9, 1, "There should be a number here!", {}},
      {"c4x3 d of e f4 g2 /\n", 5, 9, 1, "Fermata or segno not allowed in xtuplet!", {}},
      {"? c4 c c c /\n", 5, 1, 1, "Arpeggio must follow a note in the same voice!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(MarkMessages, SlursAndTies) {
  // Several numbers sit just past their limit: 16 for a height of at most 15, 6.4 for a shift of
  // at most 6.3, -32 for a midheight down to -31. For a number out of range, the column is that of
  // its first digit. The curve after ":" is read one digit at a time, so in ":28" the 2 passes and
  // the 8, in column 13, is refused.
  const ErrorCase cases[] = {
      {"s c4 c c c /\n", 5, 1, 1, "Slur or tie must follow a note in the same voice!", {}},
      {"c4 su1 c c c /\n", 5, 6, 1, "Slur ID must be second character in slur symbol!", {}},
      {"c4 t1 c c c /\n", 5, 5, 1, "Slur ID not allowed on non-postscript tie!", {}},
      {"c4 tt c c c /\n", 5, 5, 1, "Cannot use \"t\" as an option on a tie!", {}},
      {"c4 t+1 c c c /\n", 5, 5, 1, "\"+|-\" for slur height only allowed in \"s\"-slurs!", {}},
      {"c4 sp+s c c c /\n", 5, 5, 1, "Must use postscript slurs (\"Ap\") to use this option!", {}},
      {"c4 s1+16 c c c /\n", 5, 7, 1, "Magnitude of slur height adjustment cannot exceed 15!", {}},
      {"c4 s+1+6.4 c c c /\n", 5, 8, 1, "Slur horiz shift must be in range (-6.3,6.3)!", {}},
      {"c4 s+1+1-32 c c c /\n", 5, 10, 1, "Slur midheight must be in the range (-31,31)!", {}},
      {"c4 s+1+1+3:28 c c c /\n", 5, 13, 1, "Slur curve parameter must be in range (0,7)!", {}},
      {"c4 sq c c c /\n", 5, 5, 1, "Illegal character in slur symbol!", {}},
      {"c4 s+1+1+1+1 c c c /\n", 5, 11, 1, "Illegal character in slur symbol!", {}},
      // Inside an xtuplet: "H" and "p" are not options, two messages are worded apart.
      {"c4x3 d s+1+7 e f4 g2 /\n", 5, 12, 1, "Slur horiz shift must be in the range (-6.3,6.3)!", {}},
      {"c4x3 d suH e f4 g2 /\n", 5, 10, 1, "Slur ID must be 2nd character in slur symbol!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(MarkMessages, Dynamics) {
  // The column tells how far the reader got. An unknown mark is reported at its first letter,
  // column 5, but "Dfffff" at its fifth f, column 9. An unclosed text is reported at its opening
  // quote, not at the end of the line. The offsets 64 and 25.6 are the first steps past 63 and
  // 25.5.
  const ErrorCase cases[] = {
      {"c4 Dmff c c c /\n", 5, 5, 1, "Illegal dynamic mark!", {}},
      {"c4 D) c c c /\n", 5, 5, 1, "Illegal dynamic mark!", {}},
      {"c4 Dfffff c c c /\n", 5, 9, 1, "Wrong length for dynamic mark!", {}},
      {"c4 D+1 c c c /\n", 5, 5, 1, "Wrong length for dynamic mark!", {}},
      {"c4 D\"dolce c c c /\n", 5, 5, 1, "Dynamic text must be terminated with double quote!", {}},
      {"c4 D\"dolce\"x c c c /\n", 5, 12, 1, "Expected \"+\", \"-\", or blank here!", {}},
      {"c4 Dp+x c c c /\n", 5, 7, 1, "Expected integer here for vertical offset!", {}},
      {"c4 Dp-64 c c c /\n", 5, 7, 1, "Vertical offset for dynamic mark must be (-63,63)!", {}},
      {"c4 Dp+1x c c c /\n", 5, 8, 1, "Expected \"+\", \"-\", or blank here!", {}},
      {"c4 Dp+1+x c c c /\n", 5, 9, 1, "Expected number here for horizontal offset!", {}},
      {"c4 Dp+1+25.6 c c c /\n", 5, 9, 1, "Horizontal offset for dynamic mark must be (-25.5,25.5)!", {}},
      {"c4 Dp+1+2x c c c /\n", 5, 10, 1, "There should be a blank here!", {}},
      {"Dp c4 c c c /\n", 5, 1, 1, "Dynamic must follow a note in the same voice!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

// The hairpins are paired by the second pass, which stops on a hairpin of
// the other kind than the one open in the voice.
TEST(MarkMessages, HairpinOfTheOtherKind) {
  // The "D<" is still open when "D>" comes; a second "D<" would have been needed to close it.
  ZubRun r = runJob(oneStaffScore("c4 D< d e D> f /\n"));
  EXPECT_EQ(r.status, 1) << r.console;
  // The first pass must be reported as done, which shows that the stop comes from the second pass
  // and not from reading the symbol.
  EXPECT_TRUE(hasLine(lines(r.console), " Done with first pass")) << r.console;
  EXPECT_TRUE(hasLine(lines(r.console), " Started one kind of hairpin while other is on")) << r.console;
  // The counterpart that must pass: the same symbol opens and closes a hairpin, so "D<" to "D<"
  // and then "D>" to "D>" are two complete ones.
  ZubRun ok = runJob(oneStaffScore("c4 D< d D< e D> f D> /\n"));
  EXPECT_EQ(ok.status, 0) << ok.console;
}

TEST(MarkMessages, ForcedBeams) {
  // The first message is followed by three more console lines, which go in the extra field. The
  // last cases walk along the sequence "]-[ ", which ends one beam and starts the next: the wrong
  // character is put after "]", after "-" and after "[", and the column moves from 12 to 13 to 14.
  const ErrorCase cases[] = {
      {"c4 [12 c8 d ] c4 c /\n", 5, 5, 1, "After \"[\", digits must now be preceeded by \"+\" or \"-\"!",
       {" You will have to edit older sources to meet this rqmt,",
        " but it was needed to allow 2-digit height adjustments.",
        " Sorry for the inconvenience.  --The Management"}},
      {"c4 [ c8 [ d ] c4 c /\n", 5, 9, 1, "Started forced beam while another was open!", {}},
      {"c4 ] c c c /\n", 5, 4, 1, "Forced beam stop with no corresponding start!", {}},
      {"c4 [m5 c8 d ] c4 c /\n", 5, 6, 1, "Forced multiplicity for a beam must be 1, 2, 3, or 4!", {}},
      {"c4 [q c8 d ] c4 c /\n", 5, 5, 1, "Illegal character after [!", {}},
      {"c4 [ c8 d ]x c4 c /\n", 5, 12, 1, "\"]\" must be followed by blank, \"j\", \"-\", or \"[\"!", {}},
      {"c4 [ c8 d ]jx c4 c /\n", 5, 13, 1, "This character must be a blank!", {}},
      {"c4 [ c8 d ]-x c4 c /\n", 5, 13, 1, "Only sequence allowed here is \"[ \"!", {}},
      {"c4 [ c8 d ]-[x c4 c /\n", 5, 14, 1, "Only sequence allowed here is \"[ \"!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(MarkMessages, Xtuplets) {
  // The number after "x" counts the notes of the group, so "c4x3 d r" ends on its rest. With "D"
  // the rest ends the group although it is the second symbol, since the first note then fills two
  // of the three places. A group may run on to the next line, where the comment rule still holds.
  // The last case needs 2 + 1 + 2 quarters in a bar of 4, and is reported at the group's last
  // note, column 14.
  const ErrorCase cases[] = {
      {"c4x c c c /\n", 5, 4, 1, "First char after \"x\" in xtuplet must be \"1\"-\"9\"!", {}},
      {"c4x100 c c c /\n", 5, 6, 1, "Xtuplet cannot have more than 99 notes!", {}},
      {"c4x3q d e c c c /\n", 5, 5, 1, "Only legal characters here are \" \",\"D\",\"F\",\"n\"!", {}},
      {"c4x3n+16 d e c c c /\n", 5, 7, 1, "Shift number after \"n\" in xtup is out of range!", {}},
      {"c4x3n+1-1.6 d e c c c /\n", 5, 9, 1, "Shift number after \"n\" in xtup is out of range!", {}},
      {"c4x3n+1-1+1 d e c c c /\n", 5, 10, 1, "Only 2 shifts are allowed after \"n\" in xtup!", {}},
      {"c4x3n+x d e c c c /\n", 5, 7, 1, "This character should be a digit or \".\"!", {}},
      {"c4x3n16 d e c c c /\n", 5, 6, 1, "Alternate xtup number after \"n\" must be <16!", {}},
      {"c4x3nq d e c c c /\n", 5, 6, 1, "Illegal character after \"n\" in xtup!", {}},
      {"c4x3 d r c c c /\n", 5, 8, 1, "Sorry, ZUB cannot end an xtuplet with a rest!", {}},
      {"c4x3D r c c c /\n", 5, 7, 1, "Sorry, ZUB cannot end an xtuplet with a rest!", {}},
      {"c4x3 d ep c c c /\n", 5, 9, 1, "Illegal option on xtuplet note!", {}},
      {"c4x3 d e1 c c c /\n", 5, 9, 1, "Illegal option on xtuplet note!", {}},
      {"c4x3 d | e c c c /\n", 5, 8, 1, "In xtup, this character is not allowed!", {}},
      {"c4x3 d MP1 e c c c /\n", 5, 8, 1, "Macros not yet allowed in xtuplets!", {}},
      {"c4x3 d\n % x\ne c c c /\n", 6, 2, 1, "Comment must have \"%\" in column 1!", {}},
      {"c4x3 d 6 e c c c /\n", 5, 8, 1, "Figure in xtup only allowed on 1st note!", {}},
      {"c4x3 x14 d e c c c /\n", 5, 6, 1, "No floating figures in xtuplets!", {}},
      {"c4x3 6q d e c c c /\n", 5, 7, 1, "Illegal character in figure in xtuplet!", {}},
      {"c2 d4 e2x3 f g /\n", 5, 14, 1, "This note spans a bar line!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

TEST(MarkMessages, GraceGroupsFiguresAndShifts) {
  // "G2c" announces two grace notes, so the "r" is read as the second one and refused. "X:" with a
  // number starts a group shift and without one ends it, which is why "X:1" followed by "X:2" and
  // a lone "X:" are both errors. The shift left on is noticed at the "|", when four quarters have
  // filled bar 1, hence bar 2.
  const ErrorCase cases[] = {
      {"c4 Gq c c c /\n", 5, 5, 1, "In grace, expected \"a\"-\"g\"!", {}},
      {"c4 G2c r c c c /\n", 5, 8, 1, "In grace, expected \"a\"-\"g\"!", {}},
      {"c4 Gm5c c c c /\n", 5, 6, 1, "A digit less than 5 must follow \"m\" in a grace note!", {}},
      {"c4 Gc+5 c c c /\n", 5, 7, 1, "Only one of \"+-1234567\" allowed here in grace!", {}},
      {"c4 Gcq c c c /\n", 5, 6, 1, "Illegal character after note name in grace!", {}},
      {"6 c4 c c c /\n", 5, 1, 1, "Cannot put figure before first note in block!", {}},
      {"c4 x 6 c c c /\n", 5, 5, 1, "Cannot have a blank here in floating figure!", {}},
      {"c4 6q c c c /\n", 5, 5, 1, "Illegal character in figure!", {}},
      {"c4 XPP1 c c c /\n", 5, 6, 1, "Only one allowed per symbol!", {}},
      {"c4 XPB1 c c c /\n", 5, 6, 1, "Cannot have both \"P\" and \"B\" or \"S\" and \":\"!", {}},
      {"c4 XS:1 c c c /\n", 5, 6, 1, "Cannot have both \"P\" and \"B\" or \"S\" and \":\"!", {}},
      {"c4 X+ c c c /\n", 5, 6, 1, "Expected a number here!", {}},
      {"c4 X1q c c c /\n", 5, 6, 1, "Not allowed in \"X\" symbol!", {}},
      {"c4 XS c c c /\n", 5, 6, 1, "Must have either a number or a colon in \"X\" symbol!", {}},
      {"c4 X:1 c X:2 c c /\n", 5, 10, 1, "Started a group shift without stopping prior one!", {}},
      {"c4 X: c c c /\n", 5, 4, 1, "Ended a group shift without starting one!", {}},
      {"c4 X:1 c c c | c0 /\n", 5, 14, 2, "Bar ended with user-defined shift still on!", {}},
  };
  for (const ErrorCase& c : cases) expectError(c);
}

// The lists have fixed room; the mark past it stops the run with a message
// (the slur records are kept by the second pass only, from their block
// until their slur is written).
TEST(MarkMessages, FullListsStop) {
  std::string trills, figures, slurs;
  for (int line = 0; line < 2; ++line) {
    // Two lines of 16 give 32 trills, against a limit of 18.
    for (int k = 0; k < 16; ++k) trills += "c1 oT ";
    trills += "\n";
  }
  for (int line = 0; line < 5; ++line) {
    // Five lines of 16 give 80 figures, against a limit of 74. No "/" comes between the lines, as
    // the limit is per input block.
    for (int n = 0; n < 16; ++n) figures += "c1 6 ";
    figures += "\n";
  }
  // One block holds every mark it reads until its bars are written: two
  // voices of 15 bars with a mark on every eighth overfill the slur table.
  for (int voice = 0; voice < 2; ++voice) {
    // Each line is one bar of eight eighths with eight marks, so the two voices together bring 240
    // marks.
    for (int bar = 0; bar < 15; ++bar) slurs += "c84 s d s e s f s g s a s b s c s\n";
    // "//" ends the first voice but keeps the block open for the second. A "/" there would end the
    // block, and its bars could be written before the second voice added its marks.
    slurs += voice == 0 ? "//\n" : "/\n";
  }
  struct FullCase {
    std::string body;
    std::string message;
    std::string pass;  // the pass that is done before the stop, "" for none
  };
  // The first two bodies still lack the "/" that ends their block, so it is added here; the slurs
  // already end with theirs.
  const FullCase cases[] = {
      {trills + "/\n", "Too many trills in one input block (limit is 18)!", ""},
      {figures + "/\n", "Too many figures in one input block (limit is 74)!", ""},
      // Slur marks are kept by the second pass only.
      {slurs, "Too many slur and tie marks waiting to be written", " Done with first pass"},
  };
  for (const FullCase& c : cases) {
    ZubRun r = runJob(oneStaffScore(c.body));
    EXPECT_EQ(r.status, 1) << c.message << "\n" << r.console;
    // The message is searched for as a part of the console text, because the table leaves out
    // whatever stands around it on its line.
    EXPECT_NE(r.console.find(c.message), std::string::npos) << c.message << "\n" << r.console;
    // Compared in both directions: the slur case must have finished the first pass, and the other
    // two must not have. Of the pass field, just whether it is empty matters here.
    EXPECT_EQ(hasLine(lines(r.console), " Done with first pass"), !c.pass.empty()) << c.message;
  }
}

// Scores with every kind of mark are read by both passes and written whole.
TEST(MarkReading, ScoresWithMarksReadToTheEnd) {
  // Five blocks that use the marks within their limits and close what they open: "oT:" is ended by
  // "o:", "X:2p" by "X:", "(1" by ")1". The values of "(1u+3+1.5+10:24" are a height of 3, a shift
  // of 1.5, a midheight of 10 and the curve digits 2 and 4.
  ZubRun r = runJob(oneStaffScore(
      "c44 oT: d o. e f o: | c4x3 s d e ) g8 [u a ] b4 c /\n"
      "Gs2c d e4 G3Am1f g a b4 GWlxc d2 | c4 X3 d X:2p e e8 f X: g4 Dmf+5-2.5 a D< b D< c ? /\n"
      "c0 6 | c4 x14#6 d D\"cresc.\" e oc+2+1.5 f ob /\n"
      "(1u+3+1.5+10:24 c0 )1 | c2 t c t /\n"
      "c8x3 d e [ f8x3 g a b8 ]-[ c d ]j c4 e8 /\n"));
  EXPECT_EQ(r.status, 0) << r.console;
  // The error file is written on success too, with 0 in place of a line number, set to the right
  // in six columns.
  EXPECT_EQ(r.errfile, "     0\n");
  EXPECT_EQ(r.files.count("job.tex"), 1u) << r.console;
  for (const char* name : {"3-silent-night", "3-largo-new-world"}) {
    std::string text = exampleScore(name);
    // exampleScore gives "" for a missing example. Stopping here names the example instead of
    // reporting how zub treats an empty score.
    ASSERT_FALSE(text.empty()) << name;
    // The examples bring their own setup, so they are run as they are. They run under the name
    // job, which is why job.tex is looked for below.
    ZubRun e = runJob(text);
    EXPECT_EQ(e.status, 0) << name << "\n" << e.console;
    EXPECT_EQ(e.errfile, "     0\n") << name;
    EXPECT_EQ(e.files.count("job.tex"), 1u) << name;
  }
}

}  // namespace
