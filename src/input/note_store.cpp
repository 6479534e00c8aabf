/*
 * Holds the notes of the current input block and the encodings the readers share. The reset
 * functions empty the tables, letterLevel and relativeLevel turn letters into staff levels, and
 * noteTicks turns duration digits into ticks. The new... functions reserve entries through grow,
 * which raises a counter and returns a 1-based index for the caller to fill. resetNoteStorePass
 * runs the block reset and then sets the state that outlives a block.
 */
#include "input/note_store.h"

#include <string>

#include "dynamics.h"
#include "figures.h"
#include "base/bit_fields.h"
#include "input/lexer.h"
#include "notestore.h"
#include "notewords.h"
#include "slurtables.h"

NoteStore notes;

// Leaves lastlev, lastlevs, secondVoiceSeen and levelTranspose alone, so a relative note that
// opens a block is still placed from the last level read before it.
void resetNoteStoreBlock() {
  for (auto* table : {&notes.nolev, &notes.notedur})
    for (auto& voice : *table) voice.fill(0);
  for (auto* table : {&notes.beamw, &notes.accw, &notes.slurw, &notes.restw, &notes.ornw})
    for (auto& voice : *table) voice.fill(0);
  for (auto* table : {&notes.chordbot, &notes.chordtop})
    for (auto& voice : *table) voice.fill(0);
  notes.nn.fill(0);
  notes.vtime.fill(0);
  for (auto& voice : notes.barend) voice.fill(0);
  // Every staff starts with its first voice only.
  for (int iv = 0; iv <= limits::maxStaves; ++iv) {
    notes.nvmx[static_cast<std::size_t>(iv)] = 1;
    // Slot 1 names the staff's first voice, whose index equals the staff number: staff 3 starts as
    // {0, 3, 0}. moveRestsForSecondVoice reads this slot.
    notes.ivmx[static_cast<std::size_t>(iv)] = {0, iv, 0};
  }
  notes.lastChordNote = 0;

  notes.ncrd = 0;
  notes.crdat.fill(0);
  notes.crdacc.fill(0);
  notes.crdorn.fill(0);

  notes.ngrace = 0;
  notes.grv.fill(0);
  notes.grp.fill(0);
  notes.grafter.fill(false);
  notes.grn.fill(0);
  notes.grfirst.fill(0);
  notes.grmult.fill(0);
  notes.grup.fill(false);
  notes.grslur.fill(false);
  notes.grx.fill(false);
  notes.ngracenotes = 0;
  notes.grlev.fill(0);
  notes.gracc.fill(0);

  notes.fbcount.fill(0);
  for (auto& voice : notes.fbdir) voice.fill('x');
  for (auto& voice : notes.fbstart) voice.fill(0.0);
  for (auto& voice : notes.fbend) voice.fill(0.0);

  notes.ntrill = 0;
  notes.trillIvx.fill(0);
  notes.trillIp.fill(0);
  notes.trillLength.fill(0.0);

  notes.ndotmv.fill(0);
  for (auto& voice : notes.dotxshift) voice.fill(0.0);
  for (auto& voice : notes.dotyshift) voice.fill(0.0);

  notes.nornshift = 0;
  notes.ornshift.fill(0);
  notes.ncaesura = 0;
  notes.caesura.fill(0);
  notes.segnoHeight = segnoDefaultHeight;

  notes.nushift.fill(0);
  for (auto& voice : notes.ushift) voice.fill(0.0);

  notes.nsingle.fill(0);
  for (auto& voice : notes.singleShift) voice.fill(0.0);
  for (auto& voice : notes.singleTime) voice.fill(0.0);
}

void resetNoteStorePass() {
  resetNoteStoreBlock();
  notes.lastlev = middleCLevel;
  for (auto& staff : notes.lastlevs) staff = {0, middleCLevel, middleCLevel};
  notes.secondVoiceSeen.fill(false);
  notes.levelTranspose = 0;
}

