// Beams of one voice in the bar being assembled: forced beams from the
// input and for xtuplets, automatic beams from the meter's patterns, and
// their registration with multiplicities and stem side.  Used by the bar
// assembly only.
#pragma once

#include <string>

namespace bar {

// Sorted insertion into voice ivx's forced-beam list: later entries move up
// by one, the new entry gets start (ticks from the block start), kind 'x'
// and, until the caller sets it, the same end.  Returns its position.
// reads/writes: notes.fbcount, fbdir, fbstart, fbend
int insertForcedBeam(int ivx, double start);

// Every beam of voice ivx in the bar: its forced beams that start in the
// bar (consumed from the list), then the automatic beams in the slots they
// leave free.  Needs the bar's events and the event index in beamw.
// reads: barasm (bar, events), notes; writes: barasm (beams of ivx),
// notes.fb* of ivx, the beam fields a leading rest hands on
void beamVoice(int ivx);

// Stops the run: a capacity of the bar assembly is exceeded.
[[noreturn]] void refuseCapacity(const std::string& what, int limit);

}  // namespace bar
