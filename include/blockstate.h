// Where the reader stands in the body: block, staff and voice, the bar
// counts that an error report shows, and the running state of the voice
// being read.  Voices are read one after another, so the per-voice flags
// are single values, set up again at every voice start.
#pragma once

#include <cstdint>

struct BlockState {
  // Position.
  int block;        // input blocks begun so far in this pass (1-based while reading one)
  int iv;           // staff being read (1-based)
  int ivx;          // voice being read (1-based): iv, or the staff's second voice above nv
  bool blockEnded;  // the "/" after the last staff closed the block
  bool blockBegun;  // a symbol (not a comment) has been read since the block began

  // Bars, for the bar counting and the error report.
  int nbarb;        // bars completed so far by the voice being read in this block
  int barsBefore;   // bars of earlier blocks, a multibar rest counting as one (the display offset ibaroff takes in its other bars)
  int ibaroff;      // display offset: 1 when the piece starts with a pickup bar
  bool pickupPending;  // the voice is still in the piece's pickup bar (first block only)
  int barStart;     // ticks from the block start at which the voice's current bar began
  bool shiftAtBarEnd;  // the voice's last bar ended while a user-defined group shift was on

  // The block as a whole, known once the block is read.
  int barsInBlock;  // bars of the block (voice 1's; every voice has as many)
  int mrest;        // bars of the block's multibar rest ("rm" n), 0 for none
  int mrestBar;     // bar of the block (1-based) that holds it
  int mrestVoices;  // voices of the block that gave it
  bool segnoSeen;   // the block has its one segno ("og")
  bool mrestDisagree;  // the voices do not all give the same multibar rest in the same bar
  bool voiceMrest;  // the voice being read gave its multibar rest

  // Flags of the voice being read, set by the mark readers.
  bool beamOpen;         // a forced beam is open ("[" read, its "]" not yet)
  bool beamFromJ;        // the open forced beam was opened with "j"
  bool groupShiftOn;     // a user-defined group shift is on ("X:" with a number)
  bool shiftAfterPending;  // a single user shift waits for the next "/" or "|" (restw::shiftAfter of the last note)
  bool ornamentsRepeated;  // repeated ornaments are on ("o" ... ":" until "o:")
  std::uint32_t repeatedOrnaments;  // the ornw bits every following note gets
  bool stickyShrink;     // a sticky stem shrink ("S" n ":") is on
  int stickyShrinkIndex; // its index for accw::stemShrinkIndex
  bool clefPending;      // a clef change ("C") waits for the staff's next note
  int pendingClef;       // its clef number, 0-7, for slurw::clefNumber

  // The note symbol reader.
  int durDigit;     // duration digit of the note read last, in any voice (a note without one takes it)
  int pairMode;     // 0, or the mode the next note is read in: 2 after ".", 4 after "," (pairs)
  int pairDur;      // ticks of the pair's first note (after its dot)
};

extern BlockState blk;

// Per pass: before the first block.
void resetBlockStatePass();
// Per block: at the start of staff 1's first voice.
void resetBlockStateBlock();
// Per voice: at the start of every voice of a block (staff and voice already set).
void resetBlockStateVoice();
