// Benchmark of the optimizing mode on a generated score: the zub binary run
// plainly and with -o, time per run and per trial evaluation, beside the
// time TeX takes to typeset what -o wrote.
//   zub_bench_optimizer [--bars N] [--staves N] [--second-voices N] [--systems N] [--pages N]
//                       [--seed N] [--reps N] [--full 0|1] [--tex 0|1] [--zub PATH]
// --full 1 also times trials that run both passes whole (ZUB_FULL_TRIALS),
// once: on 600 bars that takes tens of seconds.  --tex 1 times etex on the
// TeX file (TEXINPUTS must find zub.tex, as in the typesetting tests).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "score_gen.h"

using Clock = std::chrono::steady_clock;

#ifndef ZUB_BINARY
#define ZUB_BINARY "zub"
#endif

// Seconds one shell command takes.
static double timed(const std::string& command) {
  auto t0 = Clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The trial evaluations an -o run reports ("ncalls:" in its log).
static int ncallsOf(const std::string& log) {
  std::ifstream f(log);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string text = ss.str();
  std::size_t at = text.find("ncalls:");
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 7);
}

int main(int argc, char** argv) {
  bench::GenOptions opt;
  opt.staves = 4;
  opt.triplets = false;
  int reps = 5;
  bool full = false;
  bool tex = false;
  std::string zub = ZUB_BINARY;
  for (int i = 1; i + 1 < argc; i += 2) {
    const char* name = argv[i];
    int v = std::atoi(argv[i + 1]);
    if (!std::strcmp(name, "--bars")) opt.bars = v;
    else if (!std::strcmp(name, "--staves")) opt.staves = v;
    else if (!std::strcmp(name, "--second-voices")) opt.secondVoices = v;
    else if (!std::strcmp(name, "--systems")) opt.systems = v;
    else if (!std::strcmp(name, "--pages")) opt.pages = v;
    else if (!std::strcmp(name, "--seed")) opt.seed = static_cast<unsigned>(v);
    else if (!std::strcmp(name, "--reps")) reps = v;
    else if (!std::strcmp(name, "--full")) full = v != 0;
    else if (!std::strcmp(name, "--tex")) tex = v != 0;
    else if (!std::strcmp(name, "--zub")) zub = argv[i + 1];
    else {
      std::fprintf(stderr, "unknown option %s\n", name);
      return 2;
    }
  }
  bench::resolve(opt);
  char dirTemplate[] = "/tmp/zub-bench-XXXXXX";
  std::string dir = mkdtemp(dirTemplate);
  {
    std::ofstream f(dir + "/job.zub", std::ios::binary);
    f << bench::toZub(opt, bench::generate(opt));
  }
  std::string in = "cd '" + dir + "' && ";
  std::string quiet = " > /dev/null 2>&1";

  double plain = 0.0;
  double optimized = 0.0;
  for (int r = 0; r < reps; ++r) {
    plain += timed(in + "'" + zub + "' job" + quiet);
    optimized += timed(in + "'" + zub + "' -o job" + quiet);
  }
  plain /= reps;
  optimized /= reps;
  int ncalls = ncallsOf(dir + "/job.zml");

  std::printf("-o on %d bars, %d staves (%d second voices), %d systems on %d pages, %d runs each\n", opt.bars,
              opt.staves, opt.secondVoices, opt.systems, opt.pages, reps);
  std::printf("  plain run:        %8.1f ms\n", 1e3 * plain);
  std::printf("  -o run:           %8.1f ms, %d trial evaluations, %.1f us per evaluation beyond the plain run\n",
              1e3 * optimized, ncalls, ncalls > 0 ? 1e6 * (optimized - plain) / ncalls : 0.0);
  if (tex) {
    double t = timed(in + "etex -interaction=batchmode job.tex" + quiet);
    std::printf("  etex on its TeX:  %8.1f ms\n", 1e3 * t);
  }
  if (full) {
    double t = timed(in + "ZUB_FULL_TRIALS=1 '" + zub + "' -o job" + quiet);
    std::printf("  -o, whole passes: %8.1f ms, %.1f us per evaluation\n", 1e3 * t, ncalls > 0 ? 1e6 * t / ncalls : 0.0);
  }
  if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) return 1;
  return 0;
}
