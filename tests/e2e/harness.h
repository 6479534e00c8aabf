// Runs the zub binary in a fresh directory on given files, arguments and
// standard input, and collects what it left: exit status, console, log,
// error file and every other file it wrote.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct ZubRun {
  int status = -1;
  std::string console;                        // standard output
  std::string errors;                         // standard error
  std::string log;                            // <job>.zml, "" when absent
  std::string errfile;                        // zubaerr.dat, "" when absent
  std::map<std::string, std::string> files;   // every file in the directory after the run
  std::string dir;                            // where it ran
  long peakKb = 0;                            // the run's peak resident size, in KiB
};

struct ZubInput {
  std::map<std::string, std::string> files;  // name -> content, written before the run (with its directories)
  std::vector<std::string> args;             // command-line arguments
  std::string stdinText;                     // fed to standard input
  std::string job = "job";                   // job whose .zml is collected as the log
  std::function<void(const std::string& dir)> before;  // run in the test after the files are written
  std::function<void(const std::string& dir)> after;   // run in the test before the directory is removed
  std::string binary;                        // the program to run, zub when empty
  std::vector<std::string> env;              // "NAME=value" entries set for it
  bool keepDir = false;                      // leave the directory for the caller to remove
  bool texFails = false;                     // its TeX is meant to fail: the .tex it writes is not typeset
};

// A run that exits 0 also has every .tex file it wrote typeset by TeX in
// its directory; a TeX error, an undefined control sequence or an overfull
// box fails the calling test with TeX's message and the bar it stands in.
ZubRun runZub(const ZubInput& input);

// A score of the given body after a one-staff setup in 4/4 with the path line empty.
std::string oneStaffScore(const std::string& body);

// The console lines of a run, each without its line end.
std::vector<std::string> lines(const std::string& text);

// The text of examples/<name>.zub of the source tree, "" when it is missing.
std::string exampleScore(const std::string& name);

// Runs zub on score as job.zub, with stdinText on standard input.
ZubRun runJob(const std::string& score, const std::string& stdinText = "");
// A whole line of out.
bool hasLine(const std::vector<std::string>& out, const std::string& line);

// An input error a score must stop with.
struct InputErrorCase {
  std::string score;
  int line, column, bar;
  std::string message;             // as the error line shows it
  std::vector<std::string> extra;  // further console lines, each whole
};
// Checks the run stops with status 1, the error line, the marker over the
// column, the line number in zubaerr.dat, the extra lines, and the error in
// editor form on standard error.
void expectInputError(const InputErrorCase& c);
