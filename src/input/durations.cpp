/*
 * Looks up tick lengths in a plain switch; codes 5 and 7, for example, give 0.
 */
#include "input/durations.h"

namespace input {

int ticksOfCode(int code) {
  switch (code) {
    case 0: return 64;
    case 1: return 4;
    case 2: return 32;
    case 3: return 2;
    case 4: return 16;
    case 6: return 1;
    case 8: return 8;
    case 9: return 128;
    case 16: return 4;
    default: return 0;
  }
}

}  // namespace input
