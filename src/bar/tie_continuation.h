// Ties across a system break with postscript slurs and "Apl": a tie still
// open when a new system begins is ended at the right edge of the old
// system and started again at the left edge of the new one, at the same
// pitch and with the same slur number; its closing mark later ends the
// restarted tie.  Each part is a note section of its own on one line.
#pragma once

namespace bar {

// Whether the ties need ending at this system start: the output is on,
// postscript slurs with their line-break option are in force and a slur
// is open.
bool tiesCrossBreak();

// The end pass (pending false on entry) ends every open tie before the old
// system closes; the restart pass (pending true) starts them again after
// the new system's break and change macros.  Inverts pending.  The slur
// tables and slots are left as they are.
// reads: slurs, slurwr, setup; writes: the TeX lines, tex::lastOctave
void continueTies(bool& pending);

}  // namespace bar
