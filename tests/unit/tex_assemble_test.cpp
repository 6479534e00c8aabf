// The final assembly: copy order, the filled-in hard spaces and extra
// spaces, the readmod lines, the file itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "secondpass.h"
#include "tex/assemble.h"
#include "tex/tex_output.h"
#include "tex_lines.h"

// The final pass's output started, and no system closed yet.
static void startAssembly() {
  // Both resets are needed: startTexOutput covers texout and run.texon, while sp, where the tests
  // set isyst and sysfill, is separate state that would otherwise carry over.
  startTexOutput();
  resetSecondPassPass();
}

// mkdtemp writes the final name over the X's, so the template must be a writable array. The result
// is copied into a string before the array goes out of scope, and the slash is added because
// callers append file names directly.
static std::string tempDir() {
  char tmpl[] = "/tmp/zub-assemble-XXXXXX";
  return std::string(mkdtemp(tmpl)) + "/";
}

static std::vector<std::string> fileLines(const std::string& name) {
  std::ifstream f(name);
  std::vector<std::string> out;
  for (std::string line; std::getline(f, line);) out.push_back(line);
  return out;
}

// The file has to be read before the directory is removed. The job name matches the "% job.tex"
// line of kFrame.
static std::vector<std::string> assembled() {
  std::string dir = tempDir();
  tex::assemble(dir, "job");
  std::vector<std::string> out = fileLines(dir + "job.tex");
  std::system(("rm -rf '" + dir + "'").c_str());
  return out;
}

// Eight lines that each test extends with its own body. The order matters: the optional inputs and
// the system skip are expected between "\\input zub" and "\\input musixmad".
static const std::vector<std::string> kFrame = {
    "%%%%%%%%%%%%%%%%%", "%", "% job.tex", "%", "%%%%%%%%%%%%%%%%", "\\input musixtex", "\\input zub",
    "\\input musixmad"};

TEST(Assemble, CopyOrderAndFilledValues) {
  startAssembly();
  texout.work = kFrame;
  // The marks are placed so that values are used up in file order: the first hard space gets 7.3
  // and the second 12.34, printed 12.3, while the two asks on the \pnotes line get .50 and -0.5.
  // The blanks after "\\en%" are there to be dropped from the copy.
  const std::string ask(tex::askMark), hard(tex::hardspaceMark);
  for (const std::string& line : {std::string("\\readmod{job}"), std::string("\\startmuflex\\startpiece\\addspace\\afterruleskip%"),
                                  hard, "\\pnotes{1.41}" + ask + "\\qu c" + ask + "\\qu d\\en%   ", hard,
                                  std::string("\\bye")})
    texout.work.push_back(line);
  texout.topLines = {"\\def\\top{1}", "\\def\\two{2}%"};
  texout.needPoi = true;
  texout.needBbm = true;
  texout.extraPreamble = {"\\def\\fixdrop{\\advance\\sysno by 1\\ifcase\\sysno%", "\\fi}%"};
  // One closed system gives one \zubsystemskip line, with 9.87654 cut to four decimals.
  sp.isyst = 1;
  sp.sysfill[1] = 9.87654;
  texout.hardspaces = {7.3, 12.34};
  texout.askValues = {0.5, -0.54};
  texout.afterReadmod = {"\\def\\mod{1}"};
  texout.readmodPending = true;

  const std::vector<std::string> expected = {
      "%%%%%%%%%%%%%%%%%", "%", "% job.tex", "%", "%%%%%%%%%%%%%%%%",
      "\\def\\top{1}", "\\def\\two{2}%",
      "\\input musixtex", "\\input zub",
      "\\input musixpoi", "\\input musixbbm",
      "\\def\\fixdrop{\\advance\\sysno by 1\\ifcase\\sysno%", "\\fi}%",
      "\\zubsystemskip{ 9.8765pt}%",
      "\\input musixmad",
      "\\readmod{job}", "\\def\\mod{1}",
      "\\startmuflex\\startpiece\\addspace\\afterruleskip%",
      "\\hardspace{ 7.3pt}%",
      "\\pnotes{1.41}\\ast{.50}     \\qu c\\ast{ -0.5}     \\qu d\\en%",
      "\\hardspace{12.3pt}%",
      "\\bye"};
  std::vector<std::string> out = assembled();
  EXPECT_EQ(out, expected);
  EXPECT_EQ(out[18].size(), 19u);
  EXPECT_EQ(unknownMacros(out), (std::vector<std::string>{"top", "two", "mod"})) << "only the test's own names";
  EXPECT_FALSE(texout.readmodPending);
}

