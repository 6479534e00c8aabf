#include "bar/bar_assembly.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bar/beam_groups.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "base/index.h"
#include "layout/spacing.h"
#include "notestore.h"
#include "notewords.h"
#include "setup.h"

BarAssembly barasm;

void resetBarAssemblyBar() {
  barasm.frame = BarFrame{};
  barasm.barStart = 0.0;
  barasm.barEnd = 0.0;
  barasm.firstNote.fill(1);
  barasm.lastNote.fill(0);
  barasm.staffOf.fill(0);
  barasm.nev = 0;
  barasm.evvoice.fill(0);
  barasm.evnote.fill(0);
  barasm.evtime.fill(0.0);
  barasm.evdur.fill(0.0);
  barasm.evstep.fill(0.0);
  barasm.ngrp = 0;
  barasm.grpfirst.fill(0);
  barasm.grplast.fill(0);
  barasm.grpstep.fill(0.0);
  barasm.grpsqz.fill(1.0);
  barasm.grptime.fill(0.0);
  for (auto& voice : barasm.xpos) voice.fill(0.0);
  barasm.nbeam.fill(0);
  for (auto& voice : barasm.beamfirst) voice.fill(0);
  for (auto& voice : barasm.beamlast) voice.fill(0);
  for (auto& voice : barasm.beamside) voice.fill(' ');
  for (auto& voice : barasm.beammult) voice.fill(0);
  barasm.wholerest.fill(false);
}

