// libFuzzer target: one input is a whole score.  It is written as fz.zub in
// a scratch directory and zub runs on it from the job name to the TeX file
// and, when the score asks for one, the MIDI file (setup, both passes,
// layout, every writer, assembly; the optimizing mode when the score's "Ao"
// asks for it), in this process.  An input error ends a run through
// errstop, whose stop handler here returns control to the target instead of
// ending the process; the run's records are reset by the next run.  Every
// output stays in the scratch directory: a fuzzing build writes each file
// under its last name component only.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "driver/run_sequence.h"

namespace {

struct Stopped {};

[[noreturn]] void stopRun() { throw Stopped{}; }

std::string scratch;  // the directory the runs take place in
int home = -1;        // the directory libFuzzer works in, for its corpus and artifacts

void removeScratch() {
  if (DIR* d = opendir(scratch.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") unlink((scratch + "/" + name).c_str());
    }
    closedir(d);
  }
  rmdir(scratch.c_str());
}

}  // namespace

// A crash is written where libFuzzer was started unless the command names
// another place: the runs themselves happen in the scratch directory.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  static std::string prefix;
  bool named = false;
  for (int i = 0; i < *argc; ++i) {
    std::string a = (*argv)[i];
    named = named || a.rfind("-artifact_prefix=", 0) == 0 || a.rfind("-exact_artifact_path=", 0) == 0;
    args.push_back((*argv)[i]);
  }
  if (!named) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) std::abort();
    prefix = std::string("-artifact_prefix=") + cwd + "/";
    args.insert(args.begin() + 1, prefix.data());
  }
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();

  char tmpl[] = "/tmp/zub-fuzz-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  scratch = tmpl;
  std::atexit(removeScratch);
  home = open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || !std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "r", stdin)) std::abort();
  base::setStopHandler(stopRun);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (chdir(scratch.c_str()) != 0) std::abort();
  if (std::FILE* f = std::fopen("fz.zub", "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  char program[] = "zub";
  char job[] = "fz";
  char* argv[] = {program, job, nullptr};
  try {
    driver::runZub(2, argv);
  } catch (const Stopped&) {
  }
  if (fchdir(home) != 0) std::abort();
  return 0;
}
