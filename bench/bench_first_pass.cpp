// Benchmark of the first pass on a generated score: time per bar and peak
// memory.
//   zub_bench_first_pass [--bars N] [--staves N] [--second-voices N]
//                        [--block-bars N] [--seed N] [--independent 0|1] [--systems N] [--pages N]
//                        [--reps N] [--zub FILE]
// Without --zub the generated bars go straight into the note store and the
// pass's own steps measure them and decide the layout, as after the readers
// have read each block.  With --zub FILE the whole first pass runs on that
// input, reading included (write one with zub_gen_score).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "barspacing.h"
#include "blockstate.h"
#include "input/line_store.h"
#include "layout/first_pass.h"
#include "layoutrecords.h"
#include "linestore.h"
#include "notestore.h"
#include "runstate.h"
#include "score_gen.h"
#include "scorelayout.h"
#include "setup.h"

using Clock = std::chrono::steady_clock;

static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The note store as the readers leave it after the block.
static void loadBlock(const bench::GenBlock& block, int nv) {
  resetNoteStoreBlock();
  // Second voices are numbered above the staves in the order they arrive. With 12 staves and two
  // second voices, staff 1's second voice becomes voice 13 and staff 2's becomes 14.
  int next = nv;
  for (int iv = 1; iv <= nv; ++iv) notes.nvmx[iv] = 0;
  for (const bench::GenVoice& v : block.voices) {
    int ivx = v.second ? ++next : v.staff;
    // The count must start at zero for each staff, because it is raised here before it serves as
    // the index. A staff's first voice arrives before its second, so it takes entry 1 and the
    // second takes entry 2.
    notes.ivmx[v.staff][++notes.nvmx[v.staff]] = ivx;
    int ip = 0;
    int k = 0;
    for (const auto& bar : v.bars) {
      for (const bench::GenNote& n : bar) {
        ++ip;
        notes.notedur[ivx][ip] = n.ticks;
        notes.accw[ivx][ip] = 0;
      }
      // Note numbers run on through the block instead of restarting at each bar, so this is a
      // cumulative end. Bars of 4 and 8 notes store 4 and 12, and the voice's note total is then
      // 12.
      notes.barend[ivx][++k] = ip;
    }
    notes.nn[ivx] = ip;
  }
}

static void setupFor(const bench::GenOptions& opt) {
  // The resets come before the assignments, so the values set below are not overwritten by them.
  resetRunState();
  run.optimize = true;  // no console output
  run.decidebars = true;
  run.pass = 1;
  resetSetupPass();
  resetBlockStatePass();
  resetBarSpacingPass();
  resetScoreLayoutPass();
  resetLayoutRecordsPass();
  setup.nv = opt.staves;
  setup.noinst = opt.staves;
  setup.mtrnum = 4;
  setup.mtrden = 4;
  // Four quarters of 16 ticks each, the same tick scale as the generated note durations.
  setup.lenbar = 64;
  setup.npages = opt.pages;
  setup.nsyst = opt.systems;
  setup.musicsize = opt.musicsize;
  setup.fracindent = 0.05;
  setup.firstClefTreble = true;
}

