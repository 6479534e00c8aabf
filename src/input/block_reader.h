// The body, block by block: the symbol dispatch and the voice delimiters.
#pragma once

namespace input {

enum class BlockResult {
  Block,       // a whole block was read: the "/" after the last staff closed it
  EndOfInput,  // the input ended after the last block
};

// Reads symbols until the current block ends or the input does.  After a
// Block the note store holds the block (nn, notedur, the packed words,
// barend of every completed bar, nvmx/ivmx), blk.barsInBlock its bars,
// blk.mrest / mrestBar / mrestDisagree its multibar rest, and
// blk.barsBefore already counts the block.  Input that ends inside a block
// (a staff without its closing "/") stops with an error.
// reads: in, line store, setup; writes: blk, notes, the readers' records
BlockResult readBlock();

// Per pass: the reading cursor at line 1 and every reader's record (input
// line, macros, setup, block state, note store) at its starting value.
void resetReadersPass();

}  // namespace input
