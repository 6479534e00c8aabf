// The bar numbers that the passes show on the console and in the log as
// they read the score.
#pragma once

namespace layout {

// Width of a bar number's field: its digits plus one (0 gets 1).
int barFieldWidth(int n);
// Shows bar n as "  Bar" and n right-aligned in its field, on the current
// display line or, when that would reach column 80, on a new one.
// reads/writes: display
void showBar(int n);
// Shows a multibar rest standing for bars first..last on a line of its own;
// the next bar number follows on a fresh line.
// writes: display
void showMultibarRest(int first, int last);

}  // namespace layout
