// The layout that the first pass hands to the second: the constants, the
// page line, one record per page and one per system, and the figured-bass
// indicator, in the order the second pass reads them.  Values that travel in
// a fixed-column form are held as that form reads back (layout::recordLines
// writes the forms), so both passes agree to the digit.
#pragma once

#include <array>
#include <string>

#include "capacities.h"

struct PageRecord {
  int nsystp;        // systems on the page
  double sysgap;     // gap between systems in interlines, at least 0
  double staffdist;  // staff distance in interlines, multiplier applied
};

struct SystemRecord {
  int firstBar;       // first bar of the system (first-pass count, 1-based)
  double elemskip;    // base space of the system in points
  int nbars;          // bars in the system
  double elastic;     // elastic width without bar lines in elemskips, after squeezing
  double fixed;       // fixed width in units of musicsize points
  double fracindent;  // indentation of a movement starting here, fraction of the line width; else 0
  double eonk;        // squeeze exponent, 0 to 0.9
  double spacemul;    // multiplier that keeps the widest space class unchanged (1 when eonk is 0)
};

struct LayoutRecords {
  std::string jobname;   // record 1: the job name
  int joblen;            // record 2: its length
  // Record 3: barspace, headwidth, the title factors 0.4, 0.4, 0.2, the gap factor 0.5,
  // the page-end factor 0.25, the base positions 16 and 16 of a title block and a
  // page header, the key of bar 1.
  double barspace;       // elastic width of a bar line in elemskips
  double headwidth;      // note-head width in points
  std::array<double, 4> titleFactors;  // 0.4, 0.4, 0.2 (title lines) and 0.5 (gap at a page end)
  double pageEndFactor;  // 0.25
  int titleBase;         // 16
  int headerBase;        // 16
  int key1;              // key of bar 1: sharps > 0, flats < 0
  // Record 4.
  int npages;            // pages of the piece
  double linewidth;      // line width in points
  double pageheight;     // page height in points
  int nsyst;             // systems of the piece
  std::array<PageRecord, limits::maxSystems + 1> page;      // record 5: page[1..npages]
  std::array<SystemRecord, limits::maxSystems + 1> system;  // record 6: system[1..nsyst]
  int figbass;           // the second scratch record: figured-bass indicator
};

extern LayoutRecords records;

// Per pass: nothing recorded.
void resetLayoutRecordsPass();
