#include "driver/trial_passes.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "barspacing.h"
#include "base/diagnostics.h"
#include "base/index.h"
#include "layout/first_pass.h"
#include "layout/systems.h"
#include "layoutrecords.h"
#include "runstate.h"
#include "scorelayout.h"
#include "secondpass.h"
#include "setup.h"
#include "tex/pass_checkpoint.h"
#include "tex/second_pass.h"

namespace driver {

using base::at;

// A system's numbers depend only on its own bars and on what stands before
// its first bar, which no distribution changes: its first pass only on its
// number, its first bar and its bar count (spacing is pure in them), its
// second pass on the same once the state of the pass at a block before it
// is known.  So each is found once, by writing the system alone from a
// saved state of the pass, and remembered.
namespace {

struct SpacedSystem {
  SystemRecord record;   // its spacing record
  base::Transcript said; // what spacing it printed
};

// At most this many saved states: a long score saves one every few blocks.
constexpr int maxCheckpoints = 128;

struct FastTrials {
  bool fullPasses = false;           // ZUB_FULL_TRIALS: every trial runs the passes whole
  std::vector<tex::PassCheckpoint> saved;  // states of the first trial's second pass before a block
  std::vector<int> savedFirstBar;    // savedFirstBar[k]: first bar of the block of saved[k]
  int stride = 1;                    // a state is saved before every stride-th block
  base::Transcript secondPassSaid;   // what a trial second pass prints (the same for every distribution)
  bool haveFirstPass = false;        // a trial first pass has run whole
  base::Transcript readingSaid;      // what the reading part of a trial first pass prints
  ScoreLayout firstPassScore;        // the first pass's tables, which the second pass's readers refill
  Setup firstPassSetup;
  bool tablesLive = false;           // score and setup are still those of the first pass
  std::unordered_map<std::uint64_t, SpacedSystem> spaced;  // by system, first bar, bars
  std::unordered_map<std::uint64_t, double> filled;        // sysfill, by the same key
};

FastTrials fast;

std::uint64_t systemKey(int isys, int ib, int nb) {
  return (static_cast<std::uint64_t>(isys) << 40) | (static_cast<std::uint64_t>(ib) << 20) |
         static_cast<std::uint64_t>(nb);
}

void saveBeforeBlock(int block) {
  if ((block - 1) % fast.stride != 0) return;
  fast.saved.push_back(tex::takeCheckpoint());
  fast.savedFirstBar.push_back(sp.ibarcnt + 1);
}

void fullTrial(const SystemBars& bars, SystemFills& fill) {
  run.sysbars = bars;
  layout::firstPass();
  tex::secondPass(false);
  fill = sp.sysfill;
}

// The first trial first pass runs whole: it gives what the reading prints,
// checks the refusal of an optimization without fixed pages, and leaves
// the tables every later system is spaced from.
void firstPassWhole(const SystemBars& bars) {
  run.sysbars = bars;
  base::beginCapture();
  layout::readAndMeasure();
  fast.readingSaid = base::endCapture();
  base::replay(fast.readingSaid);
  base::beginCapture();
  layout::decideLayout();
  base::Transcript layoutSaid = base::endCapture();
  layout::endPass();
  fast.firstPassScore = score;
  fast.firstPassSetup = setup;
  fast.tablesLive = true;
  fast.haveFirstPass = true;
  // What the whole pass printed while spacing must be what the systems
  // print one by one.
  std::string one;
  int ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    base::beginCapture();
    SystemRecord r = layout::systemRecord(isys, ib, bars[at(isys)], run.nsyst);
    SpacedSystem s{r, base::endCapture()};
    one += base::transcriptText(s.said, base::Transcript::console);
    fast.spaced.emplace(systemKey(isys, ib, bars[at(isys)]), s);
    ib += bars[at(isys)];
  }
  if (one != base::transcriptText(layoutSaid, base::Transcript::console)) base::internalError("Trial spacing differs from the first pass, send source to Dr. Kep");
}

const SpacedSystem& spacedSystem(int isys, int ib, int nb) {
  auto it = fast.spaced.find(systemKey(isys, ib, nb));
  if (it != fast.spaced.end()) return it->second;
  if (!fast.tablesLive) {
    score = fast.firstPassScore;
    setup = fast.firstPassSetup;
    fast.tablesLive = true;
  }
  base::beginCapture();
  SystemRecord r = layout::systemRecord(isys, ib, nb, run.nsyst);
  SpacedSystem s{r, base::endCapture()};
  return fast.spaced.emplace(systemKey(isys, ib, nb), s).first->second;
}

// System isys written alone: from the last state saved at or before its
// first bar, with the trial's records, until it closes; nothing it prints
// is shown (the whole trial's messages are those of the first trial).
double writtenSystem(int isys, int ib) {
  std::size_t k = fast.savedFirstBar.size();
  while (k > 1 && fast.savedFirstBar[k - 1] > ib) --k;
  tex::restoreCheckpoint(fast.saved[k - 1]);
  fast.tablesLive = false;
  run.pass = 2;
  run.texon = false;
  tex::placeBeforeBar(fast.savedFirstBar[k - 1]);
  base::beginCapture();
  double fill = tex::writeUntilSystemCloses(isys);
  base::endCapture();
  return fill;
}

}  // namespace

