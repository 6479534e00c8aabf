// The MIDI symbol "I": tempo, pauses, programs, velocities, balance,
// transposition, the gap between notes, and MidiMacros.
#pragma once

#include <array>

#include "capacities.h"

namespace input {

// Reads an "I" symbol (charq "I", iccount on it) up to its blank.  Both
// passes check every sub-command; each keeps the sub-commands of the block
// in midiin.command for the MIDI collector, and the first pass notes that
// a MIDI file is wanted.
// reads: in, blk, notes, setup; writes: midiin
void readMidiSymbol();

// A movement's new instruments ("n"): instrument i of the movement is the
// setup's instrument inst[i], its staves the setup's staves of that
// instrument.
// reads: cmds (the setup's instruments); writes: midiin.origStaff, origInst
void takeMovementInstruments(int noinst, const std::array<int, limits::maxStaves + 1>& inst);

// The two-letter program names, "pi" to "vo": the General MIDI program
// (1-128) of a name, 0 for a name that is not one.
int programOfName(char first, char second);

}  // namespace input
