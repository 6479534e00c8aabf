// Layout settings and tables that commands in the score can change: page
// size, bar-line width, system-gap multipliers, forced line and page breaks,
// movement indents, key changes, and the per-bar extras that the layout of a
// system reads.  The first pass resets them and the readers fill them while
// they read the score; the adders in layout/score_tables.h check every table
// bound.
#pragma once

#include <array>

#include "capacities.h"

struct LineBreak {
  int bar;     // bar of the piece (first-pass count, 1-based) that starts the system
  int system;  // number of that system (1-based)
  int gaps;    // interstaff gaps (staves - 1) in force from that system on
};

struct PageBreak {
  int system;  // system that starts the page (1-based)
  int page;    // number of that page (1-based)
};

struct MovementIndent {
  int system;        // first system of the movement (1-based)
  double fracindent; // its indentation, fraction of the line width
};

struct KeyChange {
  int bar;     // bar of the piece where the key takes effect (1-based)
  int key;     // new key: sharps > 0, flats < 0
  bool inBar;  // the change falls inside the bar, not on its bar line
};

constexpr int maxKeyChanges = limits::maxBars + 1;  // the key of bar 1, then at most one change per bar

struct ScoreLayout {
  double linewidth;    // line width in points; 524 unless "w" changes it
  double pageheight;   // page height in points; 740 unless "h" changes it
  double barspace;     // elastic width of a bar line in elemskips; 1.0 unless "Aa" changes it
  double sysgapMult;       // staff-distance multiplier of every page; 1.0 unless "AI" changes it
  double firstSysgapMult;  // staff-distance multiplier of the first page; -1 when not set ("Ai")
  // linebreak[0] is (1, 1, nv - 1); [1..nlinebreak] the forced breaks, system numbers increasing;
  // the first pass appends the closing entry (bars + 1, systems + 1) at [nlinebreak + 1].
  std::array<LineBreak, limits::maxSystems + 2> linebreak;
  int nlinebreak;      // forced line breaks held
  // pagebreak[0] is (1, 1); [1..npagebreak] the forced page breaks; closing entry
  // (systems + 1, pages + 1) at [npagebreak + 1].
  std::array<PageBreak, limits::maxSystems + 2> pagebreak;
  int npagebreak;      // forced page breaks held
  std::array<MovementIndent, limits::maxSystems + 1> movement;  // movement[1..nmovement], systems increasing
  int nmovement;       // movement breaks held
  // keychange[1] is the key of the setup at bar 1 (a transposition may replace it);
  // [2..nkeys] the key changes in the order read.
  std::array<KeyChange, maxKeyChanges + 1> keychange;
  int nkeys;           // entries of keychange in use, at least 1
  std::array<double, limits::maxBars + 1> fixwidth;  // fixwidth[ib]: extra fixed width of bar ib in points, 0 by default
  std::array<double, limits::maxBars + 1> spacefac;  // spacefac[ib]: minimum-space factor set in bar ib, -1 when not set
  int titleFlags;      // 1: instrument line given, 2: title line, 4: composer line (bits OR-ed)
  bool pageHeader;     // a page header was asked for
  bool postscript;     // the score turns postscript slurs on ("Ap"): the preamble loads their macros
};

extern ScoreLayout score;

// Per pass: every setting at its default, every table at its entry 0.
void resetScoreLayoutPass();
// Per pass, right after the setup has been read: the entries that come from it
// (the key of bar 1, the interstaff gaps of the first system).
void startScoreLayoutAfterSetup(int nv, int isig);
