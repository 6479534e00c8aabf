// Deciding the layout once every bar is measured: the systems of each page
// and their vertical spacing, the bars of each system and its spacing.
#pragma once

#include "layoutrecords.h"

namespace layout {

// Systems per page when the score leaves the number of pages to zub.
int systemsPerPage(int nv);

// Refuses forced breaks that leave a system without bars or a page without
// systems.  Needs the closing entries of both break tables.
// reads: score.linebreak, score.pagebreak
void checkBreakSegments();

// Page records 1..npages, segment by segment between forced page breaks.
// reads: score, setup.musicsize, setup.firstClefTreble; writes: records.page
void layoutPages(int npages);

// Bars of a system that starts at bar ib: as many as bring the summed
// elastic width closest to target, never beyond bar lastAllowed.
// reads: spacing.elasbar
int closestBars(int ib, double target, int lastAllowed);

// The spacing record of system isys of nsyst when it holds the nb bars
// from bar ib on.
// reads: spacing, score, setup
SystemRecord systemRecord(int isys, int ib, int nb, int nsyst);

// Bars (while decidebars) and spacing records of systems 1..nsyst.
// reads: spacing, score, setup; writes: records.system, run.sysbars (while decidebars)
void layoutSystems(int nsyst, bool decidebars);

}  // namespace layout
