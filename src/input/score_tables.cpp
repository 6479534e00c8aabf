/*
 * Holds the layout record and appends the breaks, indents and key changes that score commands ask
 * for. The reset writes an opening entry for lines, pages and keys, startScoreLayoutAfterSetup
 * puts the setup's staves and key into it, and the adders append behind it, so they must run in
 * that order. Values kept per bar go straight to their bar's slot.
 */
#include "input/score_tables.h"

#include <string>

#include "base/diagnostics.h"
#include "base/index.h"
#include "scorelayout.h"

ScoreLayout score;

void resetScoreLayoutPass() {
  score.linewidth = 524.0;
  score.pageheight = 740.0;
  score.barspace = 1.0;
  score.sysgapMult = 1.0;
  score.firstSysgapMult = -1.0;
  score.linebreak.fill(LineBreak{});
  score.linebreak[0] = LineBreak{1, 1, 0};
  // Entry 0 is the opening state, not a forced break, so the count stays 0 and the first forced
  // break lands in entry 1.
  score.nlinebreak = 0;
  score.pagebreak.fill(PageBreak{});
  score.pagebreak[0] = PageBreak{1, 1};
  score.npagebreak = 0;
  score.movement.fill(MovementIndent{});
  score.nmovement = 0;
  score.keychange.fill(KeyChange{});
  score.keychange[1] = KeyChange{1, 0, false};
  score.nkeys = 1;
  score.fixwidth.fill(0.0);
  score.spacefac.fill(-1.0);
  score.titleFlags = 0;
  score.pageHeader = false;
  score.postscript = false;
}

void startScoreLayoutAfterSetup(int nv, int isig) {
  score.linebreak[0].gaps = nv - 1;
  score.keychange[1] = KeyChange{1, isig, false};
}


namespace input {

using base::at;

[[noreturn]] static void refuse(const std::string& what, int most) {
  base::msgout("Too many " + what + " in this piece: ZUB allows at most " + std::to_string(most) + ".");
  base::errstop();
}

void refuseTooManyBars() {
  base::msgout("Too many bars in this piece: ZUB can lay out at most " + std::to_string(limits::maxBars) + ".");
  base::errstop();
}

static void checkBar(int ib) {
  if (ib > limits::maxBars) refuseTooManyBars();
}

// The closing entry needs one slot after the forced breaks.
void addLineBreak(int ib, int isys, int gaps) {
  if (score.nlinebreak == limits::maxSystems) refuse("forced line breaks", limits::maxSystems);
  int n = ++score.nlinebreak;
  // A negative gaps copies the entry before: after a setup of 4 staves, a first break with -1
  // stores the 3 of entry 0.
  score.linebreak[at(n)] = LineBreak{ib, isys, gaps < 0 ? score.linebreak[at(n - 1)].gaps : gaps};
}

void addPageBreak(int isys, int ipage) {
  if (score.npagebreak == limits::maxSystems) refuse("forced page breaks", limits::maxSystems);
  score.pagebreak[at(++score.npagebreak)] = PageBreak{isys, ipage};
}

void addMovementIndent(int isys, double fracindent) {
  if (score.nmovement == limits::maxSystems) refuse("movement breaks", limits::maxSystems);
  score.movement[at(++score.nmovement)] = MovementIndent{isys, fracindent};
}

void addKeyChange(int ib, int key, bool inBar) {
  checkBar(ib);
  // The opening key already fills entry 1, so a piece may have one change fewer than the table
  // limit.
  if (score.nkeys == maxKeyChanges) refuse("key changes", maxKeyChanges - 1);
  score.keychange[at(++score.nkeys)] = KeyChange{ib, key, inBar};
}

void addFixwidth(int ib, double points) {
  checkBar(ib);
  // Repeated requests for one bar add up, 5 and then 3 points giving 8, whereas setSpacefac keeps
  // the last value.
  score.fixwidth[at(ib)] += points;
}

void setSpacefac(int ib, double factor) {
  checkBar(ib);
  score.spacefac[at(ib)] = factor;
}

}  // namespace input
