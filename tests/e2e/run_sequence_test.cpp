// The run as a whole: the job name, the input file, the log and the error
// file, and the report of an input error.
#include <gtest/gtest.h>

#include "harness.h"

static const std::string kEmptyScore = oneStaffScore("r0 /\n");

// Compares whole lines, leading blank included. Console messages start with a blank, but some log
// lines do not, so the expected text must match the stream it is looked up in.
static bool hasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : lines(text))
    if (l == line) return true;
  return false;
}

// With empty args the job name is read from stdinText. The files map pairs a file name with its
// contents.
struct JobCase {
  const char* what;
  std::vector<std::string> args;
  std::string stdinText;
  std::map<std::string, std::string> files;
  int status;
  std::string consoleLine;  // a whole console line the run must show
};

TEST(RunSequence, JobNameAndInputFile) {
  const std::string longName(45, 'j');
  // The "bad option" row supplies a valid job.zub, so its failure cannot come from a missing input
  // file.
  const JobCase cases[] = {
      {"plain name", {"job"}, "", {{"job.zub", kEmptyScore}}, 0, " Opening job.zub"},
      {"extension given", {"job.zub"}, "", {{"job.zub", kEmptyScore}}, 0, " Opening job.zub"},
      {"upper-case file only", {"job.ZUB"}, "", {{"job.ZUB", kEmptyScore}}, 0, " Opening job.ZUB"},
      {"name asked for", {}, "job\n", {{"job.zub", kEmptyScore}}, 0, " Opening job.zub"},
      {"extra arguments ignored", {"job", "a", "b"}, "", {{"job.zub", kEmptyScore}}, 0, " Done with first pass"},
      {"nothing typed", {}, "", {}, 1, " No was jobname entered. Try again."},
      {"name too long", {longName}, "", {}, 1, " Jobname is too long. Try again."},
      {"bad option", {"-x", "job"}, "", {{"job.zub", kEmptyScore}}, 1, " Illegal option on command line"},
      {"no input file", {"nosuch"}, "", {}, 1, " Cannot find file nosuch.zub"},
  };
  for (const JobCase& c : cases) {
    // A new input for each row keeps arguments and files of one case out of the next.
    ZubInput input;
    input.args = c.args;
    input.stdinText = c.stdinText;
    input.files = c.files;
    ZubRun r = runZub(input);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.console;
    EXPECT_TRUE(hasLine(r.console, c.consoleLine)) << c.what << "\n" << r.console;
  }
}

TEST(RunSequence, PromptAndBannerAndLog) {
  ZubInput input;
  input.stdinText = "job\n";
  input.files = {{"job.zub", kEmptyScore}};
  ZubRun r = runZub(input);
  ASSERT_EQ(r.status, 0) << r.console;
  auto out = lines(r.console);
  // Guards the four indexed reads below; an ASSERT ends the test here instead of reading past the
  // end.
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[0], " You could have entered a jobname on the command line,");
  EXPECT_EQ(out[1], "       but you may enter one now:");
  EXPECT_EQ(out[2], " This is ZUB, Version 2.404, 16 July 2002");
  EXPECT_EQ(out[3], " Opening job.zub");
  // The inner find gives the end of the first line, the outer one the end of the second, so substr
  // yields two lines without the last newline: for "A\nB\nC" the finds give 1 and 3, and the
  // result is "A\nB". The prompt must therefore not appear ahead of the banner in the log.
  EXPECT_EQ(r.log.substr(0, r.log.find("\n", r.log.find("\n") + 1)),
            "This is ZUB, Version 2.404, 16 July 2002\nOpening job.zub");
  EXPECT_TRUE(hasLine(r.log, " Starting first ZUB pass"));
  EXPECT_TRUE(hasLine(r.log, " Done with first pass"));
  // The error file holds one number, right-aligned in six columns: 0 after a good run, otherwise
  // the number of the input line in error, as in the layout test below.
  EXPECT_EQ(r.errfile, "     0\n");
}

TEST(RunSequence, TooManyInputLines) {
  std::string body;
  for (int i = 0; i < 1994; ++i) body += "%\n";
  body += "r0 /\n";
  ZubInput ok;
  ok.args = {"job"};
  ok.files = {{"job.zub", oneStaffScore(body)}};  // 4 setup lines + 1995 = 1999
  EXPECT_EQ(runZub(ok).status, 0);
  // The copy keeps the job name, so the two runs differ only in the extra line. That line follows
  // the closing "/" and still counts.
  ZubInput tooMany = ok;
  tooMany.files = {{"job.zub", oneStaffScore(body + "%\n")}};  // one line more
  ZubRun r = runZub(tooMany);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(hasLine(r.console, " Too many lines in input file"));
  EXPECT_TRUE(hasLine(r.log, "Too many lines in input file"));
}

// The error report: two empty lines, the error line, then the line between
// a "v" and a "^" that stand over and under the offending column.
TEST(ErrorReport, LayoutOnConsoleLogAndErrorFile) {
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", oneStaffScore("%\n%\n%\n%\n%\n%\n%\n  @ /\n")}};  // the "@" is in column 3 of line 12
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, 1);
  auto out = lines(r.console);
  auto at = std::find(out.begin(), out.end(), " ERROR in line 12, bar 1 This character is not allowed here!");
  ASSERT_NE(at, out.end()) << r.console;
  // Five entries from the match cover at[0] to at[4].
  ASSERT_GE(out.end() - at, 5);
  EXPECT_EQ(at[-1], "");
  EXPECT_EQ(at[-2], "");
  // The input line is shown after one added blank, so column 3 is marked after three blanks.
  EXPECT_EQ(at[1], "   v");
  EXPECT_EQ(at[2], "   @ /");
  EXPECT_EQ(at[3], "   ^");
  EXPECT_EQ(at[4], " ASCII code: 64");
  // Unlike the console, the log has no blank between the bar number and the message.
  EXPECT_NE(r.log.find("\n\n ERROR in line 12, bar 1This character is not allowed here!\n   v\n   @ /\n   ^\n"),
            std::string::npos)
      << r.log;
  EXPECT_EQ(r.errfile, "    12\n");
}

TEST(ErrorReport, ColumnPast78ShowsTheLineEndAndStopsTheMessageAtItsBang) {
  std::string line = std::string(99, ' ') + "\\\\\\\\x\\ /";  // four backslashes from column 100
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", oneStaffScore(line + "\n")}};
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, 1);
  auto out = lines(r.console);
  // The whole line must match, so any text printed after the "!" would fail the search.
  auto at = std::find(out.begin(), out.end(), " ERROR in line 5, bar 1 Literal TeX string cannot start with 4 backslashes!");
  ASSERT_NE(at, out.end()) << r.console;
  EXPECT_EQ(at[1], std::string(53, ' ') + "v");  // column 103, the fourth backslash, less 50
  // Index 54 is column 55. The fourth backslash has index 102, thus lands at 102 - 54 + 5 = 53
  // behind the five characters of " ... ", exactly under the "v" that follows 53 blanks.
  EXPECT_EQ(at[2], " ... " + line.substr(54));
  EXPECT_EQ(at[3], std::string(53, ' ') + "^");
}
