// The slur writer's small rules: the width of a shift, the slots and their
// numbers, and a slur clearing a staccato or tenuto on the head's side,
// on notes read by the second pass's readers (the bar writer does not
// draw those marks yet, so the e2e tests cannot reach them).

#include <gtest/gtest.h>

#include <string>

#include "beam_voice.h"
#include "marks/slur_writer.h"
#include "slurtables.h"
#include "slurwriter.h"

using namespace beamtest;

namespace {

TEST(SlurWriter, ShiftWidths) {
  struct Case {
    double x;
    int width;
  };
  for (Case c : {Case{0.0, 2}, Case{0.8, 2}, Case{1.5, 3}, Case{12.3, 4}, Case{-0.8, 3}, Case{-0.5, 3}})
    EXPECT_EQ(marks::widthF1(c.x), c.width) << c.x;
}

// The highest free slot is taken first; slot n is number 11 - n, the two
// above 9 in braces; a freed slot is the next one taken when it is the highest.
TEST(SlurWriter, SlotsAndNumbers) {
  resetSlurWriterPass();
  for (int n = 11; n >= 0; --n) EXPECT_EQ(marks::takeSlurSlot(), n);
  EXPECT_EQ(slurwr.slurinuse, allSlotsBusy);
  EXPECT_EQ(marks::slurNumber(11), "0");
  EXPECT_EQ(marks::slurNumber(2), "9");
  EXPECT_EQ(marks::slurNumber(1), "{10}");
  EXPECT_EQ(marks::slurNumber(0), "{11}");
  marks::freeSlurSlot(5);
  EXPECT_EQ(marks::highestFreeSlot(), 5);
  EXPECT_EQ(slurwr.slurinuse & (1u << 5), 0u);
  EXPECT_EQ(marks::takeSlurSlot(), 5);
}

// A slur on the head's side of a staccato or tenuto note moves a level
// away from the mark, two when the head sits on a line near the middle.
TEST(SlurWriter, SlurClearsAStaccato) {
  struct Case {
    const char* body;
    const char* start;
  };
  for (Case c : {Case{"b44 o. s a g f s /", "\\isluru0{'d}"},   // on the middle line, stem down, slur above
                 Case{"c44 o_ s d e f s /", "\\islurd0b"},      // stem up, slur below, one level
                 Case{"c44 o. su d e f s /", "\\isu0c{.8}"}}) {  // on the stem side: no move
    readScore(oneStaff, c.body);
    assembleBar(1);
    resetSlurWriterPass();
    texout.outbuf.clear();
    tex::lastOctave = 0;
    marks::writeSlurs(marks::SlurNote{1, 1, 1, 35, false, 'u', 16.0});
    EXPECT_EQ(texout.outbuf, c.start) << c.body;
  }
}

}  // namespace
