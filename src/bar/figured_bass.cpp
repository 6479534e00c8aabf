// The figure writer and the figure drop.  A figure is a stack of items
// under its note, one every 4 levels down (rows 0, 4, 8, ...): a digit or
// other character "Figu{r}{c}", an extender "0" with the digits after it
// "Cont{r}{n}", an accidental before a digit as a small sign one level up
// ("fsmsh" and the like in row r - 1), a lone accidental as a full sign
// ("sharpfig" ...), "_" an empty row.  A figure between two written
// positions is moved there by "\off" in note skips and moved back after.
#include "bar/figured_bass.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "base/fixed_format.h"
#include "base/index.h"
#include "capacities.h"
#include "figures.h"
#include "marks/beam_writer.h"
#include "notestore.h"
#include "runstate.h"
#include "secondpass.h"
#include "tex/tex_output.h"
#include "texout.h"

namespace bar {

using base::at;

constexpr double tol = 0.001;  // every comparison of times allows this much

void startFigureVoice(int ivx) {
  figs.figOn = ivx == 1 && figs.figFlag && figs.nfigs > 0;
}

static int nextTime() { return figs.figtime[at(figs.nextfig)]; }

void figuresBefore(double t, double step) {
  while (figs.figOn && nextTime() < t - tol) writeFigure((t - nextTime()) / step);
}

void figureAtNote(double t) {
  if (figs.figOn && std::fabs(nextTime() - t) < tol) writeFigure(0.0);
}

void figuresAfterGroup(double e, double t, double step) {
  while (figs.figOn && nextTime() < std::round(e)) writeFigure((t - nextTime()) / step);
}

// A shift in note skips: two decimals, no digit before the point below 1.
static std::string skips(double v) {
  double a = std::fabs(v);
  int w = a <= 0.995 ? 3 : a <= 9.995 ? 4 : 5;
  if (v < 0) ++w;
  return fmt::fixedReal(v, w, 2);
}

static void item(const std::string& macro, int row, const std::string& what) {
  tex::addstr("\\" + macro + "{");
  tex::addstr(fmt::plainInt(row));
  tex::addstr("}{");
  tex::addstr(what);
  tex::addstr("}");
}

static bool isAccidental(char c) { return c == '#' || c == '-' || c == 'n'; }

// Scans the figure's 10 characters, item by item, one row (4 levels) apart.
void writeFigure(double x) {
  int k = figs.nextfig;
  const std::string& text = figs.figtext[at(k)];
  bool shifted = std::fabs(x) > 0.0001;
  if (shifted) {
    tex::addstr("\\off{");
    tex::addstr(skips(-x));
    tex::addstr("\\noteskip}");
  }
  const int n = limits::figureTextLength;
  auto at10 = [&](int i) { return i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' '; };
  for (int i = 0, row = 0; i < n; ++i, row += 4) {
    char c = at10(i);
    if (c == ' ') break;
    if (c == '0') {
      std::string digits;
      while (i + 1 < n && (std::isdigit(static_cast<unsigned char>(at10(i + 1))) || at10(i + 1) == '.')) digits += at10(++i);
      item("Cont", row, digits);
      if (i + 1 < n && at10(i + 1) == ':') ++i;
    } else if (isAccidental(c)) {
      const char* sign = c == '#' ? "sh" : c == '-' ? "fl" : "na";
      char d = i + 1 < n ? at10(i + 1) : ' ';
      if (d == ' ') {
        item("Figu", row - 1, std::string("\\") + (c == '#' ? "sharp" : c == '-' ? "flat" : "nat") + "fig");
        break;
      }
      item("Figu", row - 1, std::string("\\fsm") + sign);
      item("Figu", row, d == '#' ? std::string("\\#") : std::string(1, d));
      ++i;
    } else if (c != '_') {
      item("Figu", row, std::string(1, c));
    }
  }
  if (shifted) {
    tex::addstr("\\off{");
    tex::addstr(skips(x));
    tex::addstr("\\noteskip}");
  }
  if (k < figs.nfigs) {
    figs.nextfig = k + 1;
  } else {
    figs.nfigs = 0;
    figs.figOn = false;
  }
}

void alignFiguresToBar(int previousBarLength) {
  if (!figs.figFlag) return;
  int m = 0;
  for (int k = 1; k <= figs.nfigs; ++k)
    if (figs.figtime[at(k)] < previousBarLength) m = k;
  for (int k = m + 1; k <= figs.nfigs; ++k) {
    figs.figtime[at(k - m)] = figs.figtime[at(k)] - previousBarLength;
    figs.figtext[at(k - m)] = figs.figtext[at(k)];
    figs.figoff[at(k - m)] = figs.figoff[at(k)];
  }
  figs.nfigs -= m;
}

bool noteHasFigure(int ip) { return figs.figFlag && ip >= 1 && ip <= limits::notesPerVoice && figs.hasFig[at(ip)]; }

void lowerFigures(int v) {
  int& d = figs.figdrop[at(std::clamp(sp.isyst, 0, limits::maxSystems))];
  d = std::max(d, v);
}

void lowerFiguresForNote(int ip, int middleLine, char stem) {
  if (!noteHasFigure(ip)) return;
  double level = notes.nolev[1][at(ip)];
  double y = stem == 'u' ? level : level - 6.0;
  lowerFigures(static_cast<int>(std::lround(middleLine - y)));
}

void startFigureDrops(int musicsize) {
  if (figs.figFlag && musicsize == 16) tex::writeLine("\\def\\figfont{\\eightrm}%");
}

void startFigureSystem(int s) {
  if (!figs.figFlag) return;
  tex::writeLine("\\fixdrop%");
  figs.figdrop[at(s)] = 4;
}

// "\fixdrop" goes into the preamble whole, once the drop of every system is
// final, so that no other preamble line can come between its branches.
void endFigureDrops(int lastSystem) {
  if (!figs.figFlag || !run.texon || lastSystem < 1) return;
  texout.extraPreamble.push_back("\\def\\fixdrop{\\advance\\sysno by 1\\ifcase\\sysno%");
  for (int s = 1; s <= lastSystem; ++s)
    texout.extraPreamble.push_back("\\figdrop=" + fmt::fixedInt(figs.figdrop[at(s)], 2) +
                                   (s < lastSystem ? "      \\or%" : "     \\fi}%"));
}

}  // namespace bar
