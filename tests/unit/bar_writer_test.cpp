// The bar writer on one bar of the note store: a clef change inside the
// bar, the extra-space requests, and the number form of a section's space.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bar/bar_assembly.h"
#include "bar/bar_writer.h"
#include "barassembly.h"
#include "barclefs.h"
#include "barwriter.h"
#include "blockstate.h"
#include "base/bit_fields.h"
#include "input/block_reader.h"
#include "input/setup_reader.h"
#include "inputline.h"
#include "layoutrecords.h"
#include "linestore.h"
#include "load_input.h"
#include "pass_start.h"
#include "macros.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "secondpass.h"
#include "setup.h"
#include "texout.h"

namespace {

// Reads a one-block score as the final second pass does.
void readScore(const std::string& score) {
  startSecondPass(score);
  ASSERT_EQ(input::readBlock(), input::BlockResult::Block);
  records.headwidth = 6.0;
  records.barspace = 1.0;
  sp.ptsPerUnit = 10.0;
  sp.clefs = setup.clefq;
}

// Assembles and writes bar 1 with the clefs of the setup at its start.
std::vector<std::string> writeBar1() {
  std::array<int, limits::maxStaves + 1> middle{};
  for (int iv = 1; iv <= setup.nv; ++iv) middle[static_cast<std::size_t>(iv)] = setup.clefq[iv - 1] == 'b' ? 23 : 35;
  resetBarClefsBar(middle);
  bar::noteClefChanges(1);
  bar::assemble(BarFrame{1, 1, setup.lenbar, setup.lenbar, 0, bar::beatGrouping(setup.mtrnum, setup.mtrden), 0.0, 1.0});
  bar::makeabar(bar::BarWriteFrame{0, 0.0});
  std::vector<std::string> out = texout.work;
  texout.work.clear();
  return out;
}

// A clef change at the third note of staff 1: the bar's second section
// opens with the instrument's new clef line, the sign stands before the
// note, and from there the staff's notes are set for the new clef (bass
// letters and stems); the next bar starts in the new clef.
TEST(BarWriterUnit, ClefChangeInsideTheBar) {
  readScore("2 1 4 4 4 4 0 0 1 1 20 0\nPiano\ntt\n./\nc44 d e f /\nc44 d e f /\n");
  std::uint32_t& w = notes.slurw[1][3];
  base::setbit(w, slurw::clefChange);
  base::setbits(w, slurw::clefNumber, 6);  // bass clef
  base::setbit(w, slurw::clefEntry);
  auto lines = writeBar1();
  EXPECT_EQ(lines, (std::vector<std::string>{"\\pnotes{2.83}\\qu c\\qu d|\\qu c\\qu d\\en%", "\\setclef1{60}%",
                                             "\\zubnewclefs",
                                             "\\pnotes{2.83}\\zubclef66\\ql{''E}\\ql F|\\qu e\\qu f\\en%"}));
  EXPECT_EQ(sp.clefs, "bt");
  EXPECT_EQ(barclefs.count[1], 2);
  EXPECT_EQ(barclefs.level[1][2], 23);
  EXPECT_TRUE(barwr.requests.widths.empty() && barwr.requests.asks.empty()) << "the clef fits in a quarter's space";
}

// One request per time: a smaller one at the same time is dropped, a larger
// one replaces it; every stored request is a width asked of the system.
TEST(BarWriterUnit, ExtraSpaceRequestsKeepTheLargestPerTime) {
  resetBarWriterBar();
  bar::addask(4, 10, 1);
  bar::addask(4, 8, 2);
  bar::addask(4, 12, 3);
  bar::addask(8, 5, 1);
  ASSERT_EQ(barwr.nask, 2);
  EXPECT_DOUBLE_EQ(barwr.ask[1].space, 12);
  EXPECT_DOUBLE_EQ(barwr.ask[1].room, 3);
  EXPECT_DOUBLE_EQ(barwr.ask[2].time, 8);
  std::vector<std::pair<double, double>> widths;
  for (const WidthRequest& w : barwr.requests.widths) widths.emplace_back(w.points, w.room);
  EXPECT_EQ(widths, (std::vector<std::pair<double, double>>{{10, 1}, {12, 3}, {5, 1}}));
}

// Two decimals in four characters; a space of 10 or more takes the
// characters it needs.
TEST(BarWriterUnit, SectionSpaceForms) {
  struct Case {
    double v;
    const char* text;
  };
  for (Case c : {Case{0.5, "0.50"}, Case{0.05, "0.05"}, Case{1.414, "1.41"}, Case{5.657, "5.66"}, Case{12.5, "12.50"}})
    EXPECT_EQ(bar::sectionSpace(c.v), c.text) << c.v;
}

}  // namespace
