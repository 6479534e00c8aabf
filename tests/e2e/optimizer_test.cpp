// The optimizing mode: the rounds of moves with their console and log
// lines, the refusals, the "Ao" option, and the fast trials against trials
// that run both passes whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "score_gen.h"

// One staff in 4/4 on one page with nsyst systems and the given body.
static std::string melody(int nsyst, const std::string& body, int npages = 1) {
  return "1 1 4 4 4 4 0 0 " + std::to_string(npages) + " " + std::to_string(nsyst) + " 20 0\nPiano\nt\n./\n" + body;
}

// The lines a message line gives in the log: msgout's lines lose the
// console's leading blank, free-form and bar-count lines keep it.
static std::vector<std::string> logForm(const std::vector<std::string>& console) {
  static const std::vector<std::string> msg = {" Starting an iteration", " Initial bars/system:", " Final bars/system:",
                                               " Sorry, must have npages>0 for optimization."};
  std::vector<std::string> out;
  for (const std::string& l : console)
    out.push_back(std::find(msg.begin(), msg.end(), l) != msg.end() ? l.substr(1) : l);
  return out;
}

static std::vector<std::string> after(const std::vector<std::string>& all, std::size_t skip) {
  return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())), all.end());
}

// Every trial writes again only the systems a move changes; the result must
// be what trials running both passes whole give, byte for byte: console,
// editor lines, log, TeX file and exit status.
static void expectFastTrialsExact(const std::string& what, const std::string& score,
                                  const std::vector<std::string>& args = {"-o", "job"}) {
  ZubInput fast;
  fast.args = args;
  fast.files = {{"job.zub", score}};
  ZubInput full = fast;
  fast.env = {"ZUB_TRIALS_MUST_AGREE=1"};  // no quiet search again with whole passes
  full.env = {"ZUB_FULL_TRIALS=1"};
  ZubRun a = runZub(fast);
  ZubRun b = runZub(full);
  EXPECT_EQ(a.status, b.status) << what;
  EXPECT_EQ(a.console, b.console) << what;
  EXPECT_EQ(a.errors, b.errors) << what;
  EXPECT_EQ(a.log, b.log) << what;
  EXPECT_EQ(a.files, b.files) << what;
}

struct OptimizerCase {
  const char* what;
  std::vector<std::string> args;
  std::string score;
  int status;
  std::vector<std::string> console;  // every console line after the banner and "Opening job.zub"
};

