// No file is ever lost: names with control characters are refused, every
// output is replaced whole or not at all, links at an output name are
// replaced rather than written through, and no output may be the input.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "harness.h"

static const std::string kScore = oneStaffScore("c44 d e f /\n");
// With a MIDI setting the run writes a MIDI file as well.
static const std::string kMidiScore = oneStaffScore("It96 c44 d e f /\n");

static std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

static void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

static bool isLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Names in dir that a run left behind as temporary files (".<name>.XXXXXX").
static std::vector<std::string> leftovers(const std::string& dir) {
  std::vector<std::string> found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 1 && name[0] == '.' && name != ".." && name != ".stdin" && name != ".console" &&
          name != ".errors")
        found.push_back(name);
    }
    closedir(d);
  }
  return found;
}

TEST(OutputFiles, ControlCharactersInFileNamesAreRefused) {
  // A NUL in the path line would end the TeX file's name early: "job.zub\0/job.tex" opened job.zub.
  ZubInput path;
  path.args = {"job"};
  path.files = {{"job.zub", std::string("1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\njob.zub") + '\0' + "/\nr0 /\n"}};
  ZubRun r = runZub(path);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(hasLine(lines(r.console), " ERROR in line 4, bar 1 The pathname cannot contain control characters!"))
      << r.console;
  EXPECT_TRUE(hasLine(lines(r.console), std::string(8, ' ') + "v")) << r.console;
  EXPECT_EQ(r.files["job.zub"], path.files["job.zub"]);

  // A job name typed at the prompt with a NUL in it named the file "fz" for the log.
  ZubInput typed;
  typed.stdinText = std::string("fz\0job\n", 7);
  typed.files = {{"fz", "keep me\n"}};
  r = runZub(typed);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(hasLine(lines(r.console), " Jobname cannot contain control characters. Try again.")) << r.console;
  EXPECT_EQ(r.files["fz"], "keep me\n");
  EXPECT_EQ(r.files.count("fz.zml"), 0u);
}

TEST(OutputFiles, LinksAtOutputNamesAreReplacedNotFollowed) {
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", kMidiScore}};
  input.before = [](const std::string& dir) {
    ::mkdir((dir + "/victims").c_str(), 0755);
    put(dir + "/victims/tex.txt", "tex victim\n");
    put(dir + "/victims/log.txt", "log victim\n");
    put(dir + "/victims/err.txt", "err victim\n");
    put(dir + "/victims/mid.txt", "mid victim\n");
    EXPECT_EQ(::symlink("victims/tex.txt", (dir + "/job.tex").c_str()), 0);
    EXPECT_EQ(::symlink("victims/log.txt", (dir + "/job.zml").c_str()), 0);
    EXPECT_EQ(::symlink("victims/err.txt", (dir + "/zubaerr.dat").c_str()), 0);
    EXPECT_EQ(::symlink("victims/mid.txt", (dir + "/job.mid").c_str()), 0);
  };
  input.after = [](const std::string& dir) {
    EXPECT_EQ(slurp(dir + "/victims/tex.txt"), "tex victim\n");
    EXPECT_EQ(slurp(dir + "/victims/log.txt"), "log victim\n");
    EXPECT_EQ(slurp(dir + "/victims/err.txt"), "err victim\n");
    EXPECT_EQ(slurp(dir + "/victims/mid.txt"), "mid victim\n");
    for (const char* name : {"/job.tex", "/job.zml", "/zubaerr.dat", "/job.mid"})
      EXPECT_FALSE(isLink(dir + name)) << name;
    EXPECT_TRUE(leftovers(dir).empty());
  };
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.files["job.tex"].substr(0, 17), "%%%%%%%%%%%%%%%%%");
  EXPECT_EQ(r.files["job.mid"].substr(0, 4), "MThd");
  EXPECT_EQ(r.log.substr(0, 8), "This is ");
  EXPECT_EQ(r.errfile, "     0\n");
}

