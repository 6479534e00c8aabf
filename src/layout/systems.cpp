#include "layout/systems.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "barspacing.h"
#include "base/diagnostics.h"
#include "base/index.h"
#include "figures.h"
#include "layout/records.h"
#include "layout/spacing.h"
#include "layout/trace.h"
#include "layoutrecords.h"
#include "runstate.h"
#include "scorelayout.h"
#include "setup.h"

namespace layout {

using base::at;

int systemsPerPage(int nv) {
  if (nv <= 1) return 12;
  if (nv == 2) return 7;
  if (nv == 3) return 5;
  if (nv == 4) return 3;
  if (nv <= 7) return 2;
  return 1;
}

// Between two entries of a break table there must be at least one system
// for every page (and one bar for every system); otherwise the layout would
// have empty pages or systems, so the score is refused.
void checkBreakSegments() {
  for (int j = 0; j <= score.nlinebreak; ++j) {
    const LineBreak& a = score.linebreak[at(j)];
    const LineBreak& b = score.linebreak[at(j + 1)];
    int systems = b.system - a.system;
    if (systems < 1 || b.bar - a.bar < systems) {
      const LineBreak& forced = j + 1 <= score.nlinebreak ? b : a;
      base::msgout("Forced line break at system " + std::to_string(forced.system) +
                     " does not fit the bars and systems of the piece.");
      base::errstop();
    }
  }
  for (int j = 0; j <= score.npagebreak; ++j) {
    const PageBreak& a = score.pagebreak[at(j)];
    const PageBreak& b = score.pagebreak[at(j + 1)];
    int pages = b.page - a.page;
    if (pages < 1 || b.system - a.system < pages) {
      const PageBreak& forced = j + 1 <= score.npagebreak ? b : a;
      base::msgout("Forced page break at system " + std::to_string(forced.system) +
                     " does not fit the systems and pages of the piece.");
      base::errstop();
    }
  }
}

// Interstaff gaps of system isys: those of the last line break at or before it.
static int gapsAt(int isys) {
  int gaps = score.linebreak[0].gaps;
  for (int j = 1; j <= score.nlinebreak + 1 && score.linebreak[at(j)].system <= isys; ++j)
    gaps = score.linebreak[at(j)].gaps;
  return gaps;
}

// One page of n systems with g interstaff gaps, heights in interlines: the
// gaps between systems (x) and between staves (y) share what the staves, the
// title and the header leave of the page, with y = 1.071 x + 2.714.
static PageRecord pageSpacing(int n, int g, int titleFlags, bool pageHeader, double multiplier) {
  const double ms = setup.musicsize;
  double h = 0.0;
  double l = 0.0;
  if (titleFlags != 0) {
    if (titleFlags & 1) {
      h += 0.4;
      l += 12.0 * 4.0 / ms;
    }
    if (titleFlags & 2) {
      h += 0.4;
      l += 21.0 * 4.0 / ms;
    }
    if (titleFlags & 4) {
      h += 0.2;
      l += 12.0 * 4.0 / ms;
    } else {
      h += 0.4;
    }
  }
  double a = h + n - 1 + 0.5 + 0.25;
  double m = score.pageheight * 4.0 / ms - l - 4.0 * (n + g) - 4.0 * (n - 1);
  if (setup.firstClefTreble) m -= 1.6 * (n - 1);
  // A header line takes its 5 interlines above a title block as well as alone.
  if (pageHeader) m -= 5.0;
  if (figs.figbass == 1) m -= 5.7 * n;
  double x = (m - 2.714 * g) / (a + 1.071 * g);
  double y = (2.714 * a + 1.071 * m) / (a + 1.071 * g);
  return PageRecord{n, std::max(0.5 * x, 0.0), (y + 4.0) * multiplier};
}

// In a segment of P pages and S systems every page gets q = (S - 1) / P + 1
// systems, except that the first P x q - S pages get one fewer.  The title
// and header count on the first page of a segment only; the first-page
// multiplier applies once, to the first page of the piece.
void layoutPages(int npages) {
  int titleFlags = score.titleFlags;
  bool pageHeader = score.pageHeader;
  double firstMult = score.firstSysgapMult;
  for (int j = 0; j <= score.npagebreak; ++j) {
    const PageBreak& a = score.pagebreak[at(j)];
    const PageBreak& b = score.pagebreak[at(j + 1)];
    int pages = b.page - a.page;
    int systems = b.system - a.system;
    int q = (systems - 1) / pages + 1;
    int shortPages = pages * q - systems;
    int isys = a.system;
    for (int p = 0; p < pages; ++p) {
      int n = p < shortPages ? q - 1 : q;
      int g = 0;
      for (int s = isys; s < isys + n; ++s) g += gapsAt(s);
      double mult = score.sysgapMult;
      if (j == 0 && p == 0 && firstMult > 0.0) {
        mult = firstMult;
        firstMult = -1.0;
      }
      int ipage = a.page + p;
      if (ipage <= npages) records.page[at(ipage)] = pageSpacing(n, g, p == 0 ? titleFlags : 0, p == 0 && pageHeader, mult);
      if (p == 0) {
        titleFlags = 0;
        pageHeader = false;
      }
      isys += n;
    }
  }
}

// Adding a bar must bring the sum strictly closer to the target; a tie keeps
// the shorter system.  Differences at the level of rounding noise are ties.
int closestBars(int ib, double target, int lastAllowed) {
  const double noise = 1e-9 * std::max(1.0, std::fabs(target));
  int nb = 1;
  double sum = spacing.elasbar[at(ib)];
  while (ib + nb <= lastAllowed) {
    double next = sum + spacing.elasbar[at(ib + nb)];
    if (!(std::fabs(next - target) < std::fabs(sum - target) - noise)) break;
    sum = next;
    ++nb;
  }
  return nb;
}

static const MovementIndent* movementAt(int isys) {
  for (int j = 1; j <= score.nmovement; ++j)
    if (score.movement[at(j)].system == isys) return &score.movement[at(j)];
  return nullptr;
}

// The target width of a system is its share of the elastic width up to the
// next forced line break; an indented system (the first, or the first of a
// movement) gets the share of a line shortened by its indent.  A system
// leaves at least one bar for each later system before the break.
void layoutSystems(int nsyst, bool decidebars) {
  int ib = 1;
  int j = 0;
  for (int isys = 1; isys <= nsyst; ++isys) {
    while (score.linebreak[at(j + 1)].system <= isys) ++j;
    const LineBreak& next = score.linebreak[at(j + 1)];
    const MovementIndent* mov = movementAt(isys);
    bool indented = isys == 1 || mov != nullptr;
    double f = isys == 1 ? setup.fracindent : mov ? mov->fracindent : 0.0;
    int nb = 0;
    if (decidebars) {
      double w = 0.0;
      for (int b = ib; b < next.bar; ++b) w += spacing.elasbar[at(b)];
      int n = next.system - isys;
      double target = indented ? (1.0 - f) * w / (n - f) : w / n;
      nb = closestBars(ib, target, next.bar - n);
      run.sysbars[at(isys)] = nb;
      trace("system %d: first bar %d, segment width %.4f over %d systems, target %.4f, bars %d", isys, ib, w, n,
            target, nb);
    } else {
      nb = run.sysbars[at(isys)];
      if (nb < 1 || ib + nb - 1 > spacing.ibarcnt)
        base::internalError("Bars per system do not add up to the bars of the piece, send source to Dr. Kep");
    }
    records.system[at(isys)] = systemRecord(isys, ib, nb, nsyst);
    ib += nb;
  }
}

// An indented system (the first, or the first of a movement) has a line
// shortened by its indent.
SystemRecord systemRecord(int isys, int ib, int nb, int nsyst) {
  const MovementIndent* mov = movementAt(isys);
  bool indented = isys == 1 || mov != nullptr;
  double f = isys == 1 ? setup.fracindent : mov ? mov->fracindent : 0.0;
  double width = indented ? score.linewidth * (1.0 - f) : score.linewidth;
  // A movement starts like the piece: its first system prints the meter
  // again; and the system before it ends on the movement's closing bar
  // rule, as the piece's last system does on its own.
  bool closing = isys == nsyst || movementAt(isys + 1) != nullptr;
  SystemSpacing sp = spacesystem(ib, ib + nb - 1, isys, indented, closing, width);
  SystemRecord r{};
  r.firstBar = ib;
  r.elemskip = asSciReal(sp.elemskip, 12, 5);
  r.nbars = nb;
  r.elastic = asSciReal(sp.elastic, 12, 3);
  r.fixed = asSciReal(sp.fixed, 12, 3);
  r.fracindent = asSciReal(mov ? mov->fracindent : 0.0, 12, 3);
  r.eonk = asSciReal(sp.eonk, 12, 3);
  r.spacemul = asSciReal(sp.spacemul, 12, 3);
  return r;
}

}  // namespace layout
