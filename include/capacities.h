// Every fixed capacity of zub, in one place.  A table write that could pass
// one of these is checked where it happens and refused with a message.
#pragma once

namespace limits {

constexpr int jobNameLength = 44;      // characters of a job name, extension included
constexpr int lineLength = 128;        // characters kept of an input line
constexpr int maxLines = 1999;         // input lines the line store accepts
constexpr int lineTableSize = 2000;    // entries of the per-line length table
// The text store holds every line that the line limit lets through, plus the
// " /" that the end-of-input repair may add, so no accepted input overflows it.
constexpr int textSize = maxLines * lineLength + 2;
constexpr int instrumentNameLength = 79;  // characters kept of an instrument name
constexpr int pathLength = 40;            // characters kept of the output path line
constexpr int maxStaves = 12;             // staves of a score
constexpr int maxVoices = 12;             // lines of music active in one block
constexpr int maxMacros = 20;             // macros 1 to 20
constexpr int maxSystems = 125;           // systems of a piece
constexpr int maxBars = 600;              // bars of a piece

static_assert(lineTableSize > maxLines, "the end-of-input repair may add one line");
static_assert(maxMacros <= 32, "recorded macros are bits of one 32-bit word");
static_assert(maxVoices >= maxStaves, "every staff has at least its first voice");

}  // namespace limits
