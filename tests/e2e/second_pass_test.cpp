// The frame the second pass writes around the bars: bar counts, plain and
// special bar lines, system and page breaks, the end of the piece.
#include <gtest/gtest.h>

#include "harness.h"

static std::vector<std::string> texOf(const std::string& score, ZubRun* run = nullptr) {
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", score}};
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, 0) << r.console;
  if (run) *run = r;
  return lines(r.files["job.tex"]);
}

// The frame after the preamble: the lines between the bars, without the
// bar-count comments and the bars' own music.
static std::vector<std::string> body(const std::vector<std::string>& tex) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : tex) {
    bool music = l.rfind("\\pnotes", 0) == 0 || l.rfind("\\def\\atnextbar", 0) == 0;
    if (in && !music && l.rfind("% Bar count", 0) != 0) out.push_back(l);
    if (l.rfind("\\startmuflex", 0) == 0) in = true;
  }
  return out;
}

static std::string bars(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? " | rp" : "rp";
  return s + " /\n";
}

TEST(SecondPass, BarCountsBarLinesAndSystemBreaks) {
  ZubRun r;
  // A pickup, then 5 bars on 2 systems: bars 0-2 and 3-5... as the layout decides.
  auto tex = texOf("1 1 4 4 4 4 1 0 1 2 20 0\nP\nt\n./\nr4 | " + bars(5), &r);
  std::vector<std::string> counts;
  for (const std::string& l : tex)
    if (l.rfind("% Bar count", 0) == 0) counts.push_back(l);
  EXPECT_EQ(counts, (std::vector<std::string>{"% Bar count 0", "% Bar count 1", "% Bar count 2", "% Bar count 3",
                                              "% Bar count 4", "% Bar count 5"}));
  auto b = body(tex);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b.front(), "\\advance\\barno by -1");
  // Every bar line inside a system is drawn; the system break draws its own.
  EXPECT_EQ(std::count(b.begin(), b.end(), "\\alaligne"), 1);
  EXPECT_EQ(std::count(b.begin(), b.end(), "\\bar"), 4);
  EXPECT_EQ(b[b.size() - 3], "\\Endpiece");
  EXPECT_EQ(b.back(), "\\bye");
  // The second pass shows its bars too.
  auto out = lines(r.console);
  auto start = std::find(out.begin(), out.end(), " Starting second ZUB pass");
  ASSERT_NE(start, out.end());
  EXPECT_NE(std::find_if(start, out.end(), [](const std::string& l) { return l.find("  Bar 5") != std::string::npos; }),
            out.end());
}

TEST(SecondPass, PageBreakEndsThePageAndOpensTheNextWithItsStaffDistance) {
  // 24 one-bar systems on two pages of 12.
  auto b = body(texOf("1 1 2 4 2 4 0 0 2 24 20 0\nP\nt\n./\n" + bars(12) + bars(12)));
  auto stop = std::find(b.begin(), b.end(), "\\stoppiece%");
  ASSERT_NE(stop, b.end());
  ASSERT_GE(b.end() - stop, 3);
  EXPECT_EQ(stop[1].rfind("\\vskip", 0), 0u) << stop[1];
  EXPECT_NE(stop[1].find("\\Interligne\\eject%"), std::string::npos) << stop[1];
  EXPECT_EQ(stop[2].rfind("\\interstaff{", 0), 0u) << stop[2];
  EXPECT_NE(stop[2].find("}\\contpiece"), std::string::npos) << stop[2];
  EXPECT_EQ(std::count(b.begin(), b.end(), "\\alaligne"), 22);
  EXPECT_EQ(std::count(b.begin(), b.end(), "\\stoppiece%"), 1);
  EXPECT_NE(b[b.size() - 2].find("\\Interligne\\eject\\endmuflex"), std::string::npos) << b[b.size() - 2];
}

