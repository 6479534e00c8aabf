#include "driver/run_sequence.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "base/diagnostics.h"
#include "base/job_name.h"
#include "base/output_file.h"
#include "driver/optimizer.h"
#include "input/line_store.h"
#include "layout/first_pass.h"
#include "linestore.h"
#include "midi/midi_file.h"
#include "midiinput.h"
#include "runstate.h"
#include "setup.h"
#include "tex/second_pass.h"

RunState run;

void resetRunState() {
  run.jobname.clear();
  run.joblen = 0;
  run.inputName.clear();
  run.optimize = false;
  run.decidebars = true;
  run.ncalls = 0;
  run.pass = 0;
  run.texon = false;
  run.midiRequested = false;
  run.nsyst = 0;
  run.sysbars.fill(0);
}

namespace driver {

using base::closeLog;
using base::consoleOut;
using base::errstop;
using base::msgout;
using base::openLog;

static const char* const banner = "This is ZUB, Version 2.404, 16 July 2002";

static const char* const usage =
    "Usage: zub [-o] JOB\n"
    "Reads the score JOB.zub (or JOB.ZUB), checks it, and writes JOB.tex for\n"
    "MusiXTeX into the directory its setup names; without JOB, asks for it.\n"
    "  -o         choose the line breaks that space the systems most evenly\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "Messages go to the console and to JOB.zml.  Each input error and warning\n"
    "also goes to standard error as JOB.zub:LINE:COLUMN: error: MESSAGE (or\n"
    "warning:), the form editors jump to.  zubpdf JOB also typesets JOB.pdf.\n";

static bool fileExists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

static bool isControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

// A job name is 1 to 44 characters; trailing blanks do not count.  Every
// file name of the run is built from it, so it may hold no control
// character: a NUL would end the name where the file system reads it.
static std::string checkedJobName(std::string name) {
  std::size_t last = name.find_last_not_of(' ');
  name = last == std::string::npos ? std::string() : name.substr(0, last + 1);
  if (name.size() > static_cast<std::size_t>(limits::jobNameLength)) {
    consoleOut("Jobname is too long. Try again.");
    errstop();
  }
  if (name.empty()) {
    consoleOut("No was jobname entered. Try again.");
    errstop();
  }
  for (char c : name)
    if (isControl(c)) {
      consoleOut("Jobname cannot contain control characters. Try again.");
      errstop();
    }
  return name;
}

// "--help" or "--version" as the only argument prints the usage or the
// version, as programs do, unless a score of that name exists: then it is
// the job's name.
static bool answeredOption(int argc, char** argv) {
  if (argc != 2) return false;
  std::string arg = argv[1];
  if (arg != "--help" && arg != "--version") return false;
  if (fileExists(arg + ".zub") || fileExists(arg + ".ZUB")) return false;
  std::fputs(arg == "--help" ? usage : banner, stdout);
  if (arg == "--version") std::fputc('\n', stdout);
  return true;
}

// Chooses the job from the arguments: none (ask on the console), a name,
// "-o" and a name, or a name followed by arguments that are ignored.
static void takeJobName(int argc, char** argv) {
  int nargs = argc - 1;
  std::string name;
  if (nargs == 0) {
    consoleOut("You could have entered a jobname on the command line,");
    consoleOut("      but you may enter one now:");
    std::fflush(stdout);
    std::getline(std::cin, name);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    nargs = 1;
  } else {
    name = argv[1];
  }
  name = checkedJobName(name);
  if (nargs == 2) {
    if (name != "-o") {
      consoleOut("Illegal option on command line");
      errstop();
    }
    run.optimize = true;
    name = checkedJobName(argv[2]);
  }
  run.jobname = base::stripJobExtension(name);
  run.joblen = static_cast<int>(run.jobname.size());
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

static void readInput() {
  std::string lower = run.jobname + ".zub";
  std::string upper = run.jobname + ".ZUB";
  if (fileExists(lower)) run.inputName = lower;
  else if (fileExists(upper)) run.inputName = upper;
  else {
    consoleOut("Cannot find file " + lower);
    errstop();
  }
  base::protectInput(run.inputName);
  std::string logName = run.jobname + ".zml";
  base::OutputResult opened = openLog(logName);
  if (opened == base::OutputResult::CannotCreate) {
    consoleOut("Cannot open the log file " + logName);
    errstop();
  }
  if (opened != base::OutputResult::Written) {
    consoleOut(base::outputFailure(opened, "log file", logName));
    errstop();
  }
  msgout(banner);
  msgout("Opening " + run.inputName);
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(run.inputName.c_str(), "rb"));
  if (!f) {
    msgout("Cannot read file " + run.inputName);
    errstop();
  }
  input::loadLines(f.get());
}

int runZub(int argc, char** argv) {
  resetRunState();
  resetLineStoreRun();
  if (answeredOption(argc, argv)) return 0;
  resetMidiInputRun();
  takeJobName(argc, argv);
  readInput();

  // With -o the first round of the optimizer starts here; "Ao" in the
  // input switches the mode on only while this first pass reads it.
  if (run.optimize) msgout("Starting an iteration");
  // After this: the score is checked, measured and laid out in systems and pages.
  layout::firstPass();
  if (run.optimize) {
    // After this: the bars are spread as evenly as single moves make them,
    // and the TeX file is written.
    optimize();
    return closeLog() ? 0 : 1;
  }
  // After this: the TeX file is written.
  tex::secondPass(true);
  // After this: the MIDI file is written, when the score asked for one.
  if (run.midiRequested && !run.optimize) {
    std::string name = setup.pathq + run.jobname + ".mid";
    msgout("");
    msgout("Writing " + name);
    midi::writemidi(name, run.jobname);
  }
  return closeLog() ? 0 : 1;
}

}  // namespace driver
