// Duration codes and their lengths in ticks (a tick is a 64th note).
#pragma once

namespace input {

// Ticks of a duration code: 0 whole 64, 1 sixteenth 4, 2 half 32, 3 32nd 2,
// 4 quarter 16, 6 64th 1, 8 eighth 8, 9 breve 128, 16 sixteenth 4 (the
// internal form).  0 for a code that stands for no duration.
int ticksOfCode(int code);

}  // namespace input
