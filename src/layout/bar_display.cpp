#include "layout/bar_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bardisplay.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"

BarDisplay display;

void resetBarDisplayPass() { display.column = 81; }

namespace layout {

// The integer part of log10(n + 0.5) + 2: one more than the digits of n,
// and 1 for bar 0 (a pickup).
int barFieldWidth(int n) { return static_cast<int>(std::log10(std::max(n, 0) + 0.5) + 2.0); }

void showBar(int n) {
  int w = barFieldWidth(n);
  std::string text;
  if (display.column + w + 5 >= 80) {
    text = "\n";
    display.column = 0;
  }
  text += "  Bar" + fmt::fixedInt(n, w);
  display.column += w + 5;
  base::consoleAppend(text);
  base::logAppend(text);
}

void showMultibarRest(int first, int last) {
  std::string text = " Multibar rest, bars" + fmt::fixedInt(first, 4) + "-" + fmt::fixedInt(last, 4);
  base::logRaw("");
  base::logRaw(text);
  base::consoleRaw("");
  base::consoleRaw(text);
  display.column = 0;
}

}  // namespace layout
