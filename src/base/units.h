// The one unit that is derived from another: the note-head width, in which
// small horizontal offsets are given (shifts, room before and after notes).
#pragma once

namespace base {

// Width of a note head in points: 0.3 x the music size (the staff size in points).
constexpr double noteHeadWidth(int musicsize) { return 0.3 * musicsize; }

}  // namespace base
