// What zubpdf reads back from a TeX run and from the TeX file zub wrote:
// the first error TeX reports and the bar it stands in, the pages written,
// and whether the file needs PostScript.
#pragma once

#include <string>
#include <vector>

namespace pdf {

// The first error of a TeX log written with -file-line-error.
struct TexError {
  bool found = false;
  std::string file;                  // the file TeX was reading, "" when the log does not say
  int line = 0;                      // its line, 1-based; 0 when the log does not say
  std::string message;               // TeX's own message, without the "!" or the place
  std::vector<std::string> context;  // the lines TeX shows of where it stood, up to its "l.<line>" pair
};
TexError firstTexError(const std::string& log);

// A box TeX found too full: the black mark on the page.
struct Overfull {
  std::string message;  // TeX's own words: "Overfull \hbox (2.5pt too wide)"
  int line = 0;         // the line of the TeX file it was found at, 0 when the log does not say
};
// Every overfull box of a TeX log, in the order TeX reports them.
std::vector<Overfull> overfullBoxes(const std::string& log);

// The pages of the "Output written on ..." line, -1 when TeX wrote none.
int pagesWritten(const std::string& log);

// The bar whose text holds the given line of a TeX file zub wrote: the
// number of the last "% Bar count N" comment at or before it (0 is a
// pickup), -1 when the line stands before the first bar (in the preamble).
int barOfLine(const std::string& tex, int line);

// True when the TeX file draws with PostScript (it loads MusiXTeX's
// PostScript slurs and hairpins, or a literal \special hands PostScript to
// the driver), which only the dvips route can typeset.
bool needsPostScript(const std::string& tex);

}  // namespace pdf
