// The TeX file zub writes for scores with an empty body: where it goes,
// what the console and log say, and the preamble lines for varied setups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "harness.h"

static ZubRun runScore(const std::string& score, bool texFails = false) {
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", score}};
  input.texFails = texFails;
  return runZub(input);
}

// Matches a whole line exactly, so a trailing "%" or a leading blank counts. Position and repeats
// are ignored; tests that care about order compare ranges instead.
static bool has(const std::vector<std::string>& all, const std::string& line) {
  return std::find(all.begin(), all.end(), line) != all.end();
}

TEST(TexDocument, OneStaffFrameConsoleAndLog) {
  ZubRun r = runScore(oneStaffScore("rp /\n"));
  ASSERT_EQ(r.status, 0) << r.console;
  // Looking the file up with [] below would insert an empty entry if it were absent, so its
  // presence is checked first.
  ASSERT_TRUE(r.files.count("job.tex")) << r.console;
  std::vector<std::string> tex = lines(r.files["job.tex"]);
  const std::vector<std::string> head = {
      "%%%%%%%%%%%%%%%%%", "%", "% job.tex", "%", "%%%%%%%%%%%%%%%%",
      "\\input musixtex", "\\input zub", "\\input musixmad", "\\normalmusicsize%", "\\nopagenumbers",
      "\\tracingstats=2\\relax", "\\hsize=524pt", "\\vsize740pt", "\\def\\nbinstruments{1}", "\\setstaffs11",
      "\\setclef10", "\\setname1{Piano}", "\\generalsignature{ 0}%", "\\generalmeter{\\meterfrac{4}{4}}%",
      "\\parindent 0pt", "\\elemskip1pt\\afterruleskip1.000pt\\beforeruleskip0pt\\relax"};
  // One line per system gives TeX the elemskip that system really got.
  ASSERT_GE(tex.size(), 8u);
  // Index 7 follows the five comment lines and the first two \input lines. Its numbers depend on
  // the layout, so only the start is compared; the line is then erased so that the rest lines up
  // with the fixed list.
  EXPECT_EQ(tex[7].rfind("\\zubsystemskip{", 0), 0u) << tex[7];
  tex.erase(tex.begin() + 7);
  ASSERT_GE(tex.size(), head.size() + 9);
  EXPECT_EQ(std::vector<std::string>(tex.begin(), tex.begin() + static_cast<long>(head.size())), head);
  // The staff-distance line comes from the layout; then the end of the preamble.
  EXPECT_EQ(tex[head.size() + 1], "\\nostartrule");
  EXPECT_EQ(tex[head.size() + 2], "\\readmod{job}");
  EXPECT_EQ(tex[head.size() + 3], "\\startmuflex\\startpiece\\addspace\\afterruleskip%");
  // Without a pickup the count starts at 1; a pickup bar would be number 0.
  EXPECT_EQ(tex[head.size() + 4], "% Bar count 1");
  // The bar: an empty section, its whole-bar rest centred at the next bar line.
  EXPECT_EQ(tex[head.size() + 5], "\\pnotes{5.66}\\en%");
  EXPECT_EQ(tex[head.size() + 6], "\\def\\atnextbar{\\znotes\\centerbar{\\pausc}\\en}%");
  EXPECT_EQ(tex[head.size() + 7], "\\Endpiece");
  EXPECT_EQ(tex.back(), "\\bye");

  // The console line starts with a blank and the log's copy of it does not, so the two searches
  // below use different strings. The closing three lines are the same in both.
  std::vector<std::string> console = lines(r.console);
  auto at = std::find(console.begin(), console.end(), " Starting second ZUB pass");
  ASSERT_NE(at, console.end()) << r.console;
  EXPECT_EQ(std::vector<std::string>(console.end() - 3, console.end()),
            (std::vector<std::string>{"", " Writing ./job.tex", " Done with second ZUB pass.  Now run TeX"}));
  std::vector<std::string> log = lines(r.log);
  EXPECT_TRUE(has(log, "Starting second ZUB pass"));
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"", " Writing ./job.tex", " Done with second ZUB pass.  Now run TeX"}));
}

