#include "driver/optimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "base/index.h"
#include "driver/trial_passes.h"
#include "layout/first_pass.h"
#include "layout/trace.h"
#include "runstate.h"
#include "scorelayout.h"
#include "tex/second_pass.h"

namespace driver {

using base::at;
using base::msgout;

namespace {

// The measures of a distribution with fills p(1..n):
//   fillmean = sum p / n,
//   devnorm  = sqrt(n sum p^2 / (sum p)^2 - 1),
// the standard deviation of p over its mean.  Rounding can leave the
// radicand a hair below 0 when every fill is equal; that spread is 0.
struct Spread {
  double fillmean;
  double devnorm;
};

Spread spreadOf(const SystemFills& p, int n) {
  double sum = 0.0;
  double sum2 = 0.0;
  for (int k = 1; k <= n; ++k) {
    sum += p[at(k)];
    sum2 += p[at(k)] * p[at(k)];
  }
  double r = n * sum2 / (sum * sum) - 1.0;
  return Spread{sum / n, r > 0.0 ? std::sqrt(r) : 0.0};
}

// The trace shows each distribution tried with its fills.
void traceTrial(const char* what, const SystemBars& bars, const SystemFills& p, int n, const Spread& s) {
  if (!layout::traceOn()) return;
  std::string text;
  for (int k = 1; k <= n; ++k) text += " " + fmt::plainInt(bars[at(k)]) + ":" + fmt::freeReal(p[at(k)]);
  layout::trace("optimizer %s: fillmean %s devnorm %s, bars:fill%s", what, fmt::freeReal(s.fillmean).c_str(),
                fmt::freeReal(s.devnorm).c_str(), text.c_str());
}

// Systems by increasing fill: an exchange whenever a later position holds a
// strictly smaller fill, so that equal fills keep the lower system first.
void orderSystems(const SystemFills& p, int n, std::vector<int>& order) {
  order.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int k = 1; k <= n; ++k) order[at(k)] = k;
  for (int i = 1; i < n; ++i)
    for (int j = i + 1; j <= n; ++j)
      if (p[at(order[at(j)])] < p[at(order[at(i)])]) std::swap(order[at(i)], order[at(j)]);
}

// A free-form line: one blank, then the items.
void freeLine(const std::string& text) {
  base::consoleRaw(" " + text);
  base::logRaw(" " + text);
}

// Bars per system, 20 to a line, each line after 5 blanks, each number in 3 columns.
void writeBars(const SystemBars& bars, int n) {
  for (int first = 1; first <= n; first += 20) {
    std::string line = "     ";
    for (int k = first; k <= n && k < first + 20; ++k) line += fmt::fixedInt(bars[at(k)], 3);
    base::consoleRaw(line);
    base::logRaw(line);
  }
}

// A forced line break keeps its bar at the start of its system: a move
// whose shifted systems include the system of a forced break is no move.
bool crossesForcedBreak(const std::vector<int>& forced, int iup, int idown) {
  int lo = std::min(iup, idown) + 1;
  int hi = std::max(iup, idown);
  for (int s : forced)
    if (s >= lo && s <= hi) return true;
  return false;
}

}  // namespace

// The loop: evaluate the current distribution, order its systems by fill,
// and try, loosest system first, to give it a bar from a tight system,
// tightest first; the first move that lowers devnorm is taken and the next
// round starts.  At most 200 moves are taken.
SystemBars findEvenDistribution(int n, const SystemBars& initialBars, const std::vector<int>& forced,
                                const TrialPasses& passes) {
  constexpr int maxMoves = 200;
  SystemBars bars = initialBars;
  SystemFills fill{};
  passes.first(fill);
  Spread cur = spreadOf(fill, n);
  traceTrial("start", bars, fill, n, cur);
  const double initialError = cur.devnorm;
  int numit = 1;
  std::vector<int> order;
  for (;;) {
    orderSystems(fill, n, order);
    bool improved = false;
    for (int k = n; k >= 1 && !improved; --k) {
      int iup = order[at(k)];
      freeLine("isysu= " + fmt::plainInt(iup));
      if (fill[at(iup)] < cur.fillmean) continue;
      for (int m = 1; m <= n; ++m) {
        int idown = order[at(m)];
        if (fill[at(idown)] > cur.fillmean || idown == iup || bars[at(idown)] == 1) continue;
        if (crossesForcedBreak(forced, iup, idown)) continue;
        SystemBars next = bars;
        ++next[at(iup)];
        --next[at(idown)];
        SystemFills nextFill{};
        passes.trial(next, nextFill);
        Spread s = spreadOf(nextFill, n);
        traceTrial("move", next, nextFill, n, s);
        if (s.devnorm < cur.devnorm) {
          bars = next;
          fill = nextFill;
          cur = s;
          freeLine("Improved with iup,idown,devnorm: " + fmt::plainInt(iup) + " " + fmt::plainInt(idown) + " " +
                   fmt::freeReal(cur.devnorm));
          writeBars(bars, n);
          improved = true;
          break;
        }
      }
    }
    if (!improved) break;
    ++numit;
    if (numit > maxMoves) break;
    // The next round starts from the passes on the distribution just taken.
    msgout("Starting an iteration");
    passes.trial(bars, fill);
    cur = spreadOf(fill, n);
  }

  freeLine("Optimum located, numit: " + fmt::plainInt(numit) + " ,  ncalls: " + fmt::plainInt(run.ncalls));
  freeLine("Final error: " + fmt::freeReal(cur.devnorm) + " , initial error: " + fmt::freeReal(initialError));
  // With no spread to begin with there is nothing to improve.
  double percent = initialError > 0.0 ? 100.0 * (1.0 - cur.devnorm / initialError) : 0.0;
  freeLine("Percentage improvement: " + fmt::freeReal(percent));
  msgout("Initial bars/system:");
  writeBars(initialBars, n);
  msgout("Final bars/system:");
  writeBars(bars, n);
  return bars;
}

// The fast trials are checked once more at the end: whole passes on the
// distribution found must give exactly the fills the trials remembered for
// it.  Should they not, the search is made again with whole passes, and
// only that search is shown; with ZUB_TRIALS_MUST_AGREE set in the
// environment (the tests set it) that is an internal error instead.
void optimize() {
  const int n = run.nsyst;
  std::vector<int> forced;
  for (int j = 1; j <= score.nlinebreak; ++j) forced.push_back(score.linebreak[at(j)].system);
  const SystemBars initialBars = run.sysbars;
  const int ncalls = run.ncalls;

  beginTrials();
  const TrialPasses passes{firstTrial, trial};
  bool fast = fastTrials();
  if (fast) base::beginCapture();
  SystemBars bars = findEvenDistribution(n, initialBars, forced, passes);
  if (fast) {
    base::Transcript said = base::endCapture();
    if (wholePassesAgree(bars)) {
      base::replay(said);
    } else {
      layout::trace("optimizer: the fast trials differ from whole passes; searching again with whole passes");
      if (std::getenv("ZUB_TRIALS_MUST_AGREE"))
        base::internalError("Fast trials differ from whole passes, send source to Dr. Kep");
      useWholePasses(initialBars);
      run.ncalls = ncalls;
      bars = findEvenDistribution(n, initialBars, forced, passes);
    }
  }
  endTrials();

  // After this: the TeX file is written with the best distribution.
  run.sysbars = bars;
  layout::firstPass();
  tex::secondPass(true);
}

}  // namespace driver
