// The optimizer's search on a model of fills instead of passes: a system of
// nb bars with capacity c gets the fill c / nb.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "driver/optimizer.h"
#include "runstate.h"

namespace {

int nsys = 0;
driver::SystemBars firstBars{};
std::vector<double> capacity;  // capacity[k - 1] of system k
std::vector<std::string> tried;  // each trial's bars, "2 1 2"

void modelFill(const driver::SystemBars& bars, driver::SystemFills& fill) {
  ++run.ncalls;
  std::string t;
  for (int k = 1; k <= nsys; ++k) {
    fill[static_cast<std::size_t>(k)] = capacity[static_cast<std::size_t>(k - 1)] / bars[static_cast<std::size_t>(k)];
    t += (k > 1 ? " " : "") + std::to_string(bars[static_cast<std::size_t>(k)]);
  }
  tried.push_back(t);
}
void modelFirst(driver::SystemFills& fill) { modelFill(firstBars, fill); }

struct Search {
  driver::SystemBars bars;
  std::vector<std::string> console;
};

Search search(const std::vector<int>& bars, const std::vector<double>& cap) {
  nsys = static_cast<int>(bars.size());
  capacity = cap;
  firstBars.fill(0);
  for (int k = 1; k <= nsys; ++k) firstBars[static_cast<std::size_t>(k)] = bars[static_cast<std::size_t>(k - 1)];
  tried.clear();
  resetRunState();
  base::beginCapture();
  driver::SystemBars found = driver::findEvenDistribution(nsys, firstBars, {}, driver::TrialPasses{modelFirst, modelFill});
  std::stringstream ss(base::transcriptText(base::endCapture(), base::Transcript::console));
  Search s{found, {}};
  for (std::string line; std::getline(ss, line);) s.console.push_back(line);
  return s;
}

int count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

}  // namespace

// From 1 and 499 bars every move towards 250 and 250 helps; the search
// stops after 200 of them, without evaluating the last distribution again.
TEST(OptimizerSearch, StopsAfter200Moves) {
  Search s = search({1, 499}, {1000.0, 1000.0});
  EXPECT_EQ(count(s.console, " Improved with iup,idown,devnorm: 1 2 "), 200);
  EXPECT_EQ(s.bars[1], 201);
  EXPECT_EQ(s.bars[2], 299);
  EXPECT_EQ(count(s.console, " Optimum located, numit: 201 ,  ncalls: 400"), 1);
}

// Systems 2 and 3 are equally tight; the lower number is asked first, and
// its move is taken although system 3's would help as much.
TEST(OptimizerSearch, EqualFillsKeepTheLowerSystemFirst) {
  Search s = search({1, 2, 2}, {12.0, 10.0, 10.0});
  ASSERT_GE(tried.size(), 2u);
  EXPECT_EQ(tried[1], "2 1 2");
  EXPECT_EQ(count(s.console, " Improved with iup,idown,devnorm: 1 2 "), 1);
  EXPECT_EQ(count(s.console, " Improved with iup,idown,devnorm: 1 3 "), 0);
}
