// The MIDI file: a Standard MIDI File of format 1 made from the collector's
// tables, with a conductor track and one track per line of music.
#pragma once

#include <string>

namespace midi {

// The whole file as bytes: the header chunk; the conductor track with a
// text event naming the job, then its tempo, meter and key events; every
// voice track, from the last staff down, with its program, pan and the
// instrument's name ahead of its events.  Each track's bytes are copied
// section by section, so a replayed MidiMacro is played again.
// reads: mtracks, setup (instruments and their names); the tables are not changed
std::string midiFileBytes(const std::string& jobname);

// The end of the run: notes still held end, each track's instrument and
// the bytes each track used are reported on the console and in the log, and
// the file's bytes are written to name whole (through a temporary file
// renamed over it, so a failed run keeps the old file and never leaves a
// half-written one).
// reads and writes: mtracks
void writemidi(const std::string& name, const std::string& jobname);

}  // namespace midi
