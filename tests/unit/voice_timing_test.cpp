// The checks that the mark readers' flags (forced beam, group shift, clef
// change, repeated ornaments) meet at a note, at "|" and at "/".  The flags
// are set by hand here, as those readers will set them.
#include <gtest/gtest.h>
#include <unistd.h>

#include "blockstate.h"
#include "input/setup_reader.h"
#include "input/voice_timing.h"
#include "inputline.h"
#include "input/block_reader.h"
#include "load_input.h"
#include "macros.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "setup.h"
#include "texout.h"

namespace {

// A one-staff score in 4/4 with an empty block begun: voice 1, no notes.
void beginVoice() {
  resetRunState();
  loadInput("1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n./\n");
  run.pass = 1;
  input::resetReadersPass();
  resetTexOutPass();
  input::readSetup();
  in.lineq.fill(' ');  // the symbols below stand on a line of their own
  resetBlockStateBlock();
  resetNoteStoreBlock();
  input::startVoice();
}

void note(int ticks) {
  int ip = ++notes.nn[1];
  notes.notedur[1][static_cast<std::size_t>(ip)] = ticks;
  input::timeNote(1);
}

// The error report goes to standard output; the death test reads stderr.
#define EXPECT_STOPS(statement, message) \
  EXPECT_EXIT((dup2(2, 1), statement), testing::ExitedWithCode(1), message)

TEST(VoiceTiming, OpenMarksAtTheEndOfAVoiceInTheirOrder) {
  beginVoice();
  note(64);
  blk.beamOpen = blk.groupShiftOn = blk.clefPending = true;
  EXPECT_STOPS(input::readVoiceEnd(1), "Block ended with forced beam open!");
  blk.beamOpen = false;
  EXPECT_STOPS(input::readVoiceEnd(1), "Bar ended with user-defined shift still on!");
  blk.groupShiftOn = false;
  EXPECT_STOPS(input::readVoiceEnd(1), "May not enter clef at end of input block!");
  blk.clefPending = false;
  input::readBarLine(1);  // no flag left: the bar line passes
}

TEST(VoiceTiming, GroupShiftMustEndAtTheBarLine) {
  beginVoice();
  blk.groupShiftOn = true;
  EXPECT_STOPS(input::readBarLine(1), "Bar ended with user-defined shift still on!");
  note(64);  // the bar ends with the shift on
  EXPECT_STOPS(note(16), "Bar ended with user-defined shift still on!");
  blk.groupShiftOn = false;  // ended right after the bar line
  note(16);
  EXPECT_FALSE(blk.shiftAtBarEnd);
}

TEST(VoiceTiming, QuarterInAForcedBeamUnlessItEndsAnXtuplet) {
  beginVoice();
  blk.beamOpen = true;
  note(8);
  EXPECT_STOPS(note(16), "Unbeamable thing in forced beam!");
  note(0);  // an xtuplet member
  note(16);
  EXPECT_EQ(notes.vtime[1], 24);
}

TEST(VoiceTiming, RepeatedOrnamentsAndStickyShrinkWarnAndEndWithTheVoice) {
  beginVoice();
  note(64);
  blk.ornamentsRepeated = true;
  blk.repeatedOrnaments = base::maskOf(ornw::trill);
  blk.stickyShrink = true;
  testing::internal::CaptureStdout();
  input::readVoiceEnd(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " WARNING: Block ended with repeated ornament still on!\n"
            " WARNING: Block ended with sticky stemshrink still on!\n");
  EXPECT_TRUE(blk.blockEnded);
  EXPECT_FALSE(blk.ornamentsRepeated);
  EXPECT_FALSE(blk.stickyShrink);
}

}  // namespace