void beginTrials() {
  fast = FastTrials{};
  fast.fullPasses = std::getenv("ZUB_FULL_TRIALS") != nullptr;
}

bool fastTrials() { return !fast.fullPasses; }

void firstTrial(SystemFills& fill) {
  if (fast.fullPasses) {
    tex::secondPass(false);
    fill = sp.sysfill;
    return;
  }
  int blocks = spacing.blocks + 1;
  fast.stride = (blocks + maxCheckpoints - 1) / maxCheckpoints;
  tex::setBlockHook(saveBeforeBlock);
  base::beginCapture();
  tex::secondPass(false);
  fast.secondPassSaid = base::endCapture();
  tex::setBlockHook(nullptr);
  base::replay(fast.secondPassSaid);
  fill = sp.sysfill;
  // The first trial's fills are those of its distribution.
  int ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    fast.filled.emplace(systemKey(isys, ib, run.sysbars[at(isys)]), fill[at(isys)]);
    ib += run.sysbars[at(isys)];
  }
}

void trial(const SystemBars& bars, SystemFills& fill) {
  if (fast.fullPasses) {
    fullTrial(bars, fill);
    return;
  }
  // The first pass: the reading prints what it always prints, each
  // system's spacing what it printed for the same bars before.
  if (!fast.haveFirstPass) {
    firstPassWhole(bars);
  } else {
    base::replay(fast.readingSaid);
  }
  run.sysbars = bars;
  std::array<SystemRecord, limits::maxSystems + 1> trialRecords{};
  int ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    const SpacedSystem& s = spacedSystem(isys, ib, bars[at(isys)]);
    base::replay(s.said);
    trialRecords[at(isys)] = s.record;
    ib += bars[at(isys)];
  }

  // The second pass.
  ++run.ncalls;
  base::replay(fast.secondPassSaid);
  bool recordsSet = false;
  ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    std::uint64_t key = systemKey(isys, ib, bars[at(isys)]);
    auto it = fast.filled.find(key);
    if (it == fast.filled.end()) {
      if (!recordsSet) {
        for (int k = 1; k <= run.nsyst; ++k) records.system[at(k)] = trialRecords[at(k)];
        recordsSet = true;
      }
      it = fast.filled.emplace(key, writtenSystem(isys, ib)).first;
    }
    fill[at(isys)] = it->second;
    ib += bars[at(isys)];
  }
}

bool wholePassesAgree(const SystemBars& bars) {
  SystemFills remembered{};
  int ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    auto it = fast.filled.find(systemKey(isys, ib, bars[at(isys)]));
    if (it == fast.filled.end()) return false;
    remembered[at(isys)] = it->second;
    ib += bars[at(isys)];
  }
  int ncalls = run.ncalls;
  base::beginCapture();
  SystemFills whole{};
  fullTrial(bars, whole);
  base::endCapture();
  run.ncalls = ncalls;
  for (int isys = 1; isys <= run.nsyst; ++isys)
    if (whole[at(isys)] != remembered[at(isys)]) return false;
  return true;
}

void useWholePasses(const SystemBars& bars) {
  fast = FastTrials{};
  fast.fullPasses = true;
  // The first trial takes the records of the first distribution.
  run.sysbars = bars;
  base::beginCapture();
  layout::firstPass();
  base::endCapture();
}

void endTrials() { fast = FastTrials{}; }

}  // namespace driver
