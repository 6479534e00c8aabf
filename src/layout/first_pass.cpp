#include "layout/first_pass.h"

#include <string>

#include "bardisplay.h"
#include "barspacing.h"
#include "base/index.h"
#include "base/units.h"
#include "blockstate.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "input/block_reader.h"
#include "input/setup_reader.h"
#include "figures.h"
#include "inputline.h"
#include "layout/bar_display.h"
#include "layout/records.h"
#include "input/score_tables.h"
#include "layout/spacing.h"
#include "layout/systems.h"
#include "layoutrecords.h"
#include "linestore.h"
#include "macros.h"
#include "notestore.h"
#include "runstate.h"
#include "scorecommands.h"
#include "scorelayout.h"
#include "setup.h"

namespace layout {

using base::at;

void beginPass() {
  if (!run.optimize) {
    base::consoleRaw("");
    base::consoleRaw(" Starting first ZUB pass");
    base::logRaw(" Starting first ZUB pass");
  }
  if (run.decidebars) base::writeErrorFile(0);
  if (!run.optimize) resetBarDisplayPass();

  run.pass = 1;
  input::resetReadersPass();
  resetBarSpacingPass();
  resetScoreLayoutPass();
  resetLayoutRecordsPass();
  resetScoreCommandsPass();
}

void afterSetup() {
  if (!run.decidebars && setup.npages == 0) {
    base::msgout("Sorry, must have npages>0 for optimization.");
    base::errstop();
  }
  if (setup.npages > setup.nsyst) {
    base::msgout("npages > nsyst in input.  Please fix the input.");
    base::errstop();
  }
  score.barspace = 1.0;
  startScoreLayoutAfterSetup(setup.nv, setup.isig);
  blk.ibaroff = setup.lenbar0 > 0 ? 1 : 0;
}

// The block's bars and its multibar rest, as the readers counted them.
static BlockBars blockBars() {
  return BlockBars{blk.barsInBlock, blk.mrest > 0 ? blk.mrestBar : 0, blk.mrest, !blk.mrestDisagree};
}

// Each bar of the block in turn: counted, shown (a multibar rest shows the
// bars it stands for and moves the display offset on), measured.  Only the
// piece's first bar, in the first block, has the pickup length.
void takeBlock(const BlockBars& bb) {
  ++spacing.blocks;
  if (!bb.mbrAgree) {
    base::msgout("");
    base::msgout("You must enter the same multibar rest in ALL parts");
    base::errstop();
  }
  for (int k = 1; k <= bb.nbars; ++k) {
    if (spacing.ibarcnt == limits::maxBars) input::refuseTooManyBars();
    int ib = ++spacing.ibarcnt;
    spacing.meterbar[at(ib)] = cmds.meterChanged && k == 1;
    // A meter of two-digit numbers (12/8) is wider by about a digit's width.
    if (ib == 1 || spacing.meterbar[at(ib)])
      spacing.meterwidth[at(ib)] = setup.mtrnump >= 10 || setup.mtrdenp >= 10 ? 0.37 : 0.0;
    if (bb.mbrBar > 0 && k == bb.mbrBar) {
      int first = ib - blk.ibaroff;
      if (!run.optimize) showMultibarRest(first, first + bb.mbrCount - 1);
      blk.ibaroff -= bb.mbrCount - 1;
    } else if (!run.optimize) {
      showBar(ib - blk.ibaroff);
    }
    bool pickup = ib == 1 && setup.lenbar0 > 0 && spacing.blocks == 1;
    measurebar(ib, k, pickup ? setup.lenbar0 : setup.lenbar);
  }
}

// When the score leaves the pages to zub, nsyst is the number of bars per
// system; the pages follow from the systems a page of its staves holds.
void decideLayout() {
  int npages = setup.npages;
  int nsyst = setup.nsyst;
  int ibarcnt = spacing.ibarcnt;
  if (npages == 0) {
    if (nsyst == 0) {
      base::msgout("When npages=0, must set nsyst=bars/syst, not 0");
      base::errstop();
    }
    nsyst = (ibarcnt - 1) / nsyst + 1;
    npages = (nsyst - 1) / systemsPerPage(setup.nv) + 1;
  }
  if (ibarcnt < nsyst) {
    base::consoleRaw("");
    base::consoleRaw(" nsyst,ibarcnt: " + fmt::plainInt(nsyst) + " " + fmt::plainInt(ibarcnt));
    base::consoleRaw(" There are more systems than bars.");
    base::logRaw(" nsyst,ibarcnt:" + fmt::fixedInt(nsyst, 5) + fmt::fixedInt(ibarcnt, 5));
    base::logRaw(" There are more systems than bars.");
    base::errstop();
  }
  if (nsyst > limits::maxSystems) {
    base::msgout("Too many systems in this piece: ZUB can lay out at most " + std::to_string(limits::maxSystems) +
                   ".");
    base::errstop();
  }

  int nlb = score.nlinebreak + 1;
  score.linebreak[at(nlb)] = LineBreak{ibarcnt + 1, nsyst + 1, score.linebreak[at(nlb - 1)].gaps};
  score.pagebreak[at(score.npagebreak + 1)] = PageBreak{nsyst + 1, npages + 1};
  checkBreakSegments();

  records.jobname = run.jobname;
  records.joblen = run.joblen;
  records.barspace = asFixedReal(score.barspace, 10, 5);
  records.headwidth = asFixedReal(base::noteHeadWidth(setup.musicsize), 10, 5);
  records.key1 = score.keychange[1].key;
  records.npages = npages;
  records.linewidth = score.linewidth;
  records.pageheight = score.pageheight;
  records.nsyst = nsyst;

  layoutPages(npages);
  nsyst = score.pagebreak[at(score.npagebreak + 1)].system - 1;
  layoutSystems(nsyst, run.decidebars);
  run.nsyst = nsyst;
  records.figbass = figs.figbass;
}

void endPass() {
  resetLineStoreCursor();
  if (!run.optimize) {
    for (auto out : {base::consoleRaw, base::logRaw}) {
      out("");
      out(" Done with first pass");
      out("");
    }
  }
  run.decidebars = false;
}

void readAndMeasure() {
  beginPass();
  input::readSetup();
  afterSetup();
  for (;;) {
    if (input::readBlock() != input::BlockResult::Block) break;
    takeBlock(blockBars());
  }
}

// Steps: the start, the setup, the body block by block, the layout, the end.
void firstPass() {
  readAndMeasure();
  decideLayout();
  endPass();
}

}  // namespace layout
