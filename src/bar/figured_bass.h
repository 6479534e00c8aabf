// The figured bass: figures under the notes of voice 1 (staff 1, drawn
// lowest), written as stacks of figure macros while the bar writer writes
// that voice; the list kept aligned with the bar being written; and the
// drop below the staff that each system's figures need.
#pragma once

namespace bar {

// The voice about to be written shows figures: voice 1, when the score's
// figures are written and some are left in the list.
void startFigureVoice(int ivx);
// Before a fill step or a note at running time t of a group of step `step`:
// every figure still before t, shifted back to its own time.
void figuresBefore(double t, double step);
// At a note at time t: the figure standing exactly there.
void figureAtNote(double t);
// After the voice's events of a group: the figures before e (the group's
// last event plus its step), shifted back from the running time t.
void figuresAfterGroup(double e, double t, double step);

// Writes figure nextfig, x note skips before the writing position, and
// moves on to the next one (or empties the list after the last).
void writeFigure(double x);

// At the start of a bar after the block's first: figures of the bar just
// written leave the list, the others count from the new bar's start.
void alignFiguresToBar(int previousBarLength);

// Note ip of voice 1 carries a figure, and figures are written.
bool noteHasFigure(int ip);
// The current system's figures must hang at least v levels below staff 1's middle line.
void lowerFigures(int v);
// A note of voice 1 with a figure lowers the figures below its head (stem
// up) or the end of its stem (stem down): v = middle line - that level.
void lowerFiguresForNote(int ip, int middleLine, char stem);

// After the preamble: the smaller figure font of 16pt music.
void startFigureDrops(int musicsize);
// The start of system s: "\fixdrop" in the text, and the drop back to 4.
void startFigureSystem(int s);
// The end of the piece: "\fixdrop" in the preamble, one branch per system
// giving its drop, chosen in turn by each use in the text.
void endFigureDrops(int lastSystem);

}  // namespace bar
