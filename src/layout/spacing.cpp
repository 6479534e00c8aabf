#include "layout/spacing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "barspacing.h"
#include "base/index.h"
#include "blockstate.h"
#include "capacities.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "layout/system_fill.h"
#include "layout/trace.h"
#include "base/bit_fields.h"
#include "notestore.h"
#include "notewords.h"
#include "scorelayout.h"
#include "setup.h"

BarSpacing spacing;

void resetBarSpacingPass() {
  spacing.ibarcnt = 0;
  spacing.blocks = 0;
  spacing.elasbar.fill(0.0);
  spacing.tminbar.fill(1000.0);
  spacing.firstClass.fill(1);
  spacing.lastClass.fill(0);
  spacing.meterbar.fill(false);
  spacing.meterwidth.fill(0.0);
  spacing.spaceClass.fill(SpaceClass{});
  spacing.nclass = 0;
  spacing.nonset = 0;
}

namespace layout {

constexpr double tol = 0.001;  // every comparison of times and spaces allows this much

using base::at;

double spacefn(double t) { return std::sqrt(t * 0.5); }

static int dur(int ivx, int ip) { return notes.notedur[at(ivx)][at(ip)]; }

// The marks of an xtuplet's note: it counts twice (a dotted first note), or
// it is dotted within a dotted pair of the xtuplet.
static bool countsTwice(int ivx, int ip) { return base::testbit(notes.accw[at(ivx)][at(ip)], accw::xtupletDouble); }
static bool tupletDotted(int ivx, int ip) { return base::testbit(notes.restw[at(ivx)][at(ip)], restw::xtupletDot); }

// A note with a duration of its own keeps it.  Inside an xtuplet (members 0,
// the last one holding the group's total D) every note gets D over the number
// of notes of the group, a note that counts twice (accw::xtupletDouble)
// counting twice; then such a note gets two units, a note dotted within the
// xtuplet (restw::xtupletDot) one and a half, the note after it half a unit.
double fnote(int ivx, int ip) {
  int d = dur(ivx, ip);
  if (d > 0 && (ip == 1 || dur(ivx, ip - 1) != 0)) return d;
  int doubled = 0;
  int j = d > 0 ? ip - 1 : ip;
  while (j >= 1 && dur(ivx, j) == 0) {
    if (j < ip && countsTwice(ivx, j)) ++doubled;
    --j;
  }
  int before = j;  // last note with a duration before the group, 0 when none
  int k = ip;
  for (;;) {
    if (k > maxNotesPerVoice) base::internalError("Program error in fnote, send source to Dr. Kep");
    if (countsTwice(ivx, k)) ++doubled;
    if (dur(ivx, k) > 0) break;
    ++k;
  }
  double unit = static_cast<double>(dur(ivx, k)) / ((k - before) + doubled);
  if (countsTwice(ivx, ip)) return unit * 2.0;
  if (tupletDotted(ivx, ip)) return unit * 1.5;
  if (ip > 1 && tupletDotted(ivx, ip - 1)) return unit * 0.5;
  return unit;
}

// The shortest note among the entries that start no later than entry e and
// still sound at the end of its increment; the walk stops at the first entry
// that starts later.
double squeeze(int e, double t) {
  double c = 1000.0;
  double start = spacing.onset[at(e)].time;
  for (int i = 1; i <= spacing.nonset; ++i) {
    const Onset& o = spacing.onset[at(i)];
    if (o.time > start + tol) break;
    if (o.time + o.dur > start + t - tol) c = std::min(c, o.dur);
  }
  return t / c;
}

static void appendOnset(int ivx, int ip, double time, double d) {
  Onset& o = spacing.onset[at(++spacing.nonset)];
  o.ivx = ivx;
  o.ip = ip;
  o.time = time;
  o.dur = d;
  o.dt = 0.0;
}

// Onset list: every voice's first note at time 0, in staff order (first
// voice before second); then repeatedly the next note of the voice whose next
// onset is earliest, the voice met first winning a tie.  A voice whose first
// note fills the bar has no further onset.
static void buildOnsets(int kbar, double lenbar) {
  struct Cursor {
    int ivx, next, last;
    double time;  // onset of the voice's next note
    bool done;    // the voice has no further note in the bar
  };
  std::array<Cursor, limits::maxVoices + 1> cur{};
  int ncur = 0;
  spacing.nonset = 0;
  for (int iv = 1; iv <= setup.nv; ++iv) {
    for (int kv = 1; kv <= notes.nvmx[at(iv)]; ++kv) {
      int ivx = notes.ivmx[at(iv)][at(kv)];
      int first = kbar == 1 ? 1 : notes.barend[at(ivx)][at(kbar - 1)] + 1;
      int last = notes.barend[at(ivx)][at(kbar)];
      if (last < first) continue;
      double d = fnote(ivx, first);
      appendOnset(ivx, first, 0.0, d);
      cur[at(++ncur)] = Cursor{ivx, first + 1, last, d, first == last || std::fabs(d - lenbar) < tol};
    }
  }
  for (;;) {
    int pick = 0;
    for (int c = 1; c <= ncur; ++c)
      if (!cur[at(c)].done && (pick == 0 || cur[at(c)].time < cur[at(pick)].time - tol)) pick = c;
    if (pick == 0) break;
    Cursor& v = cur[at(pick)];
    double d = fnote(v.ivx, v.next);
    appendOnset(v.ivx, v.next, v.time, d);
    if (v.next == v.last) v.done = true;
    v.time += d;
    ++v.next;
  }
  int n = spacing.nonset;
  for (int j = 1; j < n; ++j) spacing.onset[at(j)].dt = spacing.onset[at(j + 1)].time - spacing.onset[at(j)].time;
  if (n > 0) spacing.onset[at(n)].dt = spacing.onset[at(n)].dur;
}

static std::string shownBar(int ib) { return std::to_string(ib - blk.ibaroff); }

// A class (T, s) already in the bar takes the new count; otherwise the piece's
// list grows by one class.
static void recordClass(int ib, double t, double s, int k) {
  for (int c = spacing.firstClass[at(ib)]; c <= spacing.nclass; ++c) {
    SpaceClass& sc = spacing.spaceClass[at(c)];
    if (std::fabs(sc.t - t) < tol && std::fabs(sc.s - s) < tol) {
      sc.k += k;
      return;
    }
  }
  if (spacing.nclass == maxSpaceClasses) {
    base::msgout("Too many different note spacings in this piece (bar " + shownBar(ib) + "):");
    base::msgout("ZUB can lay out at most 2000 space classes in one piece.");
    base::errstop();
  }
  spacing.spaceClass[at(++spacing.nclass)] = SpaceClass{t, s, k};
}

struct Space {
  int first;     // its first entry
  int last;      // its last entry
  double t;      // its increment
  double s;      // its squeeze
  bool set;      // the increment is known
};

// Closing a space: k increments of T span it, up to the entry after its last
// one or to the bar end.  The bar's elastic sum grows by k spaces of T x s.
static double closeSpace(int ib, const Space& sp, bool final, double lenbar) {
  double end = final ? lenbar : spacing.onset[at(sp.last + 1)].time;
  int k = static_cast<int>(std::lround((end - spacing.onset[at(sp.first)].time) / sp.t));
  recordClass(ib, sp.t, sp.s, k);
  if (std::fabs(sp.s - 1.0) < tol) spacing.tminbar[at(ib)] = std::min(spacing.tminbar[at(ib)], sp.t);
  return k * spacefn(sp.t * sp.s);
}

static void startSpace(Space& sp, int first) {
  sp.first = first;
  sp.last = first;
  sp.t = spacing.onset[at(first)].dt;
  sp.set = sp.t >= tol;
  sp.s = sp.set ? squeeze(first, sp.t) : 1.0;
}

// Spaces: runs of entries with the same increment and squeeze.  Simultaneous
// onsets (increment below the tolerance) are passed over; the last entry
// closes the final space.
void measurebar(int ib, int kbar, double lenbar) {
  buildOnsets(kbar, lenbar);
  spacing.firstClass[at(ib)] = spacing.nclass + 1;
  spacing.tminbar[at(ib)] = 1000.0;
  int n = spacing.nonset;
  double sum = 0.0;
  if (n > 0) {
    Space sp{1, 1, 0.0, 1.0, false};
    int in = 1;
    for (;;) {
      if (in == n) {
        if (!sp.set) {
          sp.t = spacing.onset[at(n)].dt;
          sp.s = 1.0;
        }
        sp.last = n;
        sum += closeSpace(ib, sp, true, lenbar);
        break;
      }
      if (!sp.set) {
        double t = spacing.onset[at(in)].dt;
        if (t < tol) {
          ++in;
          continue;
        }
        sp.t = t;
        sp.s = squeeze(in, t);
        sp.set = true;
        sp.last = in;
        continue;
      }
      double next = spacing.onset[at(in + 1)].dt;
      if (next < tol) {
        ++in;
        continue;
      }
      if (std::fabs(next - sp.t) >= tol || std::fabs(squeeze(in + 1, next) - sp.s) >= tol) {
        sum += closeSpace(ib, sp, false, lenbar);
        in = sp.last + 1;
        startSpace(sp, in);
        continue;
      }
      ++in;
      sp.last = in;
    }
  }
  spacing.lastClass[at(ib)] = spacing.nclass;
  spacing.elasbar[at(ib)] = score.barspace + sum;
}

// The Newton iteration works on the condition that the shortest interval
// gets exactly the minimum space: squeezefn(tmin) x D = C + L, where
// squeezefn(x) = spacemul x spacefn(x) ^ (1 - eonk) and L is the squeezed
// elastic width of the classes.  It gives up after 100 rounds, on a flat
// slope, or when eonk leaves 0..1.
bool findeonk(const SqueezeProblem& p, double start, double& eonk, double& spacemul) {
  eonk = start;
  for (int round = 1;; ++round) {
    spacemul = std::pow(spacefn(p.tmax), eonk);
    double l = 0.0;
    double m = 0.0;
    for (int c = p.firstClass; c <= p.lastClass; ++c) {
      const SpaceClass& sc = spacing.spaceClass[at(c)];
      double x = sc.t / sc.s;
      double weight = sc.k * sc.s;
      l += weight * spacemul * std::pow(spacefn(x), 1.0 - eonk);
      m += std::log(p.tmax / x) * std::sqrt(std::pow(p.tmax / x, eonk) * x * 0.5) * weight;
    }
    double r = spacemul * std::pow(spacefn(p.tmin), 1.0 - eonk) * p.d - p.c - l;
    double h = std::log(p.tmax / p.tmin) * std::sqrt(std::pow(p.tmax / p.tmin, eonk) * p.tmin * 0.5) * p.d - m;
    trace("findeonk round %d: eonk %.6f spacemul %.6f R %.6f H %.6f", round, eonk, spacemul, r, h);
    if (round > 100 || std::fabs(h) < 0.001 || std::fabs(eonk - 0.5) > 0.5) break;
    double step = -r / h;
    if (std::fabs(step) < 0.0001) return true;
    eonk += step;
  }
  base::msgout("Error in findeonk.  Please send source to Dr. Kep");
  eonk = 0.0;
  spacemul = 1.0;
  return false;
}

// The room of a key change, in units of the music size: MusiXTeX sets a
// quarter of the music size per accidental (the new key's, and naturals for
// what it cancels: the larger count of the two keys, or sharps plus flats
// when one has sharps and the other flats) after a gap of 0.15.  (Counting
// 0.28 per accidental alone left a change to one to four accidentals, and a
// change shown at a system's end, up to 3 points short.)
static double keyChangeWidth(int from, int to) {
  return 0.15 + 0.25 * std::max({std::abs(to), std::abs(from), std::abs(to - from)});
}

// Spacing a system: fixed width from the key, key changes, meter changes and
// requested extras; the elastic rest of the line is shared by the bars.  When
// the shortest interval would get less than its minimum space, the spaces
// are squeezed with the exponent eonk (at most 0.9).
SystemSpacing spacesystem(int ib1, int ib2, int isys, bool first, bool last, double width) {
  const double ms = setup.musicsize;
  const double bs = score.barspace;
  const int nb = ib2 - ib1 + 1;

  int j = 2;
  int key = score.keychange[1].key;
  for (; j <= score.nkeys && score.keychange[at(j)].bar < ib1; ++j) key = score.keychange[at(j)].key;
  double f = 2.0 / ms + 0.28 * std::abs(key) + 0.8;
  double x = 0.0;
  for (; j <= score.nkeys && score.keychange[at(j)].bar <= ib2; ++j) {
    const KeyChange& kc = score.keychange[at(j)];
    f += keyChangeWidth(key, kc.key);
    x += 0.5 * bs;
    if (!kc.inBar && kc.bar < ib2) x -= 1.0;
    key = kc.key;
  }
  // A key change at the next system's first bar is shown as a warning at
  // the end of this one (not before a new movement).
  bool movementNext = false;
  for (int m = 1; m <= score.nmovement; ++m) movementNext = movementNext || score.movement[at(m)].system == isys + 1;
  for (; !last && !movementNext && j <= score.nkeys && score.keychange[at(j)].bar == ib2 + 1; ++j) {
    const KeyChange& kc = score.keychange[at(j)];
    if (!kc.inBar) f += keyChangeWidth(key, kc.key);
  }
  if (last) f += 4.5 / ms;
  // The installed MusiXTeX gives a time signature the same room wherever it
  // stands, the opening one, a change inside a system or at its start, and
  // the warning at the end of the system before: 17.77 points at the normal
  // music size, 15.82 at the small one.  (Counting 0.72 musicsize left
  // systems with a meter change inside them several points too wide.)
  const double meter = ms == 20 ? 0.89 : 0.99;
  if (first) f += meter;
  // A meter change at the system's first bar is set after its clefs; the
  // system before it then ends with the new meter as a warning.
  if (ib2 < spacing.ibarcnt && spacing.meterbar[at(ib2 + 1)]) f += meter + spacing.meterwidth[at(ib2 + 1)];
  if (first) f += spacing.meterwidth[at(ib1)];
  for (int ib = ib1; ib <= ib2; ++ib) {
    if (spacing.meterbar[at(ib)]) f += meter + spacing.meterwidth[at(ib)];
    f += score.fixwidth[at(ib)] / ms;
  }
  SystemLine line{width, setup.musicsize, bs, nb, f, 0.0, 0.0, x};
  double a = elasticRoom(line);

  double tmin = 1000.0;
  double e = 0.0;
  for (int ib = ib1; ib <= ib2; ++ib) {
    tmin = std::min(tmin, spacing.tminbar[at(ib)]);
    e += spacing.elasbar[at(ib)];
  }
  double factor = 0.3;
  for (int ib = ib2; ib >= 1; --ib) {
    if (score.spacefac[at(ib)] >= 0.0) {
      factor = score.spacefac[at(ib)];
      break;
    }
  }
  double minspace = (factor + 1.0) * 0.3 * ms;  // factor + 1 note-head widths
  int c1 = spacing.firstClass[at(ib1)];
  int c2 = spacing.lastClass[at(ib2)];
  double tmax = 0.0;
  int ktotal = 0;
  for (int c = c1; c <= c2; ++c) {
    tmax = std::max(tmax, spacing.spaceClass[at(c)].t);
    ktotal += spacing.spaceClass[at(c)].k;
  }

  SystemSpacing out{};
  out.fixed = f;
  double sp0 = spacefn(tmin) * a / (x + e);
  if (sp0 > minspace - tol) {
    out.eonk = 0.0;
    out.spacemul = 1.0;
    out.elastic = e - bs * nb;
  } else {
    double cfix = bs * nb + x;
    double spmax = a / (ktotal + cfix / spacefn(tmax));
    if (minspace < spmax - tol) {
      SqueezeProblem p{c1, c2, a / minspace, cfix, tmin, tmax};
      findeonk(p, (minspace - sp0) / (spmax - sp0), out.eonk, out.spacemul);
      out.eonk = std::min(out.eonk, 0.9);
    } else {
      base::consoleRaw("");
      base::consoleRaw(" In system #" + fmt::plainInt(isys) + " cannot meet min. space rqmt");
      base::logRaw("");
      base::logRaw("In system #" + fmt::fixedInt(isys, 5) + " cannot meet min. space rqmt");
      base::editorReport(0, 0, "warning", "In system #" + fmt::plainInt(isys) + " cannot meet min. space rqmt");
      out.eonk = 0.9;
    }
    out.spacemul = std::pow(spacefn(tmax), out.eonk);
    out.elastic = 0.0;
    for (int c = c1; c <= c2; ++c) {
      const SpaceClass& sc = spacing.spaceClass[at(c)];
      out.elastic += sc.k * sc.s * out.spacemul * std::pow(spacefn(sc.t / sc.s), 1.0 - out.eonk);
    }
  }
  line.elastic = out.elastic;
  out.elemskip = systemElemskip(line);
  trace("system %d: bars %d-%d (%d), width %.3f, fixed %.5f, A %.3f, E %.4f, X %.3f, tmin %.4g, tmax %.4g, "
        "minspace %.3f, sp0 %.4f, eonk %.4f, spacemul %.5f, elastic %.4f, elemskip %.5f",
        isys, ib1, ib2, nb, width, f, a, e, x, tmin, tmax, minspace, sp0, out.eonk, out.spacemul, out.elastic,
        out.elemskip);
  return out;
}

}  // namespace layout
