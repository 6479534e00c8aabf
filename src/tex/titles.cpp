// The title block and the page header.  Both go through "\titles{gap}
// {instrument}{ioff}{title}{toff}{composer}{coff}" of zub.tex, inside a
// "\zcharnote" at level P on the top staff:
//   \znotes<separators>\zcharnote{P}{\titles{G}{instrument}{ioff}%
//   {title}{toff}{composer}{coff}}\en%
// G and the offsets are shares of the page's gap g = sysgap / 0.5, the same
// shares the first pass leaves free above the first system: G = 0.5 g, the
// instrument 0.4 g, the title 0.4 g (twice that without a composer line),
// the composer 0.2 g; in the large staff-distance form all of them are 2.
// A header alone is the same call with empty texts; its text goes first,
// through "\zubheader{offset}{text}", and "\titles" sets it as its top line.
#include "tex/titles.h"

#include <string>

#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "layoutrecords.h"
#include "runstate.h"
#include "scorecommands.h"
#include "tex/tex_output.h"

namespace tex {

// Longest title, header or page-number line zub writes.
constexpr std::size_t maxTitleLine = 127;

std::string addreal(double x) {
  int w = x < 0.95 ? 2 : x >= 9.95 ? 4 : 3;
  return fmt::fixedReal(x, w, 1);
}

static std::string trimmed(const std::string& s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

static void writeTitleLine(const std::string& line) {
  if (line.size() > maxTitleLine) {
    base::msgout("A title or header line would have " + std::to_string(line.size()) + " characters (limit is " +
                 std::to_string(maxTitleLine) + "); shorten its texts!");
    base::errstop();
  }
  writeLine(line);
}

// "\zubpagenumbers{n}{side}{text}": this page is page n; "l" or "r" makes
// it a left-hand or right-hand page, the numbers then alternating between
// the outer corners (with neither, every number stands at the right); the
// text (the "P" text, or the title) is centred in the running head.
void writePageNumbers() {
  if (!cmds.pageNumbers) return;
  std::string text = cmds.pageHeaderMode == 1 ? cmds.pageHeaderText : cmds.pageHeaderMode == 2 ? trimmed(cmds.title) : "";
  std::string side = cmds.pageSide == ' ' ? "" : std::string(1, cmds.pageSide);
  writeTitleLine("\\zubpagenumbers{" + fmt::plainInt(cmds.firstPageNumber) + "}{" + side + "}{" + text + "}%");
  cmds.pageNumbers = false;
}

bool titlesOrHeaderPending() { return cmds.titlesPending || cmds.headerPending; }

// reads: cmds (title texts, header), records (factors); writes: cmds (pending flags, texts), the working copy.
void writetitles(const TitleFrame& f) {
  if (!titlesOrHeaderPending()) return;
  double g = f.sysgap / records.titleFactors[3];
  std::string instrument = trimmed(cmds.instrumentTitle);
  std::string title = trimmed(cmds.title);
  std::string composer = trimmed(cmds.composer);
  double gap = f.largeForm ? 2.0 : records.titleFactors[3] * g;
  double ioff = f.largeForm ? 2.0 : records.titleFactors[0] * g;
  double toff = f.largeForm ? 2.0 : records.titleFactors[1] * g * (composer.empty() ? 2.0 : 1.0);
  double coff = f.largeForm ? 2.0 : records.titleFactors[2] * g;
  int p = f.largeForm ? records.titleBase : cmds.titlesPending ? records.titleBase + cmds.titleShift : records.headerBase;

  if (cmds.headerPending) {
    std::string header = trimmed(cmds.headerText);
    if (!header.empty()) writeTitleLine("\\zubheader{" + fmt::plainInt(cmds.headerOffset) + "}{" + header + "}%");
    cmds.headerPending = false;
  }
  std::string line = "\\znotes" + f.stavesep.substr(0, static_cast<std::size_t>(f.nv > 1 ? f.nv - 1 : 0)) +
                     "\\zcharnote{" + fmt::plainInt(p) + "}{\\titles{" + addreal(gap);
  if (!cmds.titlesPending) {
    writeTitleLine(line + "}{}{0}{}{0}{}{0}}\\en%");
    return;
  }
  line += "}{";
  line += instrument.empty() ? "}{0" : instrument + "}{" + addreal(ioff);
  writeTitleLine(line + "}%");
  line = "{" + title + "}{" + addreal(toff) + "}{";
  line += composer.empty() ? "}{0" : composer + "}{" + addreal(coff);
  writeTitleLine(line + "}}\\en%");
  if (title.empty() && !run.optimize) {
    base::msgout("");
    base::msgout("WARNING");
    base::msgout("  In a title block, you have specified instrument and/or");
    base::msgout("  composer but no title for the piece.");
  }
  cmds.titlesPending = false;
  cmds.instrumentTitle.clear();
  cmds.composer.clear();
}

}  // namespace tex