TEST(OutputFiles, AFailedRunKeepsThePreviousOutput) {
  // An input error: the old TeX file is not touched.
  ZubInput bad;
  bad.args = {"job"};
  bad.files = {{"job.zub", oneStaffScore("c44 @ /\n")}, {"job.tex", "old tex\n"}};
  ZubRun r = runZub(bad);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.files["job.tex"], "old tex\n");

  // The TeX file cannot take its name (a directory stands there): reported,
  // and nothing is left behind, neither a half-written file nor a temporary one.
  ZubInput blocked;
  blocked.args = {"job"};
  blocked.files = {{"job.zub", kScore}};
  blocked.before = [](const std::string& dir) { ::mkdir((dir + "/job.tex").c_str(), 0755); };
  blocked.after = [](const std::string& dir) {
    struct stat st;
    EXPECT_TRUE(::stat((dir + "/job.tex").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    EXPECT_TRUE(leftovers(dir).empty()) << leftovers(dir).front();
  };
  r = runZub(blocked);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(hasLine(lines(r.console), " Cannot write the TeX file ./job.tex")) << r.console;

  // Likewise the MIDI file, written after the TeX file.
  blocked.files = {{"job.zub", kMidiScore}};
  blocked.before = [](const std::string& dir) { ::mkdir((dir + "/job.mid").c_str(), 0755); };
  blocked.after = [](const std::string& dir) {
    struct stat st;
    EXPECT_TRUE(::stat((dir + "/job.mid").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    EXPECT_TRUE(leftovers(dir).empty()) << leftovers(dir).front();
  };
  r = runZub(blocked);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(hasLine(lines(r.console), " Cannot write the MIDI file ./job.mid")) << r.console;
}

// However the name leads to the score (a hard link, a symbolic link, a path
// through another directory), the score is not replaced.
TEST(OutputFiles, NoOutputMayBeTheInput) {
  struct Case {
    const char* what;
    std::string pathLine;
    std::function<void(const std::string&)> link;
    std::string message;
  };
  const Case cases[] = {
      {"TeX file hard-linked to the score", "./",
       [](const std::string& d) { EXPECT_EQ(::link((d + "/job.zub").c_str(), (d + "/job.tex").c_str()), 0); },
       " Cannot write the TeX file ./job.tex: it is the input score"},
      {"TeX file in another directory linking back", "sub/",
       [](const std::string& d) {
         ::mkdir((d + "/sub").c_str(), 0755);
         EXPECT_EQ(::symlink("../job.zub", (d + "/sub/job.tex").c_str()), 0);
       },
       " Cannot write the TeX file sub/job.tex: it is the input score"},
      {"log linked to the score", "./",
       [](const std::string& d) { EXPECT_EQ(::symlink("job.zub", (d + "/job.zml").c_str()), 0); },
       " Cannot write the log file job.zml: it is the input score"},
      {"MIDI file linked to the score", "./",
       [](const std::string& d) { EXPECT_EQ(::symlink("job.zub", (d + "/job.mid").c_str()), 0); },
       " Cannot write the MIDI file ./job.mid: it is the input score"},
  };
  for (const Case& c : cases) {
    std::string score = "1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n" + c.pathLine + "\nIt96 c44 d e f /\n";
    ZubInput input;
    input.args = {"job"};
    input.files = {{"job.zub", score}};
    input.before = c.link;
    input.after = [&](const std::string& d) { EXPECT_EQ(slurp(d + "/job.zub"), score) << c.what; };
    ZubRun r = runZub(input);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_TRUE(hasLine(lines(r.console), c.message)) << c.what << "\n" << r.console;
  }
}

// A path outside the working directory is how a user chooses where the TeX
// file goes; the "Writing" line shows where it went.
TEST(OutputFiles, AnAbsolutePathPlacesTheTexFileAndSaysWhere) {
  std::string out;
  ZubInput input;
  input.args = {"job"};
  input.before = [&](const std::string& dir) {
    out = dir + "/out/";
    ::mkdir(out.c_str(), 0755);
    put(dir + "/job.zub", "1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n" + out + "\nc44 d e f /\n");
  };
  input.after = [&](const std::string&) { EXPECT_EQ(slurp(out + "job.tex").substr(0, 17), "%%%%%%%%%%%%%%%%%"); };
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(hasLine(lines(r.console), " Writing " + out + "job.tex")) << r.console;
  EXPECT_EQ(r.files.count("job.tex"), 0u);
}

// Memory does not grow with the length of a line: only its first 128
// characters are kept.  A 64 MB line must not raise the run's peak resident
// size by more than a small fraction of its length.
TEST(InputFile, AnOverlongLineIsCutWithoutHoldingIt) {
  long base = runJob(kScore).peakKb;
  ZubInput input;
  input.args = {"job"};
  input.before = [](const std::string& dir) {
    std::ofstream f(dir + "/job.zub", std::ios::binary);
    f << "1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n./\n";
    std::string chunk;
    for (int i = 0; i < 4096; ++i) chunk += "c4 ";
    for (int i = 0; i < 64 * 1024 * 1024 / static_cast<int>(chunk.size()); ++i) f << chunk;
    f << "/\n";
  };
  input.after = [](const std::string& dir) { ::unlink((dir + "/job.zub").c_str()); };
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, 1);
  // 42 quarters and a "c" fill 128 characters: the last bar is not full.
  EXPECT_TRUE(hasLine(lines(r.console), " ERROR in line 6, bar 11 Block duration not divisible by lenbar!")) << r.console;
  EXPECT_LT(r.peakKb, base + 16 * 1024) << "a normal run peaks at " << base << " KiB";
}
