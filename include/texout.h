// The texts the second pass writes: the working copy of the TeX file, the
// scratch texts the final assembly merges into it, the numbers it fills in
// (with the elemskip each system really got, sp.sysfill), and the output
// line that the bar writers build piece by piece.
#pragma once

#include <string>
#include <vector>

struct TexOut {
  std::vector<std::string> work;      // working copy of the document, one line per entry, in writing order
  std::vector<std::string> topLines;  // literal TeX for the top of the file (type-0 setup lines, type-2 strings)
  std::vector<std::string> extraPreamble;  // lines for the preamble, after the \input lines (figure drops and the like)
  std::vector<std::string> afterReadmod;   // lines that go right after the \readmod line
  bool readmodPending;                // afterReadmod is still to be written
  std::vector<double> hardspaces;     // width in points of each \xardspace line, in writing order
  std::vector<double> askValues;      // extra space in elemskips of each \ask mark, in writing order
  bool needPoi;                       // a writer used a musixpoi macro
  bool needBbm;                       // a beam of more than four lines was written (musixbbm)
  std::string outbuf;                 // the output line being built; written with "%" when full
};

extern TexOut texout;

// Per pass: all texts and lists empty, no flag set.
void resetTexOutPass();
