#include "marks/xtuplet_marks.h"

#include <cmath>
#include <cstdint>

#include "barassembly.h"
#include "base/bit_fields.h"
#include "base/fixed_format.h"
#include "base/index.h"
#include "base/note_queries.h"
#include "beamstate.h"
#include "layoutrecords.h"
#include "notestore.h"
#include "notewords.h"
#include "secondpass.h"
#include "tex/note_helpers.h"

namespace marks {

using base::at;
using base::getbits;
using base::testbit;

namespace {

int nint(double x) { return static_cast<int>(std::lround(x)); }

int middleAt(int ivx, int ip) {
  return tex::ncmid(barasm.staffOf[at(ivx)], barasm.evtime[at(base::eventOf(ivx, ip))]);
}

// A note head in the bar's spacing units.
double headInUnits() { return sp.ptsPerUnit > 0 ? records.headwidth / sp.ptsPerUnit : 0.0; }

// The level that stands for note ip: its own, or for a rest where it is
// printed, moved towards the beam (side +1 above, -1 below).
int referenceOf(int ivx, int ip, int side) {
  std::size_t v = at(ivx);
  return tex::restLevel(notes.nolev[v][at(ip)], notes.restw[v][at(ip)], side, middleAt(ivx, ip),
                        barasm.beammult[v][at(ip)]);
}

// Offsets and lengths with two decimals: "0.50", "1.41", "12.34".
std::string twoDecimals(double x) { return fmt::fixedReal(x, 4, 2); }

}  // namespace

// The side: s0 = -1 for a beam above ("u"), +1 below.  The reference is the
// level of the xtuplet's middle note (the mean of the two middle ones for
// an even count); within 3 levels of the middle line the number goes to
// the beam side (b = -s0), else to the heads' side (b = 0); sigma = 2b + s0
// is +1 above, -1 below; "nf" turns it round.  On the beam side of a beam
// the number stands 8 levels plus one per beam line beyond the beam line at
// its offset, half a head further from the stems (one more level from two
// lines on); elsewhere at the reference - 1 + 3 s0 + 11 b.  The score's
// shifts move it last.
void xtupletNumber(std::string& text, int ivx, int ip, int ib, int m, bool write) {
  std::size_t v = at(ivx);
  int k = beams.tupletIndex[v];
  // A one-note xtuplet is no xtuplet to the fit: one note, offset 0, and a
  // number only when the score gave one.
  bool found = k >= 1 && k <= beams.tupletCount[v];
  int count = found ? beams.tupletNotes[v][at(k)] : 1;
  int s0 = barasm.beamside[v][at(ib)] == 'u' ? -1 : 1;
  int middleNote = ip + count / 2;
  double reference = referenceOf(ivx, middleNote, -s0);
  if (count % 2 == 0) reference = 0.5 * (reference + referenceOf(ivx, middleNote - 1, -s0));
  int middle = middleAt(ivx, ip);
  int b = std::fabs(reference - middle) <= 3.0 ? -s0 : 0;
  int sigma = 2 * b + s0;
  std::uint32_t rw = notes.restw[v][at(ip)];
  if (testbit(rw, restw::xtupletFlip)) {
    sigma = -sigma;
    b = sigma * s0 < 0 ? sigma : 0;
  }
  int altNumber = getbits(notes.accw[v][at(ip)], accw::xtupletAltNumber);
  int number = altNumber != 0 ? altNumber : found ? beams.tupletNumber[v][at(k)] : 0;

  double offset = found ? beams.tupletOffset[v][at(k)] : 0.0;
  double head = headInUnits();
  int level;
  if (b != 0 && m >= 1) {
    offset -= s0 * 0.5 * head;
    // The beam line where the number stands; beamHeight is its level at the
    // fit's origin, which a later xtuplet of the beam lies to the right of.
    double x = barasm.xpos[v][at(ip)] - beams.fitOrigin[v] + offset;
    level = static_cast<int>(beams.beamHeight[v] + beams.beamSlope[v] / sp.slopeFactor * x + (m + 8) * sigma);
    if (m >= 2) level += sigma;
  } else {
    level = nint(reference - 1 + 3 * s0 + 11 * b);
  }
  if (!testbit(notes.slurw[v][at(ip)], slurw::xtupletNoNumber)) {
    if (testbit(rw, restw::xtupletShift1Given)) level += getbits(rw, restw::xtupletShift1) - 16;
    if (testbit(rw, restw::xtupletShift2Given)) offset += (getbits(rw, restw::xtupletShift2) * 0.1 - 1.6) * head;
  }
  beams.tupletLevel[v] = level;
  beams.tupletSide[v] = sigma;
  if (!write || number == 0) return;
  text += "\\xnum{" + twoDecimals(offset) + "}" + tex::noteLetter(level, middle) + fmt::texInt(number);
}

// Length in note skips of the section that holds the first note, from the
// first note to the last; slope 1.8 x the median slope of the notes in the
// bracket's units; the level is the number's, moved back along the slope to
// the first note, a level lower when flat, 4 levels over the number above
// the notes and one under it below them.
void xtupletBracket(std::string& text, int ivx, int ip, const BracketSpacing& spacing) {
  std::size_t v = at(ivx);
  int k = beams.tupletIndex[v];
  if (k < 1 || k > beams.tupletCount[v]) return;  // one note: nothing to span
  int last = ip + beams.tupletNotes[v][at(k)] - 1;
  double noteskip = spacing.unit * spacing.second;
  double length = noteskip > 0 ? (barasm.xpos[v][at(last)] - barasm.xpos[v][at(ip)]) / noteskip : 0.0;
  double median = beams.slopeMedian[v];
  int slope = nint(1.8 * median * sp.slopeFactor);
  int level = beams.tupletLevel[v] - nint(median * beams.tupletOffset[v][at(k)]);
  if (slope == 0) level -= 1;
  bool above = beams.tupletSide[v] == 1;
  // MusiXTeX draws the line at the level it is given: above the number it
  // clears the digit by four levels; below, one level under the number's
  // baseline keeps the line off the digit.
  level += above ? 4 : -1;
  text += above ? "\\ovbkt" : "\\unbkt";
  std::string pitch = tex::noteLetter(level, middleAt(ivx, ip));
  text += tex::afterMacroName(pitch) + "{" + twoDecimals(length) + "}" + fmt::texInt(slope);
}

}  // namespace marks
