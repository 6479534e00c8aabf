/*
 * Runs the zub binary on scores in a fresh temporary directory and gathers what it left there:
 * exit status, peak memory, console, standard error and written files. After a successful run the
 * .tex files it wrote are typeset as well, so a test also fails when TeX rejects the output,
 * unless its input says that TeX fails. runZub does this work; the helpers after it build small
 * scores, split output into lines and check an input error in its several reports.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "pdf/tex_report.h"

// A file that can't be opened reads as "", the same as an empty one. The callers rely on this: an
// output the program didn't write compares as empty text, and a TeX run without a log is noticed
// by it.
static std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "";
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Writes text to path, making the directories on its way.
static void writeFile(const std::string& path, const std::string& text) {
  // The search starts at 1 so that the leading slash of an absolute path doesn't ask for a
  // directory with no name. "/tmp/a/b.zub" tries "/tmp", then "/tmp/a"; mkdir's failure on those
  // that exist is ignored.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0755);
  std::ofstream f(path, std::ios::binary);
  f << text;
}

// The .tex files under dir (its subdirectories too), as paths below it.
static void texFiles(const std::string& dir, const std::string& below, std::vector<std::string>& out) {
  DIR* d = opendir((dir + "/" + below).c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = below.empty() ? name : below + "/" + name;
    struct stat st;
    if (stat((dir + "/" + path).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      texFiles(dir, path, out);
    else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tex") == 0)
      out.push_back(path);
  }
  closedir(d);
}

// Typesets dir/path in its own directory the way musicians do: pdftex, or
// etex when the file draws with PostScript, with zub.tex of the source tree
// found first. Fails the calling test on the first TeX error and on every
// overfull box, each with the bar it stands in.
static void typesetTex(const std::string& dir, const std::string& path, const std::string& score) {
  // For "sub/job.tex" this gives the directory dir/sub, the name "job.tex" and the job "job",
  // which names the log read below.
  std::size_t slash = path.rfind('/');
  std::string texDir = slash == std::string::npos ? dir : dir + "/" + path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string job = name.substr(0, name.size() - 4);
  std::string tex = readFile(texDir + "/" + name);
  bool postscript = pdf::needsPostScript(tex);
  // The child leaves by _exit when a step fails, so it never returns into the test program or runs
  // its exit handlers a second time.
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(texDir.c_str()) != 0) _exit(127);
    int none = open("/dev/null", O_RDWR);
    dup2(none, 0);
    dup2(none, 1);
    dup2(none, 2);
    // The empty entry after the colon stands for TeX's default search path; without it MusiXTeX
    // and the formats' own files would not be found.
    setenv("TEXINPUTS", (std::string(ZUB_SOURCE_DIR) + "/tex:").c_str(), 1);
    std::vector<const char*> argv = {postscript ? "etex" : "pdftex", "-interaction=nonstopmode", "-no-shell-escape"};
    if (!postscript) argv.push_back("-draftmode");
    // "./" keeps a job named like an option ("--help") a file name.
    std::string file = "./" + name;
    argv.push_back(file.c_str());
    argv.push_back(nullptr);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  // The exit status is not looked at: the log decides. If the TeX program can't be started there
  // is no log, and that is reported as a failure.
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  std::string log = readFile(texDir + "/" + job + ".log");
  auto bar = [&](int line) {
    int b = pdf::barOfLine(tex, line);
    return b < 0 ? std::string("in the preamble") : "in bar " + std::to_string(b);
  };
  std::string what = "TeX on " + path + " of the score\n" + score + "\n";
  if (log.empty()) {
    ADD_FAILURE() << what << (postscript ? "etex" : "pdftex") << " wrote no log";
    return;
  }
  pdf::TexError error = pdf::firstTexError(log);
  if (error.found) {
    std::string context;
    for (const std::string& l : error.context) context += "\n    " + l;
    ADD_FAILURE() << what << "TeX error " << bar(error.line) << " (line " << error.line << "): " << error.message
                  << context;
  }
  for (const pdf::Overfull& box : pdf::overfullBoxes(log))
    // TeX tells the line where the box's paragraph began.
    ADD_FAILURE() << what << box.message << " in the paragraph from line " << box.line << " (" << bar(box.line) << ")";
}

ZubRun runZub(const ZubInput& input) {
  ZubRun result;
  // mkdtemp overwrites the X's in place, so this has to be a writable array.
  char tmpl[] = "/tmp/zub-e2e-XXXXXX";
  result.dir = mkdtemp(tmpl);
  for (const auto& [name, text] : input.files) writeFile(result.dir + "/" + name, text);
  // The scores the tests run also seed the fuzzer's corpus.
  if (const char* corpus = std::getenv("ZUB_E2E_CORPUS")) {
    // Files are named by the hash of their text, so a score used by many tests is stored once.
    mkdir(corpus, 0755);
    for (const auto& [name, text] : input.files)
      if (name.size() > 4 && (name.ends_with(".zub") || name.ends_with(".ZUB")) && text.size() <= 8192)
        writeFile(std::string(corpus) + "/" + std::to_string(std::hash<std::string>{}(text)), text);
  }
  // The harness's own files start with a dot, which keeps them out of result.files below.
  writeFile(result.dir + "/.stdin", input.stdinText);
  if (input.before) input.before(result.dir);

  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(result.dir.c_str()) != 0) _exit(127);
    int in = open(".stdin", O_RDONLY);
    int out = open(".console", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(".errors", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const std::string& e : input.env) {
      // The split is at the first "=", so a value may itself contain one.
      std::size_t eq = e.find('=');
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    const char* binary = input.binary.empty() ? ZUB_BINARY : input.binary.c_str();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary));
    for (const std::string& a : input.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary, argv.data());
    _exit(127);
  }
  int wstatus = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, so the peak isn't mixed with that of earlier runs
  // or of TeX.
  wait4(pid, &wstatus, 0, &usage);
  result.peakKb = usage.ru_maxrss;
  // Death by a signal becomes 128 plus its number, as in a shell: signal 11 gives 139. 127 can
  // mean that the binary was not started.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.console = readFile(result.dir + "/.console");
  result.errors = readFile(result.dir + "/.errors");
  result.log = readFile(result.dir + "/" + input.job + ".zml");
  result.errfile = readFile(result.dir + "/zubaerr.dat");
  // Only the top directory is read, and before TeX runs, so TeX's logs and output don't appear in
  // result.files; the input files do.
  if (DIR* d = opendir(result.dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name[0] == '.') continue;
      result.files[name] = readFile(result.dir + "/" + name);
    }
    closedir(d);
  }
  if (input.after) input.after(result.dir);
  if (result.status == 0 && !input.texFails) {
    std::vector<std::string> written;
    texFiles(result.dir, "", written);
    auto score = input.files.find(input.job + ".zub");
    // A .tex file the test itself supplied is not typeset, only those that appeared during the
    // run.
    for (const std::string& path : written)
      if (!input.files.count(path)) typesetTex(result.dir, path, score == input.files.end() ? "" : score->second);
  }
  if (!input.keepDir && !std::getenv("ZUB_KEEP_E2E")) {
    std::string cmd = "rm -rf '" + result.dir + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
  }
  return result;
}

std::string oneStaffScore(const std::string& body) {
  return "1 1 4 4 4 4 0 0 1 1 20 0\n"
         "Piano\n"
         "t\n"
         "./\n" +
         body;
}

std::vector<std::string> lines(const std::string& text) {
  // A final newline adds no empty entry, but blank lines inside are kept: "a\n\nb\n" gives "a",
  // "", "b".
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) out.push_back(line);
  return out;
}

ZubRun runJob(const std::string& score, const std::string& stdinText) {
  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", score}};
  input.stdinText = stdinText;
  return runZub(input);
}

bool hasLine(const std::vector<std::string>& out, const std::string& line) {
  return std::find(out.begin(), out.end(), line) != out.end();
}

// Checks one error in four places: the console message, the marker line after it, zubaerr.dat and
// standard error. The ASSERTs end only this function, so the calling test goes on to its next
// case.
void expectInputError(const InputErrorCase& c) {
  ZubRun r = runJob(c.score);
  std::string head = " ERROR in line " + std::to_string(c.line) + ", bar " + std::to_string(c.bar) + " " + c.message;
  EXPECT_EQ(r.status, 1) << head << "\n" << r.console;
  auto out = lines(r.console);
  auto at = std::find(out.begin(), out.end(), head);
  ASSERT_NE(at, out.end()) << head << "\n" << r.console;
  ASSERT_LT(at + 1, out.end());
  EXPECT_EQ(at[1], std::string(static_cast<std::size_t>(c.column), ' ') + "v") << head;
  EXPECT_EQ(r.errfile, std::string(6 - std::to_string(c.line).size(), ' ') + std::to_string(c.line) + "\n") << head;
  for (const std::string& l : c.extra) EXPECT_TRUE(hasLine(out, l)) << head << ": " << l << "\n" << r.console;
  // The same error in editor form is the last line on standard error.
  auto err = lines(r.errors);
  std::string editor = "job.zub:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": error: " + c.message;
  EXPECT_TRUE(!err.empty() && err.back() == editor) << editor << "\n" << r.errors;
}

std::string exampleScore(const std::string& name) {
  return readFile(std::string(ZUB_SOURCE_DIR) + "/examples/" + name + ".zub");
}