TEST(Optimizer, RoundsMovesAndReports) {
  const OptimizerCase cases[] = {
      {"one move improves, the next round finds none", {"-o", "job"}, melody(3, "c0 | c0 | c0 | c0 /\n"), 0,
       {" Starting an iteration", " isysu= 2", " Improved with iup,idown,devnorm: 2 3 0.275331", "       1  2  1",
        " Starting an iteration", " isysu= 3", " isysu= 1", " isysu= 2", " Optimum located, numit: 2 ,  ncalls: 5",
        " Final error: 0.275331 , initial error: 0.280082", " Percentage improvement: 1.69625",
        " Initial bars/system:", "       1  1  2", " Final bars/system:", "       1  2  1"}},
      // Round 2 takes a move from system 1 to system 3, which shifts system 2 by a bar.
      {"the first improving move of each round is taken", {"-o", "job"}, melody(3, "c0 | c0 | c0 | c2 e /\nc0 /\n"), 0,
       {" Starting an iteration", " isysu= 2", " Improved with iup,idown,devnorm: 2 3 0.402686", "       2  2  1",
        " Starting an iteration", " isysu= 3", " Improved with iup,idown,devnorm: 3 1 0.382022", "       1  2  2",
        " Starting an iteration", " isysu= 1", " isysu= 2", " isysu= 3", " Optimum located, numit: 3 ,  ncalls: 8",
        " Final error: 0.382022 , initial error: 0.409657", " Percentage improvement: 6.74595",
        " Initial bars/system:", "       2  1  2", " Final bars/system:", "       1  2  2"}},
      {"no move helps", {"-o", "job"}, melody(3, "c0 | c2 e | c4 d e f | c4 d e f /\n"), 0,
       {" Starting an iteration", " isysu= 2", " isysu= 3", " isysu= 1", " Optimum located, numit: 1 ,  ncalls: 3",
        " Final error: 0.12385 , initial error: 0.12385", " Percentage improvement: 0", " Initial bars/system:",
        "       2  1  1", " Final bars/system:", "       2  1  1"}},
      {"one system: nothing to move, no spread", {"-o", "job"}, melody(1, "c0 | c2 e /\n"), 0,
       {" Starting an iteration", " isysu= 1", " Optimum located, numit: 1 ,  ncalls: 1",
        " Final error: 0 , initial error: 0", " Percentage improvement: 0", " Initial bars/system:", "       2",
        " Final bars/system:", "       2"}},
      // System 1 is the tightest, but it has only its one bar.
      {"a system of one bar keeps it", {"-o", "job"}, melody(3, "c0 | c0 | c0 /\n"), 0,
       {" Starting an iteration", " isysu= 2", " isysu= 3", " isysu= 1", " Optimum located, numit: 1 ,  ncalls: 1",
        " Final error: 0.0151949 , initial error: 0.0151949", " Percentage improvement: 0", " Initial bars/system:",
        "       1  1  1", " Final bars/system:", "       1  1  1"}},
      // The tightest system, 1, would give its bar 2 to system 2 and move
      // the forced break at bar 3; system 3 gives its bar instead.
      {"a forced line break keeps its bar", {"-o", "job"}, melody(3, "c0 | c0 | L2 c0 | c0 | c0 /\n"), 0,
       {" Starting an iteration", " isysu= 2", " Improved with iup,idown,devnorm: 2 3 0.358134", "       2  2  1",
        " Starting an iteration", " isysu= 3", " isysu= 2", " isysu= 1", " Optimum located, numit: 2 ,  ncalls: 4",
        " Final error: 0.358134 , initial error: 0.36505", " Percentage improvement: 1.89467",
        " Initial bars/system:", "       2  1  2", " Final bars/system:", "       2  2  1"}},
      // The first trial first pass refuses, after the first round's trial.
      {"npages 0 is refused", {"-o", "job"},
       melody(2, "c0 | c4 d e f | c0 | c1 d e f g a b c c d e f g a b c /\n", 0), 1,
       {" Starting an iteration", " isysu= 2", " Sorry, must have npages>0 for optimization."}},
      // "Ao" switches the mode on while the first pass reads: that pass
      // starts as an ordinary one, and the first round has no heading.
      {"Ao in the input, two moves", {"job"}, melody(3, "Ao c0 | c0 | c0 | c2 e /\nc0 /\n"), 0,
       {"", " Starting first ZUB pass", " isysu= 2", " Improved with iup,idown,devnorm: 2 3 0.402686", "       2  2  1",
        " Starting an iteration", " isysu= 3", " Improved with iup,idown,devnorm: 3 1 0.382022", "       1  2  2",
        " Starting an iteration", " isysu= 1", " isysu= 2", " isysu= 3", " Optimum located, numit: 3 ,  ncalls: 8",
        " Final error: 0.382022 , initial error: 0.409657", " Percentage improvement: 6.74595",
        " Initial bars/system:", "       2  1  2", " Final bars/system:", "       1  2  2"}},
  };
  for (const OptimizerCase& c : cases) {
    ZubInput input;
    input.args = c.args;
    input.files = {{"job.zub", c.score}};
    ZubRun r = runZub(input);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.console;
    EXPECT_EQ(after(lines(r.console), 2), c.console) << c.what;
    std::vector<std::string> log = logForm(c.console);
    if (c.console.front().empty()) log.erase(log.begin());  // the log has no empty line before the first pass
    EXPECT_EQ(after(lines(r.log), 2), log) << c.what << "\n" << r.log;
    EXPECT_EQ(r.files.count("job.tex"), c.status == 0 ? 1u : 0u) << c.what;
    EXPECT_EQ(r.errfile, "     0\n") << c.what;
    expectFastTrialsExact(c.what, c.score, c.args);
  }
}

