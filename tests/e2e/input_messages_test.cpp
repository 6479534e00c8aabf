// Refusals and warnings of the setup section and the lexical layer: the
// message, where it is reported, and the exit status.
#include <gtest/gtest.h>

#include "harness.h"

// One run on a complete score, setup included, so a case can damage the setup itself. Unlike
// InputErrorCase, it carries its own exit status and so covers warnings that let the run finish as
// well as refusals.
struct MessageCase {
  const char* what;
  std::string score;
  int status;
  std::string errorLine;  // " ERROR in line ..." as the console shows it; "" for none
  std::vector<std::string> consoleLines;  // further whole lines the console must show
};

static const std::string kTail = "P\nt\n./\nr0 /\n";

static void check(const MessageCase& c) {
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", c.score}};
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.console;
  auto out = lines(r.console);
  // Looking up "" would demand a blank console line, so cases that expect no error line skip the
  // search.
  if (!c.errorLine.empty()) {
    // Lines are compared whole, with the console's leading blank, so a wrong line or bar number
    // fails as surely as a wrong text.
    EXPECT_NE(std::find(out.begin(), out.end(), c.errorLine), out.end()) << c.what << "\n" << r.console;
  }
  // Each line is looked up by itself, so their order is not checked. A marker line still pins the
  // column: the x in column 7 of "1 1 4 x" is marked by seven blanks and a "v", the first blank
  // being the console's own.
  for (const std::string& l : c.consoleLines)
    EXPECT_NE(std::find(out.begin(), out.end(), l), out.end()) << c.what << ": " << l << "\n" << r.console;
}

TEST(SetupMessages, RefusalsStopWithTheirTextAndColumn) {
  // How some values break the rule: 3 pages are asked for 2 systems; -2 announces two instruments,
  // whose 1 and 1 staves make 2 and not 3; forty letters and a slash make a path of 41 characters;
  // the setup cut short has 10 of its 12 numbers.
  const MessageCase cases[] = {
      {"13 staves", "13 1 4 4 4 4 0 0 1 1 20 0\n", 1, " ERROR in line 1, bar 1 Number of voices cannot exceed 12", {"  v"}},
      {"npages > nsyst", "1 1 4 4 4 4 0 0 3 2 20 0\n" + kTail, 1, " ERROR in line 1, bar 1 Error in input file: npages > nsyst", {}},
      {"letter for a number", "1 1 4 x 4 4 0 0 1 1 20 0\n" + kTail, 1, " ERROR in line 1, bar 1 Found \"x\" instead of number", {"       v"}},
      {"type 0 not closed", "---\n\\def\\x{}\n", 1, " ERROR in line 2, bar 1 You did not terminate type 0 TeX input with \"---\"", {}},
      {"clef letter", "2 1 4 4 4 4 0 0 1 1 20 0\nP\ntx\n./\n/\n/\n", 1, " ERROR in line 3, bar 1 There should be a clef symbol here!", {"  v"}},
      {"no blank after clefs", "2 1 4 4 4 4 0 0 1 1 20 0\nP\ntbt\n./\n/\n/\n", 1, " ERROR in line 3, bar 1 There should be a blank here!", {"   v"}},
      {"path without slash", "1 1 4 4 4 4 0 0 1 1 20 0\nP\nt\nout\n/\n", 1, " ERROR in line 4, bar 1 Last character of pathname is not \"/\",\":\", or \"\\\"!", {"    v"}},
      {"path too long", "1 1 4 4 4 4 0 0 1 1 20 0\nP\nt\n" + std::string(40, 'p') + "/\n/\n", 1, " ERROR in line 4, bar 1 Pathname cannot be longer than 39 characters!", {}},
      {"staff counts that do not add up", "3 -2 1 1 4 4 4 4 0 0 1 1 20 0\nA\nB\nbtt\n./\n/\n/\n/\n", 1, " ERROR in line 1, bar 1 Staves per instrument must add up to the number of staves!", {}},
      {"bad meter denominator", "1 1 4 5 4 4 0 0 1 1 20 0\n" + kTail, 1, " ERROR in line 1, bar 1 The meter denominator must be 0, 1, 2, 3, 4, 6, 8 or 16!", {}},
      {"setup cut short", "1 1 4 4 4 4 0 0 1 1\n", 1, " ERROR in line 1, bar 1 The input ended inside the setup section!", {}},
      // The path is accepted; the TeX file cannot be written into a directory that does not exist.
      {"path with slash", "1 1 4 4 4 4 0 0 1 1 20 0\nP\nt\nout/\nr0 /\n", 1, "", {" Done with first pass", " Cannot create the TeX file out/job.tex"}},
      {"empty path", "1 1 4 4 4 4 0 0 1 1 20 0\nP\nt\n\nr0 /\n", 0, "", {" Done with first pass"}},
  };
  // The checks inside are EXPECTs, so a failing case does not hide those after it, and its what
  // text tells which one failed.
  for (const MessageCase& c : cases) check(c);
}

