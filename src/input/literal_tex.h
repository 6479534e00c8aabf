// Literal TeX strings in the body: "\...\ " (type 1, tied to the next note),
// "\\...\ " (type 2, for the top of the file), "\\\...\ " (type 3, written
// into the TeX text at once).
#pragma once

namespace input {

// Called with charq on the first backslash; leaves iccount on the closing one.
// reads: in, blk, notes; writes: literals, texout (second pass)
void readLiteralTex();

}  // namespace input