TEST(SecondPass, ChangesAndRepeatsAtSystemStartsAndInsideSystems) {
  const struct {
    const char* what;
    int nsyst;
    std::string body;
    std::vector<std::string> expected;  // the lines after the preamble, bar counts left out
  } cases[] = {
      {"key change at a system start, left repeat at the next", 3,
       "rp | rp /\nK+0-2 rp | rp /\nRl rp | rp /\n",
       {"\\bar", "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{-2}%", "\\advance\\barno-1%",
        "\\xchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\ZUBbarnotrue\\contpiece%", "\\bar",
        "\\setdoublebar", "\\alaligne", "\\advance\\barno-1\\leftrepeat", "\\bar", "\\Endpiece"}},
      {"key change and repeats inside one system", 1,
       "rp | rp Rl | K+0-2 rp | rp Rr | rp | rp /\n",
       {"\\bar", "\\setleftrepeat", "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{-2}%",
        "\\zchangecontext\\addspace{-.5\\afterruleskip}%", "\\bar", "\\setrightrepeat", "\\bar", "\\bar",
        "\\Endpiece"}},
      {"key change inside a bar: at the next bar line", 1, "rp | c2 K+0-2 c2 | rp /\n",
       {"\\bar", "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{-2}%",
        "\\zchangecontext\\addspace{-.5\\afterruleskip}%", "\\Endpiece"}},
      {"... inside a block's last bar: at the next block's first bar line", 1, "rp | c2 K+0-2 c2 /\nrp /\n",
       {"\\bar", "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{-2}%",
        "\\zchangecontext\\addspace{-.5\\afterruleskip}%", "\\Endpiece"}},
      {"... inside a system's last bar: at the next system's start", 2, "rp | c2 K+0-2 c2 /\nL2\nrp | rp /\n",
       {"\\bar", "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{-2}%", "\\advance\\barno-1%",
        "\\xchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\ZUBbarnotrue\\contpiece%", "\\bar",
        "\\Endpiece"}},
      {"... at a double bar inside the bar: there", 1, "rp | c2 Rd K+0-2 c2 | rp /\n",
       {"\\bar", "\\advance\\barno-1%", "\\doublebar", "\\generalsignature{-2}%",
        "\\zchangecontext\\addspace{-.5\\afterruleskip}%", "\\bar", "\\Endpiece"}},
      // The signs' room is counted: each system fits its line.
      {"double bar inside a bar", 1, "rp | c2 Rd c2 | rp /\n", {"\\bar", "\\advance\\barno-1%", "\\doublebar", "\\bar", "\\Endpiece"}},
      {"left repeat at a system start", 2, "rp | rp /\nRl rp | rp /\n",
       {"\\bar", "\\setdoublebar", "\\alaligne", "\\advance\\barno-1\\leftrepeat", "\\bar", "\\Endpiece"}},
      {"volta over a bar, closed", 3,
       "rp | V1 rp | Vb rp | rp | rp | rp /\n",
       {"\\Setvolta{1}%", "\\bar", "\\endvoltabox", "\\alaligne", "\\bar", "\\alaligne", "\\bar", "\\Endpiece"}},
      {"page spread marks of \"Ae\"", 4, "Ae rp | rp | rp | rp /\nrp | rp | rp | rp /\n",
       {"\\global\\parskip 0pt plus 12\\Interligne minus 99\\Interligne%", "\\starteq%", "\\bar", "\\alaligne",
        "\\bar", "\\alaligne", "\\endeq%", "\\bar", "\\alaligne", "\\bar", "\\Endpiece"}},
      {"repeat at the end of the piece", 3, "rp | rp | rp | rp | rp | rp Rr /\n",
       {"\\bar", "\\alaligne", "\\bar", "\\alaligne", "\\bar", "\\setrightrepeat\\endpiece"}},
  };
  for (const auto& c : cases) {
    auto b = body(texOf("1 1 4 4 4 4 0 0 1 " + std::to_string(c.nsyst) + " 20 0\nP\nt\n./\n" + c.body));
    ASSERT_GE(b.size(), 2u) << c.what;
    b.resize(b.size() - 2);  // the page end and \bye
    EXPECT_EQ(b, c.expected) << c.what;
  }
}

// Key changes of one to seven accidentals, with naturals for what they
// cancel, at a bar line, at a double bar inside a bar, and shown at the end
// of the system before, in both music sizes: every system fits its line
// (the harness typesets each score and fails on an overfull box).
TEST(SecondPass, KeyChangesOfEverySizeFitTheirSystems) {
  const char* bodies[] = {
      "rp | K+0-1 c2 c2 | rp /\n",         "rp | K+0+7 c2 c2 | rp /\n",
      "K+0-2 rp /\nK+0+3 c2 c2 | rp /\n",  "rp | c2 Rd K+0-2 c2 | rp /\n",
      "rp | c2 Rd K+0+5 c2 | rp /\n",      "rp | rp /\nL2\nK+0-1 rp | rp /\n",
      "rp | rp /\nL2\nK+0+4 rp | rp /\n",
  };
  for (const char* size : {" 20 0", " 16 0"})
    for (const char* body : bodies) {
      ZubRun r = runJob(std::string("1 1 4 4 4 4 0 0 1 2") + size + "\nP\nt\n./\n" + body);
      EXPECT_EQ(r.status, 0) << body << r.console;
    }
}

// A key change written in the upper staff counts as one of voice 1 at the
// same time: at a bar line there, inside a bar at the next bar line.
TEST(SecondPass, KeyChangeReadInAnotherStaff) {
  const std::string setup = "2 1 4 4 4 4 0 0 1 1 20 0\nPiano\nbt\n./\n";
  const std::string change = "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{2}%";
  const struct {
    const char* what;
    std::string body;
    int before;  // the bar count line the change comes after
  } cases[] = {
      {"at a block's start", "c0 /\nc0 /\nc0 /\nK+0+2 c0 /\n", 2},
      {"inside a bar", "c0 | c0 /\nc0 | c0 /\nc0 | c0 /\nc2 K+0+2 c2 | c0 /\n", 4},
      {"inside a block's last bar", "c0 | c0 /\nc0 | c0 /\nc0 | c0 /\nc0 | c2 K+0+2 c2 /\nc0 /\nc0 /\n", 5},
  };
  for (const auto& c : cases) {
    auto tex = texOf(setup + c.body);
    auto at = std::find(tex.begin(), tex.end(), change);
    ASSERT_NE(at, tex.end()) << c.what;
    auto count = std::find_if(std::make_reverse_iterator(at), tex.rend(),
                              [](const std::string& l) { return l.rfind("% Bar count", 0) == 0; });
    ASSERT_NE(count, tex.rend()) << c.what;
    EXPECT_EQ(*count, "% Bar count " + std::to_string(c.before)) << c.what;
    EXPECT_EQ(std::count(tex.begin(), tex.end(), change), 1) << c.what;
  }
}