int main(int argc, char** argv) {
  bench::GenOptions opt;
  int reps = 20;
  std::string zubFile;
  for (int i = 1; i + 1 < argc; i += 2) {
    const char* name = argv[i];
    int v = std::atoi(argv[i + 1]);
    if (!std::strcmp(name, "--bars")) opt.bars = v;
    else if (!std::strcmp(name, "--staves")) opt.staves = v;
    else if (!std::strcmp(name, "--second-voices")) opt.secondVoices = v;
    else if (!std::strcmp(name, "--block-bars")) opt.barsPerBlock = v;
    else if (!std::strcmp(name, "--seed")) opt.seed = static_cast<unsigned>(v);
    else if (!std::strcmp(name, "--independent")) opt.independent = v != 0;
    else if (!std::strcmp(name, "--systems")) opt.systems = v;
    else if (!std::strcmp(name, "--pages")) opt.pages = v;
    else if (!std::strcmp(name, "--reps")) reps = v;
    else if (!std::strcmp(name, "--zub")) zubFile = argv[i + 1];
    else {
      std::fprintf(stderr, "unknown option %s\n", name);
      return 2;
    }
  }

  // Systems and pages left at 0 are filled in here, before setupFor copies them into the setup.
  bench::resolve(opt);
  double measure = 0.0;
  double decide = 0.0;
  int bars = 0;
  if (zubFile.empty()) {
    std::vector<bench::GenBlock> blocks = bench::generate(opt);
    for (int r = 0; r < reps; ++r) {
      // Every repetition starts again from reset tables, so bars and space classes do not pile up
      // from one run to the next. This and the loading of each block stay outside the timed spans.
      setupFor(opt);
      layout::afterSetup();
      for (const bench::GenBlock& block : blocks) {
        loadBlock(block, opt.staves);
        auto t0 = Clock::now();
        // The first voice's bar count stands for the whole block, since the generator gives every
        // voice of a block the same number of bars.
        layout::takeBlock({static_cast<int>(block.voices[0].bars.size()), 0, 0, true});
        measure += seconds(Clock::now() - t0);
      }
      auto t0 = Clock::now();
      layout::decideLayout();
      decide += seconds(Clock::now() - t0);
    }
    // The count was reset at the start of the last repetition, so it covers one run, and the
    // averages below multiply it by reps.
    bars = spacing.ibarcnt;
  } else {
    std::FILE* f = std::fopen(zubFile.c_str(), "rb");
    if (!f) {
      std::fprintf(stderr, "cannot read %s\n", zubFile.c_str());
      return 2;
    }
    resetRunState();
    resetLineStoreRun();
    // The file is loaded once, before any clock starts, so the timings leave out the disk read.
    input::loadLines(f);
    std::fclose(f);
    for (int r = 0; r < reps; ++r) {
      run.optimize = true;
      run.decidebars = true;
      auto t0 = Clock::now();
      layout::firstPass();
      // The whole pass is charged to measure and decide stays 0, so the sums below serve both
      // modes.
      measure += seconds(Clock::now() - t0);
    }
    bars = spacing.ibarcnt;
  }

  rusage ru{};
  // The peak belongs to the whole process, so it also includes the generated blocks held in
  // memory.
  getrusage(RUSAGE_SELF, &ru);
  int classes = spacing.nclass;
  std::printf("first pass on %d bars, %d staves (%d second voices), %d runs%s\n", bars, opt.staves, opt.secondVoices,
              reps, zubFile.empty() ? ", bars fed to the note store" : ", reading included");
  std::printf("  systems %d, pages %d, space classes %d\n", records.nsyst, records.npages, classes);
  if (bars > 0) {
    // Total seconds become microseconds per bar and run: 0.12 s over 600 bars and 20 runs gives 10
    // us per bar, and 6 ms per pass.
    double perBar = 1e6 * (measure + decide) / (static_cast<double>(bars) * reps);
    std::printf("  time per bar: %.2f us", perBar);
    if (zubFile.empty())
      std::printf(" (measuring %.2f us, deciding systems and pages %.2f us)",
                  1e6 * measure / (static_cast<double>(bars) * reps), 1e6 * decide / (static_cast<double>(bars) * reps));
    std::printf("\n  time per pass: %.3f ms\n", 1e3 * (measure + decide) / reps);
  }
  std::printf("  peak memory (resident): %ld KiB\n", ru.ru_maxrss);
  // These sizes are fixed at compile time, so they do not change with the score, and the division
  // rounds down to whole KiB.
  std::printf("  fixed tables: note store %zu KiB, bar spacing %zu KiB, score tables %zu KiB, records %zu KiB, "
              "line store %zu KiB\n",
              sizeof(notes) / 1024, sizeof(spacing) / 1024, sizeof(score) / 1024, sizeof(records) / 1024,
              sizeof(linestore) / 1024);
  return 0;
}
