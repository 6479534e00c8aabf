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

// A system's numbers depend only on its number, its first bar and its bar
// count: its spacing record is a pure function of them and the first
// pass's tables, and its fill is what the second pass finds over its bars
// (and the bar line after them) with that record, from the state the pass
// has at its first bar.  That state is the same whatever the earlier
// systems hold, since the writers carry nothing from bar to bar that
// depends on the spacing of a system (forced line breaks stay where they
// are).  So each system is spaced and written once for each first bar and
// bar count, from the state saved before the block it starts in, and
// remembered.  The search checks its result against whole passes at the
// end (wholePassesAgree).
namespace {

// What the trials know of one system for one first bar and bar count.
struct KnownSystem {
  SystemRecord record;    // its spacing record
  base::Transcript said;  // what spacing it printed
  bool written = false;   // its fill is known
  double fill = 0.0;      // sysfill, points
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
  std::unordered_map<std::uint64_t, KnownSystem> known;  // by system, first bar and bar count
  // The last trial's systems, [isys]: most of the next trial's are the same.
  std::array<std::uint64_t, limits::maxSystems + 1> lastKey{};
  std::array<KnownSystem*, limits::maxSystems + 1> lastKnown{};
};

FastTrials fast;

// Never 0 for a system (isys >= 1).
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

void keepFirstPassTables() {
  fast.firstPassScore = score;
  fast.firstPassSetup = setup;
  fast.tablesLive = true;
}

// System isys with the nb bars from bar ib: spaced (with the first pass's
// tables) the first time it is asked for.
KnownSystem& knownSystem(int isys, int ib, int nb) {
  std::uint64_t key = systemKey(isys, ib, nb);
  if (fast.lastKey[at(isys)] == key) return *fast.lastKnown[at(isys)];
  auto it = fast.known.find(key);
  if (it == fast.known.end()) {
    if (!fast.tablesLive) {
      score = fast.firstPassScore;
      setup = fast.firstPassSetup;
      fast.tablesLive = true;
    }
    KnownSystem k{};
    base::beginCapture();
    k.record = layout::systemRecord(isys, ib, nb, run.nsyst);
    k.said = base::endCapture();
    it = fast.known.emplace(key, k).first;
  }
  fast.lastKey[at(isys)] = key;
  fast.lastKnown[at(isys)] = &it->second;
  return it->second;
}

// The first trial first pass runs whole: it gives what the reading prints,
// checks the refusal of an optimization without fixed pages, and leaves
// the tables every later system is spaced from.  What it printed while
// spacing must be what the systems print one by one.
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
  keepFirstPassTables();
  fast.haveFirstPass = true;
  std::string one;
  int ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    one += base::transcriptText(knownSystem(isys, ib, bars[at(isys)]).said, base::Transcript::console);
    ib += bars[at(isys)];
  }
  if (one != base::transcriptText(layoutSaid, base::Transcript::console))
    base::internalError("Trial spacing differs from the first pass, send source to Dr. Kep");
}

// System isys written again with the trial's records, until it closes:
// right after the system before it when that was just written, else from
// the last state saved at or before its first bar.  Nothing it prints is
// shown (a trial's messages are those of the first trial).
double writtenSystem(int isys, int ib, bool afterPrevious) {
  if (!afterPrevious) {
    std::size_t k = fast.savedFirstBar.size();
    while (k > 1 && fast.savedFirstBar[k - 1] > ib) --k;
    tex::restoreCheckpoint(fast.saved[k - 1]);
    fast.tablesLive = false;
    run.pass = 2;
    run.texon = false;
    tex::placeBeforeBar(fast.savedFirstBar[k - 1]);
  }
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

// The first trial's fills are those of the first distribution, whose
// systems are spaced while the tables of the first call of the first pass
// are still there.
void firstTrial(SystemFills& fill) {
  if (fast.fullPasses) {
    tex::secondPass(false);
    fill = sp.sysfill;
    return;
  }
  keepFirstPassTables();
  std::array<KnownSystem*, limits::maxSystems + 1> sys{};
  int ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    sys[at(isys)] = &knownSystem(isys, ib, run.sysbars[at(isys)]);
    ib += run.sysbars[at(isys)];
  }
  int blocks = spacing.blocks + 1;
  fast.stride = (blocks + maxCheckpoints - 1) / maxCheckpoints;
  tex::setBlockHook(saveBeforeBlock);
  base::beginCapture();
  tex::secondPass(false);
  fast.secondPassSaid = base::endCapture();
  tex::setBlockHook(nullptr);
  fast.tablesLive = false;
  base::replay(fast.secondPassSaid);
  fill = sp.sysfill;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    sys[at(isys)]->written = true;
    sys[at(isys)]->fill = fill[at(isys)];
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
  std::array<KnownSystem*, limits::maxSystems + 1> sys;
  int ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    sys[at(isys)] = &knownSystem(isys, ib, bars[at(isys)]);
    if (!sys[at(isys)]->said.pieces.empty()) base::replay(sys[at(isys)]->said);
    ib += bars[at(isys)];
  }

  // The second pass.
  ++run.ncalls;
  base::replay(fast.secondPassSaid);
  bool recordsSet = false;
  int lastWritten = 0;  // the system just written in this trial
  ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    KnownSystem& k = *sys[at(isys)];
    if (!k.written) {
      if (!recordsSet) {
        for (int j = 1; j <= run.nsyst; ++j) records.system[at(j)] = sys[at(j)]->record;
        recordsSet = true;
      }
      k.fill = writtenSystem(isys, ib, lastWritten > 0 && lastWritten == isys - 1);
      k.written = true;
      lastWritten = isys;
    }
    fill[at(isys)] = k.fill;
    ib += bars[at(isys)];
  }
}

// The fills and every message of the trial.
bool wholePassesAgree(const SystemBars& bars) {
  SystemFills remembered{};
  base::beginCapture();
  base::replay(fast.readingSaid);
  int ib = 1;
  for (int isys = 1; isys <= run.nsyst; ++isys) {
    auto it = fast.known.find(systemKey(isys, ib, bars[at(isys)]));
    if (it == fast.known.end() || !it->second.written) {
      base::endCapture();
      return false;
    }
    base::replay(it->second.said);
    remembered[at(isys)] = it->second.fill;
    ib += bars[at(isys)];
  }
  base::replay(fast.secondPassSaid);
  base::Transcript fastSaid = base::endCapture();
  int ncalls = run.ncalls;
  base::beginCapture();
  SystemFills whole{};
  fullTrial(bars, whole);
  base::Transcript wholeSaid = base::endCapture();
  run.ncalls = ncalls;
  for (int isys = 1; isys <= run.nsyst; ++isys)
    if (whole[at(isys)] != remembered[at(isys)]) return false;
  for (auto out : {base::Transcript::console, base::Transcript::log, base::Transcript::editor})
    if (base::transcriptText(fastSaid, out) != base::transcriptText(wholeSaid, out)) return false;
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
