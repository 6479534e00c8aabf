#include "input/voice_timing.h"

#include <cmath>
#include <string>

#include "blockstate.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "base/characters.h"
#include "input/durations.h"
#include "base/index.h"
#include "input/lexer.h"
#include "input/note_store.h"
#include "inputline.h"
#include "midiinput.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "setup.h"

BlockState blk;

void resetBlockStatePass() {
  blk.block = 0;
  blk.iv = 1;
  blk.ivx = 1;
  blk.blockEnded = false;
  blk.blockBegun = false;
  blk.nbarb = 0;
  blk.barsBefore = 0;
  blk.ibaroff = 0;
  blk.pickupPending = false;
  blk.barStart = 0;
  blk.shiftAtBarEnd = false;
  blk.barsInBlock = 0;
  blk.mrest = 0;
  blk.mrestBar = 0;
  blk.mrestVoices = 0;
  blk.segnoSeen = false;
  blk.mrestDisagree = false;
  blk.voiceMrest = false;
  blk.beamOpen = false;
  blk.beamFromJ = false;
  blk.groupShiftOn = false;
  blk.shiftAfterPending = false;
  blk.ornamentsRepeated = false;
  blk.repeatedOrnaments = 0;
  blk.stickyShrink = false;
  blk.stickyShrinkIndex = 0;
  blk.clefPending = false;
  blk.pendingClef = 0;
  // A first note without a duration digit is a quarter.
  blk.durDigit = 4;
  blk.pairMode = 0;
  blk.pairDur = 0;
}

void resetBlockStateBlock() {
  ++blk.block;
  blk.iv = 1;
  blk.ivx = 1;
  blk.blockEnded = false;
  blk.blockBegun = false;
  blk.barsInBlock = 0;
  blk.mrest = 0;
  blk.mrestBar = 0;
  blk.mrestVoices = 0;
  blk.segnoSeen = false;
  blk.mrestDisagree = false;
  // The voice fields as at every voice start.
  resetBlockStateVoice();
}

void resetBlockStateVoice() {
  blk.nbarb = 0;
  // Every voice of the first block starts with its own pickup bar.
  blk.pickupPending = blk.block == 1 && setup.lenbar0 > 0;
  blk.barStart = 0;
  blk.shiftAtBarEnd = false;
  blk.voiceMrest = false;
  blk.beamOpen = false;
  blk.beamFromJ = false;
  blk.groupShiftOn = false;
  blk.shiftAfterPending = false;
  blk.ornamentsRepeated = false;
  blk.repeatedOrnaments = 0;
  blk.stickyShrink = false;
  blk.stickyShrinkIndex = 0;
  blk.clefPending = false;
  blk.pendingClef = 0;
  blk.pairMode = 0;
  blk.pairDur = 0;
}