TEST(LexicalMessages, SymbolsAndLiteralTexAndMacros) {
  const MessageCase cases[] = {
      {"percent after column 1", oneStaffScore(" % no\n/\n"), 1, " ERROR in line 5, bar 1 This character is not allowed here!", {" ASCII code: 37"}},
      {"tab", oneStaffScore("\t/\n"), 1, " ERROR in line 5, bar 1 This character is not allowed here!", {" ASCII code: 9"}},
      {"literal TeX not closed", oneStaffScore("\\x\\y /\n"), 1, " ERROR in line 5, bar 1 TeX string must have <129 char, end with backslash!", {}},
      {"macro letter", oneStaffScore("MX /\n"), 1, " ERROR in line 5, bar 1 Illegal character after \"M\" (macro)!", {}},
      {"macro without number", oneStaffScore("MR /\n"), 1, " ERROR in line 5, bar 1 Must input number after \"MR\",\"MP\", or \"MS\"!", {}},
      {"macro number glued", oneStaffScore("MR1x /\n"), 1, " ERROR in line 5, bar 1 Macro number must be followed by a blank!", {}},
      {"macro 21", oneStaffScore("MR21 M /\n"), 1, " ERROR in line 5, bar 1 Macro number not in range 1-20!", {}},
      // The digits run to the end of the cut line and of the input: the number ends there.
      {"macro number to the line's end", oneStaffScore("c44 d e f MR" + std::string(118, '1')), 1, " ERROR in line 5, bar 2 Macro number not in range 1-20!", {}},
      {"improper end", oneStaffScore("MR1 \\\\\\a\\ Mx /\n"), 1, " ERROR in line 5, bar 1 Improper macro termination!", {"            v"}},
      {"play unrecorded", oneStaffScore("MP4 /\n"), 1, " ERROR in line 5, bar 1 Cannot play a macro that has not been recorded!", {}},
      {"recording never ended", oneStaffScore("MS1 \\\\\\a\\ /\n"), 1, " ERROR in line 5, bar 1 Macro recording was not ended with \"M\" and a blank!", {}},
      {"redefined macro", oneStaffScore("MR1 M MR1 M r0 /\n"), 0, "", {" WARNING: Redefining macro #1"}},
      {"MS in a later voice", "2 1 4 4 4 4 0 0 1 1 20 0\nP\ntb\n./\nr0 /\nMS1 M r0 /\n", 0, "", {" *********WARNING*********", " \"MS...\" only put in parts by voxsplit if in voice #1!"}},
      {"comment lines anywhere", oneStaffScore("% one\n%two\nr0 /\n%end\n"), 0, "", {" Done with first pass"}},
  };
  for (const MessageCase& c : cases) check(c);
}

TEST(LexicalMessages, MissingFinalSlashIsRepairedWithAWarning) {
  ZubInput input;
  input.args = {"job"};
  // The body ends with the backslash that closes the literal TeX, without the "/" that ends a
  // block.
  input.files = {{"job.zub", oneStaffScore("r0 \\\\\\a\\")}};
  input.texFails = true;  // \a is no macro of TeX's
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, 0) << r.console;
  auto out = lines(r.console);
  auto at = std::find(out.begin(), out.end(), " WARNING:");
  // This must be an ASSERT, because the next checks index from the iterator.
  ASSERT_NE(at, out.end()) << r.console;
  EXPECT_EQ(at[1], " Last non-blank character is \"\\\", not \"/,%\"");
  EXPECT_EQ(at[2], " ASCII code: 92");
  // The log has the same lines without the leading blank. Searching for them as one string also
  // proves that they follow each other directly.
  EXPECT_NE(r.log.find("WARNING:\nLast non-blank character is \"\\\", not \"/,%\"\nASCII code: 92\n"), std::string::npos);
  EXPECT_NE(std::find(out.begin(), out.end(), " Done with first pass"), out.end());
}