// The TeX file is the one an ordinary run writes when forced line breaks
// give it the distribution the optimizer found (1, 2 and 1 bars).
TEST(Optimizer, WritesTheTexFileOfTheFinalDistribution) {
  ZubInput input;
  input.args = {"-o", "job"};
  input.files = {{"job.zub", melody(3, "c0 | c0 | c0 | c0 /\n")}};
  ZubRun optimized = runZub(input);
  ZubRun forced = runJob(melody(3, "c0 | L2 c0 | c0 | L3 c0 /\n"));
  ASSERT_EQ(optimized.status, 0) << optimized.console;
  ASSERT_EQ(forced.status, 0) << forced.console;
  EXPECT_EQ(optimized.files["job.tex"], forced.files["job.tex"]);
  EXPECT_EQ(lines(optimized.console).back(), "       1  2  1");  // no "Writing" lines in this mode
}

// A score with two staves, second voices, key, meter and clef changes,
// repeats, voltas, accidentals, dots and flags, where bars move.
static const char* kMixedScore = R"(2 1 4 4 4 4 0 1 2 7 20 0.08
Piano
bt
./
c24 e | g e | Ct c45 d e f | g2 c2 | c44 d e f | g8 a b c g4 f /
e44s g c g | e8d f1 g4 a8 b c4 | c4 c c c | c0 | e2 g | cs4 d e8 f g4 /
c24 e | Cb g23 e | c e Rl | g c | e4 f g a | b0 /
e44 g c g | e g c g | c c f c | c0 | c8 d e f g a b c | c0 /
K+0-2 c24 e | g e V1 | c4 d e f | g2 c2 Rr | c4 e g c | c0 /
e44 g c g | e g c g | c c cn c | c0 | c2 d4d e8 | c0 /
m3434 c44 e g | g e c | Vb c d e | g2 c4 | c4 e g | c2d Rd /
e44 g c | e g c | c c c | c2d | e8 f g a b c | c2d /
)";

// Every score of the examples and of the typesetting fixtures, by name.
static std::vector<std::pair<std::string, std::string>> sourceScores() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* dir : {"/examples", "/tests/typeset"}) {
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZUB_SOURCE_DIR) + dir))
      if (e.path().extension() == ".zub") paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      std::ifstream f(path);
      std::stringstream ss;
      ss << f.rdbuf();
      out.emplace_back(path.filename().string(), ss.str());
    }
  }
  return out;
}

// The score with its setup asking for nsyst systems (on at most as many
// pages as before, and at least one); "" when no setup line is found.
static std::string withSystems(const std::string& score, int nsyst) {
  std::stringstream in(score);
  std::string out;
  bool done = false;
  for (std::string line; std::getline(in, line);) {
    if (!done && !line.empty() && line[0] != '%') {
      std::stringstream ls(line);
      std::vector<std::string> t;
      for (std::string w; ls >> w;) t.push_back(w);
      if (t.size() < 10) return "";
      int npages = std::max(1, std::min(std::stoi(t[8]), nsyst));
      t[8] = std::to_string(npages);
      t[9] = std::to_string(nsyst);
      line.clear();
      for (const std::string& w : t) line += (line.empty() ? "" : " ") + w;
      done = true;
    }
    out += line + "\n";
  }
  return out;
}

// So that what a new writer carries from bar to bar is checked as soon as
// a score shows it; with six systems most of them move bars.
TEST(Optimizer, FastTrialsAgreeWithWholePasses) {
  expectFastTrialsExact("mixed score", kMixedScore);
  for (const auto& [name, score] : sourceScores()) expectFastTrialsExact(name, score);
}

TEST(Optimizer, FastTrialsAgreeWithWholePassesOnSixSystems) {
  for (const auto& [name, score] : sourceScores()) {
    std::string six = withSystems(score, 6);
    if (!six.empty()) expectFastTrialsExact(name + " in six systems", six);
  }
}

// Generated scores of 100 to 600 bars; with few systems per page the long
// lines are squeezed and every trial prints the spacing messages too.
TEST(Optimizer, FastTrialsAgreeOnLongScores) {
  struct Gen {
    int bars, staves, systems, pages;
  };
  for (Gen g : {Gen{100, 2, 10, 2}, Gen{300, 1, 15, 2}, Gen{600, 1, 20, 2}}) {
    bench::GenOptions opt;
    opt.bars = g.bars;
    opt.staves = g.staves;
    opt.systems = g.systems;
    opt.pages = g.pages;
    opt.triplets = false;
    opt.seed = 7;
    bench::resolve(opt);
    expectFastTrialsExact(std::to_string(g.bars) + " bars", bench::toZub(opt, bench::generate(opt)));
  }
}