TEST(TexDocument, PreambleLinesForVariedSetups) {
  const struct {
    const char* what;
    std::string score;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"instruments of several staves, 6/8, size 16, indented",
       "3 -2 2 1 6 8 6 8 0 0 1 1 16 0.1\nPiano\nFlute\nbtt\n./\nrp /\nrp /\nrp /\n",
       {"\\smallmusicsize%", "\\def\\nbinstruments{2}", "\\setstaffs12", "\\setclef1{60}", "\\setname1{Piano}",
        "\\setstaffs21", "\\setclef20", "\\setname2{Flute}", "\\generalmeter{\\meterfrac{6}{8}}%",
        "\\parindent 52pt"},
       {"\\nostartrule", "\\normalmusicsize%"}},
      {"instrument 10 of two staves, 12/8",
       "11 -10 1 1 1 1 1 1 1 1 1 2 12 8 12 8 0 0 1 1 20 0\n1\n2\n3\n4\n5\n6\n7\n8\n9\nTen   \ntttttttttbt\n./\n"
       "rp /\nrp /\nrp /\nrp /\nrp /\nrp /\nrp /\nrp /\nrp /\nrp /\nrp /\n",
       {"\\def\\nbinstruments{10}", "\\setstaffs91", "\\setstaffs{10}2", "\\setclef{10}{60}", "\\setname{10}{Ten}",
        "\\generalmeter{\\meterfrac{12}{8}}%"},
       {}},
      {"meter symbol C and three sharps over a treble staff", "1 1 4 4 0 6 0 3 1 1 20 0\nP\nt\n./\nrp /\n",
       {"\\generalmeter\\meterC%", "\\generalsignature{ 3}%", "\\def\\raisebarno{4.5\\internote}"}, {}},
      {"three sharps over a bass top staff", "1 1 4 4 4 4 0 3 1 1 20 0\nP\nb\n./\nrp /\n", {},
       {"\\def\\raisebarno{4.5\\internote}"}},
      {"pickup", "1 1 4 4 4 4 1 0 1 1 20 0\nP\nt\n./\nr4 r0 /\n", {"\\advance\\barno by -1"}, {}},
      {"a key change before the first note (of a pickup) is the piece's key",
       "1 1 4 4 4 4 1 0 1 1 20 0\nP\nt\n./\nK+0+3 r4 r0 /\n",
       {"\\generalsignature{ 3}%", "\\def\\raisebarno{4.5\\internote}"},
       {"\\generalsignature{ 0}%", "\\zchangecontext\\addspace{-.5\\afterruleskip}%"}},
  };
  for (const auto& c : cases) {
    ZubRun r = runScore(c.score);
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.console;
    std::vector<std::string> tex = lines(r.files["job.tex"]);
    for (const std::string& l : c.present) EXPECT_TRUE(has(tex, l)) << c.what << ": " << l;
    for (const std::string& l : c.absent) EXPECT_FALSE(has(tex, l)) << c.what << ": " << l;
  }
}

TEST(TexDocument, TopOfFileTexAndOutputDirectory) {
  // mkdtemp overwrites the X's in place, so the template has to be a writable array and not a
  // string literal.
  char tmpl[] = "/tmp/zub-out-XXXXXX";
  // The score's path line is put directly before the file name, hence the closing slash.
  std::string dir = std::string(mkdtemp(tmpl)) + "/";
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", "---\n\\def\\mine{1}   \n---\n1 1 4 4 4 4 0 0 1 1 20 0\nP\nt\n" + dir + "\nrp /\n"}};
  ZubRun r = runZub(input);
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_FALSE(r.files.count("job.tex")) << "written into the output directory only";
  EXPECT_TRUE(has(lines(r.console), " Writing " + dir + "job.tex")) << r.console;
  std::FILE* f = std::fopen((dir + "job.tex").c_str(), "r");
  ASSERT_NE(f, nullptr) << dir;
  std::string text;
  // The character is held in an int so that EOF stays distinct from every byte value.
  for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
  std::fclose(f);
  // The text is already in memory, so the directory can go before the checks on its content.
  std::system(("rm -rf '" + dir + "'").c_str());
  std::vector<std::string> tex = lines(text);
  // Seven lines are needed for indexes 5 and 6: the user's line takes the place right after the
  // five-line header and pushes \input musixtex down by one.
  ASSERT_GE(tex.size(), 7u);
  EXPECT_EQ(tex[5], "\\def\\mine{1}") << "after the comment header, trailing blanks dropped";
  EXPECT_EQ(tex[6], "\\input musixtex");
}

// The final assembly fills in only the marks zub made: a name or a literal
// TeX line of the score that looks like one is copied as it stands, and the
// bar's own hard space and extra spaces are still filled in.
TEST(TexDocument, ScoreTextThatLooksLikeAFillMarkIsCopied) {
  // The text is copied as it stands, so TeX meets "\ask", a macro it does not know.
  ZubRun r = runScore("1 1 4 4 4 4 0 0 1 1 20 0\n\\ask\nt\n./\n\\\\\\xardspace{    pt}%\\ c44 d e f /\n", true);
  ASSERT_EQ(r.status, 0) << r.console;
  std::vector<std::string> tex = lines(r.files["job.tex"]);
  EXPECT_TRUE(has(tex, "\\setname1{\\ask}"));
  EXPECT_TRUE(has(tex, "\\xardspace{    pt}%%"));
}