namespace input {

using base::setbit;

static std::size_t voiceIndex() { return static_cast<std::size_t>(blk.ivx); }
static int staffVoice() { return blk.ivx == blk.iv ? 1 : 2; }  // 1 first voice, 2 second voice of the staff

void startVoice() {
  resetBlockStateVoice();
  notes.lastlev = notes.lastlevs[static_cast<std::size_t>(blk.iv)][static_cast<std::size_t>(staffVoice())];
}

int currentBarLength() { return blk.pickupPending ? setup.lenbar0 : setup.lenbar; }

// A bar is complete: the 16th of a voice in one block is refused.  The
// first bar of a voice of the first block is the pickup: it must be as long
// as the setup says, and the full bar length applies from then on.
static void completeBar(int column, int length) {
  if (blk.nbarb >= maxBarsPerBlock) inputError(column, "Cannot have more than 15 bars in an input block!");
  if (blk.pickupPending) {
    double pickup = setup.xmtrnum0 * ticksOfCode(setup.mtrden);
    if (std::fabs(length - pickup) > 0.001) inputError(column, "Pickup bar length disagrees with mtrnum0!");
    blk.pickupPending = false;
  }
  std::size_t v = voiceIndex();
  ++blk.nbarb;
  notes.barend[v][static_cast<std::size_t>(blk.nbarb)] = notes.nn[v];
  if (blk.groupShiftOn) blk.shiftAtBarEnd = true;
  blk.barStart = notes.vtime[v];
}

// The note's ticks are added to the voice's time; r is the time since the
// current bar began.  r equal to the bar length completes the bar.  Beyond
// it, the note spans a bar line (also when it fills two bars exactly; in
// the pickup bar a note that reaches a later bar line exactly makes the
// pickup too long).  A note of 0 ticks (an xtuplet note before the
// group's last) leaves r as it was, so it never completes a bar, not even
// right after a bar line, where r is 0.  A group shift still on at a bar
// line must be ended before the next note that does not end a bar.
// Inside an open forced beam, a note of a quarter or longer is refused
// unless it follows an xtuplet member (duration 0).
void timeNote(int column) {
  std::size_t v = voiceIndex();
  std::size_t ip = static_cast<std::size_t>(notes.nn[v]);
  int dur = notes.notedur[v][ip];
  notes.vtime[v] += dur;
  int length = currentBarLength();
  int r = notes.vtime[v] - blk.barStart;
  if (r == length) {
    completeBar(column, r);
  } else if (r > 0) {
    if (blk.shiftAtBarEnd) {
      if (blk.groupShiftOn) inputError(column, "Bar ended with user-defined shift still on!");
      blk.shiftAtBarEnd = false;
    }
    if (r > length) {
      if (blk.pickupPending && r % length == 0) inputError(column, "Pickup bar length disagrees with mtrnum0!");
      inputError(column, "This note spans a bar line!");
    }
  }
  if (blk.beamOpen && dur > 15 && !(ip > 1 && notes.notedur[v][ip - 1] == 0))
    inputError(column, "Unbeamable thing in forced beam!");
}

// A single user shift written right before "/" or "|" applies after the
// voice's last note.
static void placePendingShift() {
  if (!blk.shiftAfterPending) return;
  std::size_t v = voiceIndex();
  if (notes.nn[v] > 0) setbit(notes.restw[v][static_cast<std::size_t>(notes.nn[v])], restw::shiftAfter);
  blk.shiftAfterPending = false;
}

// The checks at the end of a voice, in this order: the two warnings (their
// flags are cleared in both passes, so the second pass reads what the first
// checked), the open marks, a whole number of bars, the time of voice 1.
static void checkVoiceEnd(int column) {
  std::size_t v = voiceIndex();
  if (blk.pairMode != 0) inputError(column, "Expected note name or \"r\" here!");
  if (blk.ornamentsRepeated) {
    if (run.pass == 1) {
      base::msgout("WARNING: Block ended with repeated ornament still on!");
      inputWarning("Block ended with repeated ornament still on!");
    }
    blk.ornamentsRepeated = false;
    blk.repeatedOrnaments = 0;
  }
  if (blk.stickyShrink) {
    if (run.pass == 1) {
      base::msgout("WARNING: Block ended with sticky stemshrink still on!");
      inputWarning("Block ended with sticky stemshrink still on!");
    }
    blk.stickyShrink = false;
  }
  if (blk.beamOpen) inputError(column, "Block ended with forced beam open!");
  if (blk.groupShiftOn) inputError(column, "Bar ended with user-defined shift still on!");
  if (blk.clefPending) inputError(column, "May not enter clef at end of input block!");
  if (notes.vtime[v] != blk.barStart)
    inputError(column, "Block duration not divisible by lenbar!", "lenbar is " + std::to_string(currentBarLength()));
  if (blk.ivx != 1 && notes.vtime[v] != notes.vtime[1]) {
    base::msgout("# of bars in voice 1, current voice: " + std::to_string(blk.barsInBlock) + " " +
                   std::to_string(blk.nbarb));
    inputError(column, "Block duration not equal to voice 1!");
  }
}

// lastlev goes back into lastlevs of the voice that ends.  When a first
// voice ends and its staff had no second voice since its previous end, the
// second-voice entry first takes the first voice's previous value.
static void saveLastLevel() {
  auto& saved = notes.lastlevs[static_cast<std::size_t>(blk.iv)];
  if (staffVoice() == 1) {
    bool& seen = notes.secondVoiceSeen[static_cast<std::size_t>(blk.iv)];
    if (!seen) saved[2] = saved[1];
    seen = false;
  }
  saved[static_cast<std::size_t>(staffVoice())] = notes.lastlev;
}

// The block is read: its bars are counted into the bars shown before the
// next block (a multibar rest of m bars shows as m), and the multibar rest
// must have come in every voice.
static void endBlock() {
  int voices = 0;
  for (int iv = 1; iv <= setup.nv; ++iv) voices += notes.nvmx[static_cast<std::size_t>(iv)];
  if (blk.mrest > 0 && blk.mrestVoices != voices) blk.mrestDisagree = true;
  blk.barsBefore += blk.barsInBlock;
  blk.nbarb = 0;
  blk.blockEnded = true;
}

// A second voice on staff iv takes the index nv + 1 + (staves before iv
// with a second voice in this block); at most 12 voices in all.
static void startSecondVoice(int column) {
  if (blk.ivx != blk.iv) inputError(column, "A staff cannot have more than two voices!");
  int ivx = setup.nv + 1;
  for (int iv = 1; iv < blk.iv; ++iv)
    if (notes.nvmx[static_cast<std::size_t>(iv)] == 2) ++ivx;
  if (ivx > limits::maxVoices) {
    base::msgout("Cannot have more than " + std::to_string(limits::maxVoices) + " lines of music at once");
    base::errstop();
  }
  std::size_t s = static_cast<std::size_t>(blk.iv);
  notes.nvmx[s] = 2;
  notes.ivmx[s][2] = ivx;
  midiin.twovoice[base::at(midiin.origStaff[s])] = true;
  notes.secondVoiceSeen[s] = true;
  clearVoiceWords(ivx);
  moveRestsForSecondVoice(blk.iv);
  blk.ivx = ivx;
  startVoice();
}

// "/" then a blank: the next staff, or the block's end after the last
// staff; "/" then anything else ("//"): the staff's second voice, from
// time 0 of the block.  The rest of the line is skipped either way.
void readVoiceEnd(int column) {
  char following = base::charAt(column + 1);
  checkVoiceEnd(column);
  placePendingShift();
  saveLastLevel();
  if (blk.ivx == 1) blk.barsInBlock = blk.nbarb;
  if (following != ' ') {
    startSecondVoice(column);
  } else if (blk.iv == setup.nv) {
    endBlock();
  } else {
    ++blk.iv;
    blk.ivx = blk.iv;
    startVoice();
  }
  in.iccount = limits::lineLength;
}

void readBarLine(int column) {
  if (notes.vtime[voiceIndex()] != blk.barStart) inputError(column, "Bar line marker out of place!");
  if (blk.groupShiftOn) inputError(column, "Bar ended with user-defined shift still on!");
  placePendingShift();
}

void inputEndedInBlock() {
  int column = limits::lineLength;
  while (column > 1 && base::charAt(column) == ' ') --column;
  inputError(column, "Input ended inside a block: every staff must end with \"/\"!");
}

}  // namespace input