namespace input {

using base::testbit;

// C++ division truncates toward zero, so -4 / 7 is 0; this gives -1, which relativeLevel needs
// when d + 3 is negative.
static int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Subtracting 92 from the ASCII code puts c at 0: c is 99, and 7 % 7 is 0, while a gives 5 and b
// gives 6. Untransposed, c in octave 4 is 0 + 28 + 1 = 29.
int letterLevel(char letter, int octave) {
  int pitchClass = (static_cast<int>(letter) - 92) % 7;
  return pitchClass + 7 * octave + notes.levelTranspose + 1;
}

// d = x - ref for the letter's level x in a far octave; the level is
// ref + d - 7 floor((d + 3) / 7), a step of -3 to +3 from ref.
int relativeLevel(char letter, int ref) {
  // From ref 29 (middle c), f has level 74, d = 45 and the result 29 + 45 - 42 = 32, three steps
  // up. For g, d = 46 and the result is 29 + 46 - 49 = 26, three steps down.
  int d = letterLevel(letter, 10) - ref;
  return ref + d - 7 * floorDiv(d + 3, 7);
}

int noteTicks(int digit, bool dotted) {
  int ticks = 0;
  switch (digit) {
    case 0: ticks = 64; break;
    case 1: ticks = 4; break;
    case 2: ticks = 32; break;
    case 3: ticks = 2; break;
    case 4: ticks = 16; break;
    case 6: ticks = 1; break;
    case 8: ticks = 8; break;
    case 9: ticks = 128; break;
    // Same ticks as digit 1; digitOfTicks does not try 16, so 4 ticks map back to 1.
    case 16: ticks = 4; break;
    default: return 0;
  }
  // Integer arithmetic: a dotted 32nd is 3 ticks, but a dotted 64th stays at 1.
  return dotted ? ticks * 3 / 2 : ticks;
}

// Digits 5 and 7 are left out because noteTicks gives 0 for them. A bar of 48 ticks matches no
// plain value and returns -1, on which finishNote keeps the running digit.
int digitOfTicks(int ticks) {
  for (int digit : {0, 1, 2, 3, 4, 6, 8, 9})
    if (noteTicks(digit, false) == ticks) return digit;
  return -1;
}

// One more entry in a list of fixed size: count grows, or the run stops.
static int grow(int& count, int n, int capacity, const char* what, int column) {
  // Checked before count changes, so a refused request reserves nothing. With 4 grace notes
  // stored, asking for 3 returns 5 and leaves the count at 7.
  if (count + n > capacity)
    inputError(column, std::string("Too many ") + what + " (limit is " + std::to_string(capacity) + ")!");
  int first = count + 1;
  count += n;
  return first;
}

// Returns a reference so that grow raises the voice's own counter.
static int& ofVoice(std::array<int, limits::maxVoices + 1>& table, int ivx) {
  return table[static_cast<std::size_t>(ivx)];
}

int newChordNote(int column) {
  return grow(notes.ncrd, 1, limits::maxChordNotes, "chord notes in one input block", column);
}
int newGraceGroup(int column) {
  return grow(notes.ngrace, 1, limits::maxGraceGroups, "grace groups in one input block", column);
}
int newGraceNotes(int count, int column) {
  return grow(notes.ngracenotes, count, limits::maxGraceNotes, "grace notes in one input block", column);
}
int newForcedBeam(int ivx, int column) {
  return grow(ofVoice(notes.fbcount, ivx), 1, limits::maxForcedBeams, "forced beams in one voice of an input block",
              column);
}
int newTrill(int column) { return grow(notes.ntrill, 1, limits::maxTrills, "trills in one input block", column); }
int newDotShift(int ivx, int column) {
  return grow(ofVoice(notes.ndotmv, ivx), 1, limits::maxDotShifts, "shifted dots in one voice of an input block",
              column);
}
int newOrnamentShift(int column) {
  return grow(notes.nornshift, 1, limits::maxOrnamentShifts, "shifted ornaments in one input block", column);
}
int newCaesura(int column) {
  return grow(notes.ncaesura, 1, limits::maxCaesuras, "caesura and breath marks in one input block", column);
}
int newUserShift(int ivx, int column) {
  return grow(ofVoice(notes.nushift, ivx), 1, limits::maxUserShifts,
              "user-defined shifts in one voice of an input block", column);
}
int newSingleShift(int ivx, int column) {
  return grow(ofVoice(notes.nsingle, ivx), 1, limits::maxSingleShifts,
              "single user-defined shifts in one voice of an input block", column);
}
// This counter and those in dyns and figs live outside NoteStore, and resetNoteStoreBlock does not
// clear them.
int newSlurRecord(int column) {
  return grow(slurs.nslur, 1, limits::maxSlurRecords, "slur and tie marks waiting to be written", column);
}
int newDynamic(int column) {
  return grow(dyns.ndyn, 1, limits::maxDynamics, "dynamic marks in one input block", column);
}
int newDynamicText(int column) {
  return grow(dyns.ntext, 1, limits::maxDynamicTexts, "text dynamics in one input block", column);
}
int newFigure(int column) { return grow(figs.nfigs, 1, limits::maxFigures, "figures in one input block", column); }

// Clears the whole row, not just the notes up to nn, because beginNote adds bits without clearing
// and attachToNextNote marks note nn + 1 before it exists. Calling this after such a mark would
// lose it.
void clearVoiceWords(int ivx) {
  std::size_t v = static_cast<std::size_t>(ivx);
  notes.beamw[v].fill(0);
  notes.accw[v].fill(0);
  notes.slurw[v].fill(0);
  notes.restw[v].fill(0);
  notes.ornw[v].fill(0);
}

void moveRestsForSecondVoice(int iv) {
  std::size_t v = static_cast<std::size_t>(notes.ivmx[static_cast<std::size_t>(iv)][1]);
  for (int ip = 1; ip <= notes.nn[v]; ++ip) {
    std::size_t p = static_cast<std::size_t>(ip);
    // A rest with an explicit offset holds 100 + offset, so it is not 0 and keeps its place. Just
    // the rests counted in nn so far are moved, so the first voice must already be read.
    if (testbit(notes.restw[v][p], restw::rest) && notes.nolev[v][p] == 0) notes.nolev[v][p] = -4;
  }
}

}  // namespace input
