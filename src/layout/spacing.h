// The model of time and space: how much elastic width a bar needs, and how a
// system of bars is spaced on its line.
#pragma once

namespace layout {

// Space in elemskips for an interval of t ticks: the square root of t / 2
// (a quarter 2.83, an eighth 2, a sixteenth 1.41).
double spacefn(double t);

// Effective duration in ticks of note ip of voice ivx in the note store: an
// xtuplet member gets its share of the group's total.
// reads: notes.notedur, notes.accw
double fnote(int ivx, int ip);

// Squeeze of the space that starts at onset entry e with increment t: t over
// the shortest note that sounds through the whole increment.
// reads: spacing.onset
double squeeze(int e, double t);

// Measures bar kbar (1-based) of the block in the note store as bar ib of the
// piece, lenbar ticks long: its onset list, spaces, classes, elastic width
// (with barspace for its bar line) and shortest plain increment.
// reads: notes, setup.nv, score.barspace; writes: spacing (onset list, classes, bar ib)
void measurebar(int ib, int kbar, double lenbar);

struct SystemSpacing {
  double elemskip;  // base space in points
  double elastic;   // elastic width without bar lines, in elemskips, after squeezing
  double fixed;     // fixed width in units of musicsize points
  double eonk;      // squeeze exponent, 0 to 0.9
  double spacemul;  // keeps the widest class unchanged under squeezing
};

// Spaces the system of bars ib1..ib2 on a line of width points.
// reads: spacing, score (keys, meterbar, fixwidth, spacefac, barspace), setup.musicsize
SystemSpacing spacesystem(int ib1, int ib2, int isys, bool first, bool last, double width);

// Inputs of the squeeze solver for one system.
struct SqueezeProblem {
  int firstClass, lastClass;  // the system's classes in spacing.spaceClass
  double d;      // available elastic space over the minimum space
  double c;      // elastic width that is not squeezed (bar lines, key changes)
  double tmin;   // shortest plain increment of the system
  double tmax;   // widest class of the system
};

// Newton iteration for the squeeze exponent that gives the shortest interval
// exactly its minimum space.  True with eonk and spacemul set on success;
// false (eonk 0, spacemul 1) when it does not converge, after the message.
bool findeonk(const SqueezeProblem& p, double start, double& eonk, double& spacemul);

}  // namespace layout
