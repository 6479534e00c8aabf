// What the "I" symbols of the score ask of the MIDI output, as the readers
// of both passes leave it: whether a MIDI file is wanted at all, which
// staves carry two lines of music, the MidiMacro state the checks follow,
// and the sub-commands of the current block in reading order, which the
// second pass hands to the MIDI collector before the block's bars.
#pragma once

#include <array>
#include <cstdint>

#include "capacities.h"

// One sub-command of an "I" symbol.
struct MidiCommand {
  char kind;     // 't' tempo, 'p' pause, 'i' programs, 'v' velocities, 'b' balance, 'T' transpositions,
                 // 'g' gap, 'R' start recording a MidiMacro, 'E' end the recording, 'P' play a MidiMacro
  double value;  // 't' quarter notes per minute, 'p' quarter notes, 'g' MIDI ticks, 'R' and 'P' the MidiMacro
  std::array<int, limits::maxStaves + 1> perInstrument;  // 'i' program 0-127, 'v' velocity 1-127, 'b' pan 0-127,
                                                         // 'T' semitones, for instruments 1..noinst
};

struct MidiInput {
  // Per run, filled by the first pass.
  std::array<bool, limits::maxStaves + 1> twovoice;   // twovoice[iv]: staff iv has a second voice in some block

  // Per pass.
  // A movement that takes new instruments ("n") numbers its staves and
  // instruments anew; MIDI keeps the setup's, one track per line of music
  // of the setup's staves.
  std::array<int, limits::maxStaves + 1> origStaff;  // origStaff[iv]: the setup's staff that staff iv is now
  std::array<int, limits::maxStaves + 1> origInst;   // origInst[i]: the setup's instrument that instrument i is now
  bool midirelacc;          // "Ar": an accidental moves the pitch the key gives the note, not the plain one
  bool recording;           // a MidiMacro is being recorded ("MR" read, its ending "M" not yet)
  int recordingMacro;       // the MidiMacro being recorded, 1-20
  std::uint32_t recorded;   // bit n: MidiMacro n has been recorded and ended
  int plays;                // MidiMacro replays ("MP") read so far

  // Per block.
  int ncommand;                                                // sub-commands of the block's "I" symbols
  std::array<MidiCommand, limits::maxMidiCommands + 1> command;  // command[1..ncommand], in reading order
};

extern MidiInput midiin;

// Per run: every staff with one line of music.
void resetMidiInputRun();
// Per pass: the setup's staves and instruments, plain accidentals, no
// MidiMacro recorded.
void resetMidiInputPass();
// Per block: no sub-commands.
void resetMidiInputBlock();