// A negative value gets one decimal in five characters, so -0.54 becomes " -0.5". A value from 0
// up to 1 loses its leading zero, and larger ones keep two decimals without padding.
TEST(Assemble, ExtraSpaceNumberForms) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {-0.54, " -0.5"}, {-12.34, "-12.3"}, {0.0, ".00"}, {0.25, ".25"}, {0.994, ".99"},
      {1.414, "1.41"},  {9.5, "9.50"},     {12.5, "12.50"}, {123.25, "123.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(tex::askNumber(c.value), c.text) << c.value;
  EXPECT_EQ(tex::hardspaceLine(0.04), "\\hardspace{ 0.0pt}%");
  EXPECT_EQ(tex::hardspaceLine(123.45), "\\hardspace{123.5pt}%") << "a wide value keeps its digits";
}

// Text of the score (an instrument name, literal TeX) may hold "\ask" or a
// line "\xardspace{}%": only the marks the writers made are filled in.
TEST(Assemble, OnlyTheWritersMarksAreFilledIn) {
  startAssembly();
  texout.work = kFrame;
  texout.work.push_back("\\asking\\ask" + std::string(tex::askMark) + "{}\\task\\ask");
  texout.work.push_back("\\xardspace{    pt}%");
  texout.work.push_back(std::string(tex::hardspaceMark));
  // One value of each kind is supplied, so filling a literal "\\ask" as well would leave the real
  // mark without a value and stop the program.
  texout.askValues = {2.5};
  texout.hardspaces = {3.0};
  std::vector<std::string> out = assembled();
  // An assertion, since the lines below index into the result.
  ASSERT_EQ(out.size(), kFrame.size() + 3);
  EXPECT_EQ(out[kFrame.size()], "\\asking\\ask\\ast{2.50}     {}\\task\\ask");
  EXPECT_EQ(out[kFrame.size() + 1], "\\xardspace{    pt}%");
  EXPECT_EQ(out[kFrame.size() + 2], "\\hardspace{ 3.0pt}%");
}

TEST(Assemble, ReadmodLinesOnlyWhenPending) {
  startAssembly();
  texout.work = kFrame;
  texout.work.push_back("\\readmod{job}");
  texout.afterReadmod = {"\\def\\mod{1}"};
  std::vector<std::string> out = assembled();
  EXPECT_EQ(out.back(), "\\readmod{job}");
}

// Each EXPECT_EXIT body runs in a child process, so neither the stop nor the redirected console
// touches this one, and texout.work can be edited from case to case.
TEST(Assemble, RefusesWhatItCannotDo) {
  startAssembly();
  texout.work = kFrame;
  texout.work.push_back(std::string(tex::hardspaceMark));
  std::string dir = tempDir();
  EXPECT_EXIT(toStderr([&] { tex::assemble(dir, "job"); }), ::testing::ExitedWithCode(1),
              "Too few \\\\xardspace values in assemble");
  texout.work.back() = std::string(tex::askMark);
  EXPECT_EXIT(toStderr([&] { tex::assemble(dir, "job"); }), ::testing::ExitedWithCode(1),
              "Too few \\\\ask values in assemble");
  // With the last mark gone no value is missing, which leaves the absent directory as the reason
  // to stop.
  texout.work.pop_back();
  EXPECT_EXIT(toStderr([&] { tex::assemble(dir + "no/such/", "job"); }), ::testing::ExitedWithCode(1),
              "Cannot create the TeX file .*no/such/job.tex");
  std::system(("rm -rf '" + dir + "'").c_str());
}
