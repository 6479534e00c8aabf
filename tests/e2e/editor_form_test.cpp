// Input errors and warnings in editor form on standard error, beside the
// console report; and the usage and version answers.
#include <gtest/gtest.h>

#include "harness.h"

TEST(EditorForm, WarningsGiveFileLineAndColumn) {
  struct WarningCase {
    const char* what;
    std::string score;
    std::string errors;      // the whole of standard error
    bool texFails = false;   // its inline TeX is a macro TeX does not know
  };
  const WarningCase cases[] = {
      {"redefined macro", oneStaffScore("MR1 M MR1 M r0 /\n"), "job.zub:5:10: warning: Redefining macro #1\n"},
      {"framed warning of several lines", oneStaffScore("c45+ d e f /\n"),
       "job.zub:5:4: warning: Before version 1.2, +/- was ignored if octave was explicitly specified.  "
       "May need to edit old editions\n"},
      {"last line without its slash", oneStaffScore("r0 \\\\\\a\\\n\n\n"),
       "job.zub:5:8: warning: Last non-blank character is \"\\\", not \"/,%\"\n", true},
  };
  for (const WarningCase& c : cases) {
    ZubInput input;
    input.args = {"job"};
    input.files = {{"job.zub", c.score}};
    input.texFails = c.texFails;
    ZubRun r = runZub(input);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.console;
    EXPECT_EQ(r.errors, c.errors) << c.what;
    EXPECT_EQ(r.console.find("job.zub:"), std::string::npos) << c.what << ": the console report is unchanged";
  }
}

// Every input error's editor line is checked with its console report (see
// expectInputError); here the order of a warning and the error after it,
// and the name of the file actually read.
TEST(EditorForm, WarningThenErrorInTheFileRead) {
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.ZUB", oneStaffScore("MR1 M MR1 M c4 d e f /\nc4 @ /\n")}};
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_EQ(r.errors,
            "job.ZUB:5:10: warning: Redefining macro #1\n"
            "job.ZUB:6:4: error: This character is not allowed here!\n");
}

TEST(EditorForm, HelpAndVersionUnlessAScoreHasTheName) {
  struct OptionCase {
    std::vector<std::string> args;
    std::map<std::string, std::string> files;
    int status;
    std::string firstLine;  // of the console
  };
  const OptionCase cases[] = {
      {{"--help"}, {}, 0, "Usage: zub [-o] JOB"},
      {{"--version"}, {}, 0, "This is ZUB, Version 2.404, 16 July 2002"},
      {{"--help"}, {{"--help.zub", oneStaffScore("r0 /\n")}}, 0, " This is ZUB, Version 2.404, 16 July 2002"},
      {{"--version"}, {{"--version.ZUB", oneStaffScore("r0 /\n")}}, 0, " This is ZUB, Version 2.404, 16 July 2002"},
      {{"--help", "x", "y"}, {}, 1, " Cannot find file --help.zub"},
  };
  for (const OptionCase& c : cases) {
    ZubInput input;
    input.args = c.args;
    input.files = c.files;
    ZubRun r = runZub(input);
    EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.console;
    auto out = lines(r.console);
    ASSERT_FALSE(out.empty()) << c.args[0];
    EXPECT_EQ(out[0], c.firstLine) << r.console;
  }
}

// A name centred in the first system's indentation that would reach past the
// paper's left edge (MusiXTeX's margin there is 28.5 points) is warned of,
// with the indentation that would hold it; TeX sets the first name 220.9
// points wide.
TEST(EditorForm, InstrumentNameWiderThanItsRoom) {
  const std::string longName = "Violoncello e Contrabbasso di Ripieno con Organo";
  struct NameCase {
    std::string setup;  // the numbers line and the names
    std::string errors;
  };
  const NameCase cases[] = {
      {"1 1 4 4 4 4 0 0 1 1 20 0\nPiano\n", ""},
      {"1 1 4 4 4 4 0 0 1 1 20 0.1\n" + longName + "\n",
       "job.zub:2:1: warning: Instrument name \"" + longName +
           "\" (221pt) is wider than the 52pt the first system leaves for it and stands off the paper's left "
           "edge; an indentation of 0.43 would hold it.\n"},
      {"1 1 4 4 4 4 0 0 1 1 20 0.35\n" + longName + "\n", ""},
      // The second of two instruments; control sequences take no width (TeX
      // sets this name 109.7 points wide in roman, 111.6 in italic).
      {"2 2 4 4 4 4 0 0 1 1 20 0\nPiano\n{\\it Basso continuo e Violone}\n",
       "job.zub:3:1: warning: Instrument name \"{\\it Basso continuo e Violone}\" (114pt) is wider than the 0pt "
       "the first system leaves for it and stands off the paper's left edge; an indentation of 0.22 would hold "
       "it.\n"},
  };
  for (const NameCase& c : cases) {
    std::string clefs = c.setup[0] == '2' ? "tb\n./\nc44 d e f /\nc43 d e f /\n" : "t\n./\nc44 d e f /\n";
    ZubRun r = runJob(c.setup + clefs);
    EXPECT_EQ(r.status, 0) << c.setup << r.console;
    EXPECT_EQ(r.errors, c.errors) << c.setup;
  }
}