namespace bar {

using base::getbits;
using base::setbit;
using base::testbit;

constexpr double tol = 0.001;     // every comparison of times allows this much
constexpr double noMore = 1000.0; // next time of a voice that has no further note in the bar

using base::at;

void refuseCapacity(const std::string& what, int limit) {
  base::msgout("Too many " + what + " (limit is " + std::to_string(limit) + ")!");
  base::msgout("The bar is bar " + std::to_string(barasm.frame.shownBar) + ".");
  base::errstop();
}

BeatGrouping beatGrouping(int numerator, int denominator) {
  BeatGrouping b{3, numerator / 3};
  if (denominator == 4) b = numerator % 3 != 0 ? BeatGrouping{1, numerator / 2} : BeatGrouping{2, numerator / 3};
  else if (denominator == 2) b = BeatGrouping{1, numerator == 3 ? 3 : numerator};
  b.nseg = std::max(b.nseg, 1);
  return b;
}

double squeezedSpace(double t, double eonk, double spacemul) {
  return spacemul * std::pow(layout::spacefn(t), 1.0 - eonk);
}

double groupSpace(int g) {
  double sqz = barasm.grpsqz[at(g)];
  return squeezedSpace(barasm.grpstep[at(g)] / sqz, barasm.frame.eonk, barasm.frame.spacemul) * sqz;
}

// The bar ends one full bar per bar of the block after the block start,
// shifted by the pickup when the block opens with one; it starts its own
// length before its end.
static void startBar(const BarFrame& f) {
  if (f.barInBlock < 1 || f.barInBlock > maxBarsPerBlock || f.beats.nseg < 1 || f.beats.meterclass < 1 ||
      f.beats.meterclass > 3 || f.lenbar < 1 || f.fullBar < f.lenbar)
    base::internalError("Bar assembly called for bar " + std::to_string(f.barInBlock) +
                          " of a block with no bar length or beat grouping");
  double full = f.fullBar;
  barasm.barEnd = full * f.barInBlock + f.lenbar0 - (f.lenbar0 >= 1 ? full : 0.0);
  barasm.barStart = barasm.barEnd - f.lenbar;
  for (int iv = 1; iv <= setup.nv; ++iv) {
    for (int k = 1; k <= notes.nvmx[at(iv)]; ++k) {
      int ivx = notes.ivmx[at(iv)][at(k)];
      barasm.staffOf[at(ivx)] = iv;
      barasm.firstNote[at(ivx)] = f.barInBlock == 1 ? 1 : notes.barend[at(ivx)][at(f.barInBlock - 1)] + 1;
      barasm.lastNote[at(ivx)] = notes.barend[at(ivx)][at(f.barInBlock)];
    }
  }
}

// An xtuplet of a voice: open from its first member (duration 0) to the note
// that holds its total.
struct Xtuplet {
  bool open;
  double start;  // ticks from the bar start
  int beam;      // its forced-beam entry, 0 when a forced beam of the input covers it
};
static PerVoice<Xtuplet> xtuplet;

// A forced beam covers the moment (ticks from the block start) when it
// starts at or before it and ends after it.
static bool coveredByForcedBeam(int ivx, double moment) {
  std::size_t v = at(ivx);
  for (int k = 1; k <= notes.fbcount[v]; ++k) {
    if (notes.fbstart[v][at(k)] > moment + tol) break;
    if (moment < notes.fbend[v][at(k)] - tol) return true;
  }
  return false;
}

// Every xtuplet gets a forced beam of its own unless the input gave one
// over it: from its first member to the end of the note holding its total.
static void trackXtuplet(int ivx, int ip, double time) {
  Xtuplet& x = xtuplet[at(ivx)];
  int d = notes.notedur[at(ivx)][at(ip)];
  if (d == 0 && !x.open) {
    x = Xtuplet{true, time, 0};
    double moment = barasm.barStart + time;
    if (!coveredByForcedBeam(ivx, moment)) x.beam = insertForcedBeam(ivx, moment);
  } else if (d > 0 && x.open) {
    if (x.beam > 0) notes.fbend[at(ivx)][at(x.beam)] = d + x.start + barasm.barStart;
    x.open = false;
  }
}

// Where a "j" forced beam begins or ends (restw::beamJumpStart or afterJumpBeam), a new spacing
// group must start: the mark (restw::groupStart) goes on the earliest event at
// that time.
static void markJumpBeam(int j) {
  int ivx = barasm.evvoice[at(j)];
  std::uint32_t rw = notes.restw[at(ivx)][at(barasm.evnote[at(j)])];
  if (!testbit(rw, restw::beamJumpStart) && !testbit(rw, restw::afterJumpBeam)) return;
  int k = j;
  if (ivx != 1)
    while (k > 1 && barasm.evtime[at(k - 1)] + tol >= barasm.evtime[at(j)]) --k;
  setbit(notes.restw[at(barasm.evvoice[at(k)])][at(barasm.evnote[at(k)])], restw::groupStart);
}

static void appendEvent(int ivx, int ip, double time) {
  if (barasm.nev == maxBarEvents) refuseCapacity("notes and rests in one bar", maxBarEvents);
  int j = ++barasm.nev;
  barasm.evvoice[at(j)] = ivx;
  barasm.evnote[at(j)] = ip;
  barasm.evtime[at(j)] = time;
  barasm.evdur[at(j)] = layout::fnote(ivx, ip);
  trackXtuplet(ivx, ip, time);
  markJumpBeam(j);
}

// Event merge: the first note of every voice at time 0, staves in order and
// a staff's voices in ivmx order; then again and again the next note of the
// voice whose next note starts earliest, the voice met first winning when
// times agree within the tolerance.  A voice whose first note fills the bar
// has no further event.
static void mergeEvents() {
  struct Cursor {
    int ivx;
    int next;     // ip of the voice's next note
    double time;  // its start, noMore when there is none
  };
  std::array<Cursor, limits::maxVoices + 1> cur{};
  int ncur = 0;
  for (int iv = 1; iv <= setup.nv; ++iv) {
    for (int k = 1; k <= notes.nvmx[at(iv)]; ++k) {
      int ivx = notes.ivmx[at(iv)][at(k)];
      int first = barasm.firstNote[at(ivx)];
      int last = barasm.lastNote[at(ivx)];
      if (last < first) continue;
      appendEvent(ivx, first, 0.0);
      double d = barasm.evdur[at(barasm.nev)];
      bool done = first == last || std::fabs(d - barasm.frame.lenbar) < tol;
      cur[at(++ncur)] = Cursor{ivx, first + 1, done ? noMore : d};
    }
  }
  while (ncur > 0) {
    int pick = 1;
    for (int c = 2; c <= ncur; ++c)
      if (cur[at(c)].time < cur[at(pick)].time - tol) pick = c;
    Cursor& v = cur[at(pick)];
    if (v.time > noMore - 1.0) break;
    appendEvent(v.ivx, v.next, v.time);
    v.time = v.next == barasm.lastNote[at(v.ivx)] ? noMore : v.time + barasm.evdur[at(barasm.nev)];
    ++v.next;
  }
  int n = barasm.nev;
  for (int j = 1; j < n; ++j) barasm.evstep[at(j)] = barasm.evtime[at(j + 1)] - barasm.evtime[at(j)];
  if (n > 0) barasm.evstep[at(n)] = barasm.evdur[at(n)];
}

// Squeeze of a step t at event j: t over the shortest note among the events
// that start no later than j and still sound at the end of the step (the
// walk stops at the first event that starts later).
static double squeezeAt(int j, double t) {
  double c = 1000.0;
  double start = barasm.evtime[at(j)];
  for (int i = 1; i <= barasm.nev; ++i) {
    if (barasm.evtime[at(i)] > start + tol) break;
    if (barasm.evtime[at(i)] + barasm.evdur[at(i)] > start + t - tol) c = std::min(c, barasm.evdur[at(i)]);
  }
  return t / c;
}

// Marks on event e that end the group before it: a group start, or in
// voice 1 a mid-bar repeat, double bar, bar-line "D" option, key change or
// segno.  A clef change (slurw::clefEntry) is handled apart.
static bool groupMark(int e) {
  std::size_t v = at(barasm.evvoice[at(e)]), p = at(barasm.evnote[at(e)]);
  if (testbit(notes.restw[v][p], restw::groupStart)) return true;
  if (v != 1) return false;
  std::uint32_t sw = notes.slurw[v][p];
  return testbit(sw, slurw::leftRepeat) || testbit(sw, slurw::rightRepeat) || testbit(sw, slurw::doubleBar) || testbit(sw, slurw::heavyDoubleBar) || testbit(notes.beamw[v][p], beamw::keyChange) ||
         testbit(notes.ornw[v][p], ornw::segno);
}

static std::uint32_t& slurwOf(int j) { return notes.slurw[at(barasm.evvoice[at(j)])][at(barasm.evnote[at(j)])]; }

// A clef change must open the section of its time slice: the group ends at
// the last event before the slice, and the mark moves to the slice's first
// event.  When the group itself begins the slice the mark moves to its
// first event and the group goes on (0 is returned) unless another mark
// ends it at m.  Returns the group's last event.
static int endBeforeClefSlice(int g, int m, int e) {
  int i = m;
  while (i >= 1 && barasm.evstep[at(i)] <= tol) --i;
  int first = i >= barasm.grpfirst[at(g)] ? i + 1 : barasm.grpfirst[at(g)];
  base::clearbit(slurwOf(e), slurw::clefEntry);
  setbit(slurwOf(first), slurw::clefEntry);
  if (i >= barasm.grpfirst[at(g)]) return i;
  return groupMark(e) ? m : 0;
}

// A new group from event first, with that event's step and, when the step
// is positive, its squeeze; first is then its last event so far.
static int openGroup(int first) {
  if (barasm.ngrp == maxBarGroups) refuseCapacity("spacing groups in one bar", maxBarGroups);
  int g = ++barasm.ngrp;
  barasm.grpfirst[at(g)] = first;
  barasm.grplast[at(g)] = first;
  barasm.grpstep[at(g)] = 0.0;
  barasm.grpsqz[at(g)] = 1.0;
  return g;
}

static void startStep(int g, int j) {
  double t = barasm.evstep[at(j)];
  if (t <= tol) return;
  barasm.grpstep[at(g)] = t;
  barasm.grpsqz[at(g)] = squeezeAt(j, t);
  barasm.grplast[at(g)] = j;
}

static void closeGroup(int g, int last) {
  barasm.grplast[at(g)] = last;
  if (barasm.grpstep[at(g)] <= tol) {
    barasm.grpstep[at(g)] = barasm.evstep[at(last)];
    barasm.grpsqz[at(g)] = 1.0;
  }
  barasm.grptime[at(g)] = barasm.evtime[at(barasm.grpfirst[at(g)])];
}

// Spacing groups: runs of events that share one step and one squeeze.  The
// walk stands at the group's current end m and looks at the next event e.
// Events simultaneous with the one after them (step 0) are passed over;
// they join the group only when the step after their cluster matches, so a
// group always ends where its step ends.  A clef change or a group mark on
// e ends the group at once.
static void buildGroups() {
  int n = barasm.nev;
  if (n == 0) return;
  int g = openGroup(1);
  int m = 1;
  for (;;) {
    int e = m + 1;
    int end = 0;
    if (m == n) end = m;
    else if (testbit(slurwOf(e), slurw::clefEntry)) end = endBeforeClefSlice(g, m, e);
    else if (groupMark(e)) end = m;
    if (end == 0) {
      if (barasm.grpstep[at(g)] <= tol) {
        if (barasm.evstep[at(m)] > tol) startStep(g, m);  // then m is looked at again with the step set
        else m = e;
        continue;
      }
      if (barasm.evstep[at(e)] <= tol) {
        m = e;
        continue;
      }
      if (std::fabs(barasm.evstep[at(e)] - barasm.grpstep[at(g)]) < tol &&
          std::fabs(squeezeAt(e, barasm.grpstep[at(g)]) - barasm.grpsqz[at(g)]) < tol) {
        barasm.grplast[at(g)] = e;
        m = e;
        continue;
      }
      end = barasm.grplast[at(g)];
    }
    closeGroup(g, end);
    if (end == n) return;
    g = openGroup(end + 1);
    startStep(g, end + 1);
    m = end + 1;
  }
}

// Positions: a running x from 0.  Each group gives every step of its own the
// space of the shortest note sounding over it, in proportion to the step's
// share of that note: S(step / squeeze) x squeeze.  Simultaneous events share
// a position; the group's last step is added after its last event.
static void placeNotes() {
  double x = 0.0;
  double perStep = 0.0;
  int g = 1;
  for (int j = 1; j <= barasm.nev; ++j) {
    if (g <= barasm.ngrp && j == barasm.grpfirst[at(g)]) perStep = groupSpace(g);
    else if (j > 1 && barasm.evstep[at(j - 1)] > tol) x += perStep;
    barasm.xpos[at(barasm.evvoice[at(j)])][at(barasm.evnote[at(j)])] = x;
    if (g <= barasm.ngrp && j == barasm.grplast[at(g)]) {
      x += perStep;
      ++g;
    }
  }
}

// The bar writer goes from a note to its event through beamw::eventIndex.
static void storeEventIndices() {
  for (int j = 1; j <= barasm.nev; ++j)
    base::setbits(notes.beamw[at(barasm.evvoice[at(j)])][at(barasm.evnote[at(j)])], beamw::eventIndex, j);
}

// Steps: the bar and its voices; events (with the xtuplet beams and group
// marks they bring); groups; positions; event indices; beams voice by voice.
void assemble(const BarFrame& frame) {
  resetBarAssemblyBar();
  barasm.frame = frame;
  xtuplet.fill(Xtuplet{false, 0.0, 0});
  startBar(frame);
  mergeEvents();
  buildGroups();
  placeNotes();
  storeEventIndices();
  for (int iv = 1; iv <= setup.nv; ++iv)
    for (int k = 1; k <= notes.nvmx[at(iv)]; ++k) beamVoice(notes.ivmx[at(iv)][at(k)]);
}

}  // namespace bar
