// The body, block by block: the symbol dispatch and the voice delimiters.
#pragma once

namespace input {

enum class BlockResult {
  Block,       // a whole block was read: the "/" after the last staff closed it
  EndOfInput,  // the input ended (after its last block, or inside one)
};

// Reads symbols until the current block ends or the input does.
// reads: in, line store, setup; writes: blk, the readers' records
BlockResult readBlock();

}  // namespace input
