// The texts the second pass writes: the working copy of the TeX file and the
// scratch texts the final assembly merges into it.
#pragma once

#include <string>
#include <vector>

struct TexOut {
  std::vector<std::string> work;      // working copy of the document body, one line per entry
  std::vector<std::string> topLines;  // literal TeX for the top of the file (type-0 setup lines, type-2 strings)
};

extern TexOut texout;

// Per pass: all texts empty.
void resetTexOutPass();
