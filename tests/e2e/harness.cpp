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
#include <sstream>

static std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "";
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Writes text to path, making the directories on its way.
static void writeFile(const std::string& path, const std::string& text) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0755);
  std::ofstream f(path, std::ios::binary);
  f << text;
}

ZubRun runZub(const ZubInput& input) {
  ZubRun result;
  char tmpl[] = "/tmp/zub-e2e-XXXXXX";
  result.dir = mkdtemp(tmpl);
  for (const auto& [name, text] : input.files) writeFile(result.dir + "/" + name, text);
  // The scores the tests run also seed the fuzzer's corpus.
  if (const char* corpus = std::getenv("ZUB_E2E_CORPUS")) {
    mkdir(corpus, 0755);
    for (const auto& [name, text] : input.files)
      if (name.size() > 4 && (name.ends_with(".zub") || name.ends_with(".ZUB")) && text.size() <= 8192)
        writeFile(std::string(corpus) + "/" + std::to_string(std::hash<std::string>{}(text)), text);
  }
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
  wait4(pid, &wstatus, 0, &usage);
  result.peakKb = usage.ru_maxrss;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.console = readFile(result.dir + "/.console");
  result.errors = readFile(result.dir + "/.errors");
  result.log = readFile(result.dir + "/" + input.job + ".zml");
  result.errfile = readFile(result.dir + "/zubaerr.dat");
  if (DIR* d = opendir(result.dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name[0] == '.') continue;
      result.files[name] = readFile(result.dir + "/" + name);
    }
    closedir(d);
  }
  if (input.after) input.after(result.dir);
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
