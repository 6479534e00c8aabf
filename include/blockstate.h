// Where the reader stands in the body: block, staff and voice, and the bar
// counts that an error report shows.
#pragma once

struct BlockState {
  int block;     // input blocks begun so far in this pass (1-based while reading one)
  int iv;        // staff being read (1-based)
  int ivx;       // voice being read (1-based): iv, or the staff's second voice above nv
  bool blockEnded;  // the "/" after the last staff closed the block
  int nbarb;     // bars completed so far by the voice being read in this block
  int barsBefore;   // bars completed in earlier blocks of this pass
  int ibaroff;      // display offset: 1 when the piece starts with a pickup bar
};

extern BlockState blk;

// Per pass: before the first block.
void resetBlockStatePass();
// Per block: at the start of staff 1's first voice.
void resetBlockStateBlock();
