// The running display of bar numbers that both passes write on the console
// and in the log while they read the score.
#pragma once

struct BarDisplay {
  int column;  // columns used on the current display line; 81 starts a new line first
};

extern BarDisplay display;

// Per pass (unless optimizing): the first bar number starts a new line.
void resetBarDisplayPass();
