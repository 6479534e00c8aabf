// Filling the layout tables that score commands change (the record is in
// scorelayout.h).  Every adder checks its table bound and refuses the score
// with a message when it would be passed.
#pragma once

namespace input {

// A forced line break: bar ib (first-pass count) starts system isys.  gaps:
// the interstaff gaps from that system on, or -1 to keep those in force.
void addLineBreak(int ib, int isys, int gaps = -1);
// A forced page break: system isys starts page ipage.
void addPageBreak(int isys, int ipage);
// A movement break whose first system isys is indented by fracindent.
void addMovementIndent(int isys, double fracindent);
// A key change to key (sharps > 0) taking effect at bar ib; inBar when it
// falls inside the bar rather than on its bar line.
void addKeyChange(int ib, int key, bool inBar);
// Extra fixed width of points asked for in bar ib.
void addFixwidth(int ib, double points);
// The minimum-space factor set in bar ib.
void setSpacefac(int ib, double factor);

// The refusal of a piece longer than the layout tables: message and stop.
[[noreturn]] void refuseTooManyBars();

}  // namespace input
