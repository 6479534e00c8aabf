#include "marks/beam_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "barassembly.h"
#include "base/fixed_format.h"
#include "base/index.h"
#include "base/note_queries.h"
#include "beamstate.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "figures.h"
#include "layoutrecords.h"
#include "marks/single_notes.h"
#include "notestore.h"
#include "notewords.h"
#include "secondpass.h"
#include "setup.h"
#include "tex/note_helpers.h"
#include "texout.h"

BeamWriterState beams;

void resetBeamWriterPass() {
  beams.beamState.fill(0);
  beams.beamOn.fill(true);
  beams.beamHeight.fill(0);
  beams.beamSlope.fill(0);
  beams.tupletOn.fill(false);
  beams.endFlip.fill(false);
  beams.tupletIndex.fill(0);
  beams.tupletCount.fill(0);
  for (auto& v : beams.tupletNotes) v.fill(0);
  for (auto& v : beams.tupletNumber) v.fill(0);
  for (auto& v : beams.tupletOffset) v.fill(0.0);
  beams.restartCount.fill(0);
  beams.restartNext.fill(0);
  for (auto& v : beams.restartIndex) v.fill(0);
  for (auto& v : beams.restartLevel) v.fill(0);
  beams.tupletLevel.fill(0);
  beams.tupletSide.fill(0);
  beams.slopeMedian.fill(0.0);
  beams.fitOrigin.fill(0.0);
  beams.nBeamNotes.fill(0);
  for (auto& v : beams.beamNoteIp) v.fill(0);
  for (auto& v : beams.beamNoteX) v.fill(0.0);
  beams.sumX.fill(0.0);
  beams.sumLevels.fill(0.0);
  beams.jumpOn = false;
  beams.jumpVoice = 0;
  beams.jumpTarget = 0;
  beams.lastMult = 0;
  resetBeamWriterBar();
}

void resetBeamWriterBar() {
  beams.beamOn.fill(true);
  beams.tupletOn.fill(false);
  beams.sideLevels.fill(0);
  beams.sideLevelSet.fill(false);
}

namespace marks {

using base::getbits;
using base::setbit;
using base::testbit;

using base::at;

// The note store and the bar's tables for note ip of voice ivx.  A
// neighbour looked at may lie one or two past the voice's last note in the
// bar, where everything reads 0.
using base::accw;
using base::beamw;
using base::restw;
using base::slurw;
static int mult(int ivx, int ip) { return base::inBar(ivx, ip) ? barasm.beammult[at(ivx)][at(ip)] : 0; }
static int& notedur(int ivx, int ip) { return notes.notedur[at(ivx)][at(ip)]; }
static int nolev(int ivx, int ip) { return notes.nolev[at(ivx)][at(ip)]; }
static bool isRest(int ivx, int ip) { return testbit(restw(ivx, ip), restw::rest); }

static int staffOf(int ivx) { return barasm.staffOf[at(ivx)]; }
static double timeOf(int ivx, int ip) { return barasm.evtime[at(base::eventOf(ivx, ip))]; }
static int middleAt(int ivx, int ip) { return tex::ncmid(staffOf(ivx), timeOf(ivx, ip)); }
static char reversed(char side) { return static_cast<char>(225 - side); }
static int nint(double x) { return static_cast<int>(std::lround(x)); }
static int clampSlope(int s) { return std::clamp(s, -9, 9); }

constexpr int maxBeamLines = 6;  // the most lines a MusiXTeX beam has (with musixbbm)

// The single-note macro of a note, with the writer's own staff facts.
static std::string plainNote(int ivx, int ip) {
  return writenote(ivx, ip, middleAt(ivx, ip), notes.nvmx[at(staffOf(ivx))], setup.nv);
}

// The same with notedur set to ticks for the call.
static std::string plainNoteAs(int ivx, int ip, int ticks) {
  int saved = notedur(ivx, ip);
  notedur(ivx, ip) = ticks;
  std::string text = plainNote(ivx, ip);
  notedur(ivx, ip) = saved;
  return text;
}

// 2^(4 - m): the ticks of a note with m beam lines (m 0 a quarter, -1 a half).
static int ticksOfMult(int m) { return m <= 4 ? 1 << (4 - m) : 1; }

// A note is printed one level lower or higher when it traded heads with a
// chord note a second below or above.
static int printedLevel(int ivx, int ip) {
  int level = nolev(ivx, ip);
  if (testbit(beamw(ivx, ip), beamw::headDown)) return level - 1;
  if (testbit(accw(ivx, ip), accw::headUp)) return level + 1;
  return level;
}

// The previous non-rest neighbour's multiplicity (one rest is stepped
// over), and the next one's.
static int prevIndex(int ivx, int ip) { return isRest(ivx, ip - 1) ? ip - 2 : ip - 1; }
static int nextIndex(int ivx, int ip) { return isRest(ivx, ip + 1) ? ip + 2 : ip + 1; }

std::string beamMacro(int n, char kind, char dir, int voice) {
  if (n > 4) texout.needBbm = true;
  std::string text = "\\";
  text += kind;
  text.append(static_cast<std::size_t>(std::max(n, 0)), 'b');
  text += dir;
  text += fmt::texInt(voice % 12);
  return text;
}

// The beam the voice's notes hang from: its own, or the jumped beam of
// another voice that this voice picked up.
static bool picksUpJump(int ivx) { return beams.jumpOn && beams.jumpTarget == ivx; }

//--------------------------------------------------------------------------
// The fit

// The median of the slopes of every pair of fitted notes, in levels per
// spacing unit.  A level pair counts three times, so that a group with a
// repeated note tends to lie flat.  For an even count the middle element of
// smaller magnitude wins; two middles of opposite sign and equal size take
// the sign of the sum of all slopes.
static double medianSlope(int ivx) {
  std::size_t v = at(ivx);
  static std::vector<double> slopes;
  slopes.clear();
  int n = beams.nBeamNotes[v];
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      double s = (nolev(ivx, beams.beamNoteIp[v][at(j)]) - nolev(ivx, beams.beamNoteIp[v][at(i)])) /
                 (beams.beamNoteX[v][at(j)] - beams.beamNoteX[v][at(i)]);
      slopes.push_back(s);
      if (std::fabs(s) < 0.0001) {
        slopes.push_back(s);
        slopes.push_back(s);
      }
    }
  std::size_t count = slopes.size();
  if (count == 0) return 0.0;
  if (count == 1) return slopes[0];
  std::sort(slopes.begin(), slopes.end());
  double median = slopes[count / 2];  // element count div 2 + 1, 1-based
  if (count % 2 == 1) return median;
  double other = slopes[count / 2 - 1];
  if (std::fabs(median) - 0.001 > std::fabs(other)) return other;
  if (std::fabs(median + other) < 0.001) {
    double sum = 0.0;
    for (double s : slopes) sum += s;
    return std::trunc(sum) < 0.0 ? -std::fabs(median) : std::fabs(median);
  }
  return median;
}

// Least squares through the notes, for a beam whose stems came out too
// uneven: the slope of the regression line, the height through the mean,
// and the beam moved out until no stem is shorter than 3.9 levels.
static void fitBeamLeastSquares(int ivx, int d) {
  std::size_t v = at(ivx);
  int n = beams.nBeamNotes[v];
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
  for (int k = 1; k <= n; ++k) {
    double x = beams.beamNoteX[v][at(k)], y = nolev(ivx, beams.beamNoteIp[v][at(k)]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  double denom = n * sxx - sx * sx;
  if (denom == 0.0) return;
  double slope = (n * sxy - sx * sy) / denom;
  double factor = sp.slopeFactor;
  int& height = beams.beamHeight[v];
  int& bslope = beams.beamSlope[v];
  bslope = clampSlope(nint(0.5 * slope * factor));
  height = nint((sy - bslope / factor * sx) / n);
  double shortest = 100.0;
  for (int k = 1; k <= n; ++k) {
    double y = height + bslope * beams.beamNoteX[v][at(k)] / factor + 6.0 * d;
    shortest = std::min(shortest, d * (y - nolev(ivx, beams.beamNoteIp[v][at(k)])));
  }
  if (shortest < 3.9) height = nint(height + d * (3.9 - shortest));
}

// The beam fit.  The slope is half the median pair slope, scaled by the
// system's slopeFactor to the macro's integer slope (at most 9 either way);
// the height puts the beam line through the notes' mean.  Then the stems:
// 6 levels plus 1.1 per extra beam line of the first note; the beam moves
// out until the shortest is 3.9 levels; very uneven stems (first or last
// below 8.2 while their root mean square is above it) try a least-squares
// line instead; and a beam may not stay more than 7 levels (plus its extra
// lines) on the far side of the middle line at either end.
void fitBeam(int ivx, int ib) {
  std::size_t v = at(ivx);
  int first = barasm.beamfirst[v][at(ib)], last = barasm.beamlast[v][at(ib)];
  char side = barasm.beamside[v][at(ib)];
  double factor = sp.slopeFactor;
  beams.tupletIndex[v] = 0;
  beams.restartCount[v] = 0;
  beams.restartNext[v] = 0;
  beams.tupletCount[v] = 0;
  beams.slopeMedian[v] = 0.0;
  if (isRest(ivx, first)) beams.beamState[v] = 1;

  // The fit lists, and the xtuplets of the group.
  beams.fitOrigin[v] = barasm.xpos[v][at(first)];
  beams.nBeamNotes[v] = 0;
  beams.sumX[v] = beams.sumLevels[v] = 0.0;
  bool open = false;
  int start = 0, extra = 0;
  for (int ip = first; ip <= last; ++ip) {
    if (!isRest(ivx, ip)) {
      int k = ++beams.nBeamNotes[v];
      beams.beamNoteIp[v][at(k)] = ip;
      beams.beamNoteX[v][at(k)] = barasm.xpos[v][at(ip)] - beams.fitOrigin[v];
      beams.sumX[v] += beams.beamNoteX[v][at(k)];
      beams.sumLevels[v] += nolev(ivx, ip);
      if (testbit(accw(ivx, ip), accw::beamRestart)) beams.restartIndex[v][at(++beams.restartCount[v])] = k;
    }
    if (notedur(ivx, ip) == 0 && !open) {
      open = true;
      start = ip;
      extra = testbit(accw(ivx, ip), accw::xtupletDouble) ? 1 : 0;
    } else if (open) {
      if (testbit(accw(ivx, ip), accw::xtupletDouble)) ++extra;
      if (notedur(ivx, ip) != 0) {
        open = false;
        int k = ++beams.tupletCount[v];
        int middle = (start + ip) / 2;
        beams.tupletNotes[v][at(k)] = ip - start + 1;
        beams.tupletNumber[v][at(k)] = ip - start + 1 + extra;
        double offset = barasm.xpos[v][at(middle)] - barasm.xpos[v][at(start)];
        if ((ip - start + 1) % 2 == 0) offset += 0.5 * (barasm.xpos[v][at(middle + 1)] - barasm.xpos[v][at(middle)]);
        beams.tupletOffset[v][at(k)] = offset;
      }
    }
  }
  int n = beams.nBeamNotes[v];
  int& height = beams.beamHeight[v];
  int& slope = beams.beamSlope[v];
  if (n == 0) {  // rests only: nothing to hang a beam on
    height = slope = 0;
    return;
  }

  bool flat = testbit(slurw(ivx, beams.beamNoteIp[v][1]), slurw::beamFlat);
  slope = 0;
  if (!flat) {
    beams.slopeMedian[v] = medianSlope(ivx);
    slope = clampSlope(nint(0.5 * beams.slopeMedian[v] * factor));
  }
  height = nint((beams.sumLevels[v] - slope / factor * beams.sumX[v]) / n);

  // Stems, each ending on the beam line less the lines it does not carry.
  int d = side == 'u' ? 1 : -1;
  int m1 = mult(ivx, beams.beamNoteIp[v][1]);
  double sumY = 0.0, sumSq = 0.0, firstStem = 0.0, lastStem = 0.0, shortest = 100.0;
  for (int k = 1; k <= n; ++k) {
    int ip = beams.beamNoteIp[v][at(k)];
    double y = height + slope * beams.beamNoteX[v][at(k)] / factor + d * (6.0 + 1.1 * (m1 - 1)) -
               d * 1.1 * (mult(ivx, ip) - 1);
    double s = y - nolev(ivx, ip);
    sumY += y;
    sumSq += s * s;
    if (k == 1) firstStem = s;
    if (k == n) lastStem = s;
    shortest = std::min(shortest, d * s);
  }
  if (shortest < 3.9) {
    int raised = nint(height + d * (3.9 - shortest));
    double delta = raised - height;
    height = raised;
    firstStem += delta;
    lastStem += delta;
    sumSq += 2.0 * delta * (sumY - beams.sumLevels[v]) + delta * delta;
  }
  if (!flat && !beams.tupletOn[v] && (std::fabs(firstStem) < 8.2 || std::fabs(lastStem) < 8.2) &&
      std::sqrt(sumSq / n) > 8.2)
    fitBeamLeastSquares(ivx, d);

  // The staff side: pull either end back towards the middle line.
  double e = 1.1 * (m1 - 1) + 7.0;
  double xLast = beams.beamNoteX[v][at(n)];
  int midFirst = middleAt(ivx, beams.beamNoteIp[v][1]);
  int midLast = middleAt(ivx, beams.beamNoteIp[v][at(n)]);
  double endLevel = height + slope / factor * xLast;
  bool startFar = (height - midFirst) * d + e < 0.0;
  bool endFar = (endLevel - midLast) * d + e < 0.0;
  if (startFar) height = nint(midFirst - e * d);
  if (endFar) endLevel = nint(midLast - e * d);
  if ((startFar || endFar) && !flat && xLast > 0.0) slope = nint((endLevel - height) * factor / xLast);

  for (int k = 1; k <= beams.restartCount[v]; ++k)
    beams.restartLevel[v][at(k)] =
        static_cast<int>(slope / factor * beams.beamNoteX[v][at(beams.restartIndex[v][at(k)])] + height);
}

//--------------------------------------------------------------------------
// The start writer

// Ornament kinds that go on the beam side of a beamed note: all but the
// parentheses, the segno, staccato, tenuto and the fermata below; a chord's
// farthest note takes staccato, tenuto and the fermata below too.
static bool hasBeamSideOrnament(std::uint32_t word, bool chord) {
  using base::maskOf;
  std::uint32_t kinds = maskOf(ornw::ornaments) & ~(maskOf(ornw::leftParen) | maskOf(ornw::segno) | maskOf(ornw::rightParen));
  if (!chord) kinds &= ~(maskOf(ornw::staccato) | maskOf(ornw::tenuto) | maskOf(ornw::fermataBelow));
  return (word & kinds) != 0;
}

static void storeSideLevel(int ivx, int ip, int level) {
  std::size_t v = at(ivx);
  int k = ++beams.sideLevels[v];
  beams.sideLevel[v][at(k)] = level;
  beams.sideLevelIp[v][at(k)] = ip;
  beams.sideLevelSet[v] = true;
}

// Ornaments and dynamics of the fitted notes go clear of the beam: 8 levels
// (1.2 more per extra line) beyond the beam line, and at least 5 levels
// beyond the middle line.  A dynamic under an "l" beam, an ornament over a
// "u" beam, and the ornament of a chord's outermost note on the beam side.
static void beamSideLevels(int ivx, int ib) {
  std::size_t v = at(ivx);
  char side = barasm.beamside[v][at(ib)];
  int first = barasm.beamfirst[v][at(ib)];
  int m1 = mult(ivx, first);
  int mid = middleAt(ivx, first);
  for (int k = 1; k <= beams.nBeamNotes[v]; ++k) {
    int ip = beams.beamNoteIp[v][at(k)];
    if (!testbit(notes.ornw[v][at(ip)], ornw::marked)) continue;
    double line = beams.beamHeight[v] + beams.beamSlope[v] * beams.beamNoteX[v][at(k)] / sp.slopeFactor;
    int upper = nint(line + 8.0 + 1.2 * (m1 - 1));
    int lower = nint(line - 8.0 - 1.2 * (m1 - 1));
    if (side == 'l' && testbit(restw(ivx, ip), restw::dynamic)) {
      storeSideLevel(ivx, ip, std::min(mid - 5, lower));
    } else if (!testbit(beamw(ivx, ip), beamw::chordMain)) {
      if (side == 'u' && hasBeamSideOrnament(notes.ornw[v][at(ip)], false)) {
        storeSideLevel(ivx, ip, std::max(mid + 5, upper));
        setbit(notes.ornw[v][at(ip)], ornw::beamSideLevel);
      }
    } else {
      int c1 = 0, c2 = 0;
      base::findChord(ivx, ip, c1, c2);
      int farthest = 0, farLevel = nolev(ivx, ip);  // 0: the main note itself
      for (int c = c1; c <= c2; ++c) {
        int level = getbits(notes.crdat[at(c)], crdat::level);
        if (side == 'u' ? level > farLevel : level < farLevel) {
          farthest = c;
          farLevel = level;
        }
      }
      std::uint32_t& word = farthest == 0 ? notes.ornw[v][at(ip)] : notes.crdorn[at(farthest)];
      if (hasBeamSideOrnament(word, true)) {
        storeSideLevel(ivx, ip, side == 'u' ? std::max(mid + 5, upper) : std::min(mid - 5, lower));
        setbit(word, ornw::beamSideLevel);
      }
    }
  }
}

// Figures under voice 1 drop below its beamed notes that carry them: the
// lowest of their heads (stems up) or of the beam-side ends of their stems.
// The drop of the system being written is the largest any note asks for.
static void figureDrop(int ivx, int ib) {
  if (!figs.figFlag || ivx != 1) return;
  std::size_t v = at(ivx);
  char side = barasm.beamside[v][at(ib)];
  int m1 = mult(ivx, barasm.beamfirst[v][at(ib)]);
  double lowest = 100.0;
  bool any = false;
  for (int k = 1; k <= beams.nBeamNotes[v]; ++k) {
    int ip = beams.beamNoteIp[v][at(k)];
    if (!figs.hasFig[at(ip)]) continue;
    any = true;
    double line = beams.beamHeight[v] + beams.beamSlope[v] * beams.beamNoteX[v][at(k)] / sp.slopeFactor;
    lowest = std::min(lowest, side == 'u' ? static_cast<double>(nolev(ivx, ip)) : line - 6.0 - 1.2 * (m1 - 1));
  }
  if (!any) return;
  int mid1 = tex::ncmid(1, timeOf(ivx, barasm.beamfirst[v][at(ib)]));
  int& drop = figs.figdrop[at(std::clamp(sp.isyst, 0, limits::maxSystems))];
  drop = std::max(drop, static_cast<int>(mid1 - 4 - lowest + 5.01));
}

// A group that starts with a rest: the rest is written plain, with the
// value of the beam lines it stands under, and the group moves on to the
// next note, which starts the beam (beamState 2) or is the next leading
// rest (and takes over the xtuplet's marks).
static std::string leadingRest(int ivx, int ib) {
  std::size_t v = at(ivx);
  int first = barasm.beamfirst[v][at(ib)];
  std::string text = plainNoteAs(ivx, first, ticksOfMult(mult(ivx, first)));
  notedur(ivx, first) = 0;
  barasm.beamfirst[v][at(ib)] = first + 1;
  if (isRest(ivx, first + 1)) {
    if (testbit(notes.slurw[v][at(first)], slurw::xtupletNoNumber)) setbit(notes.slurw[v][at(first + 1)], slurw::xtupletNoNumber);
    if (testbit(notes.restw[v][at(first)], restw::xtupletStart)) setbit(notes.restw[v][at(first + 1)], restw::xtupletStart);
  } else {
    beams.beamState[v] = 2;
  }
  return text;
}

std::string writeBeamStart(int ivx, int ip, int ib, const BracketSpacing& spacing) {
  std::size_t v = at(ivx);
  std::string text;
  // A restart note ("]-[") takes the fitted beam's level at it; a restart
  // that opens a group of its own has nothing fitted yet and is fitted.
  bool restart = testbit(accw(ivx, ip), accw::beamRestart) && beams.restartNext[v] < beams.restartCount[v] &&
                 ip != barasm.beamfirst[v][at(ib)];
  if (restart) beams.beamHeight[v] = beams.restartLevel[v][at(++beams.restartNext[v])];
  else if (beams.beamState[v] == 0) fitBeam(ivx, ib);
  // A forced beam over rests only draws nothing: its rests are plain.
  if (beams.nBeamNotes[v] == 0 && !testbit(restw(ivx, ip), restw::xtupletStart)) {
    beams.beamState[v] = 0;
    beams.beamOn[v] = false;
    return "";
  }

  int first = barasm.beamfirst[v][at(ib)];
  char side = barasm.beamside[v][at(ib)];
  beams.beamOn[v] = true;
  if (testbit(restw(ivx, ip), restw::xtupletStart) && beams.beamState[v] != 2) {
    beams.tupletOn[v] = true;
    ++beams.tupletIndex[v];
    int m = mult(ivx, ip);
    bool numberless = testbit(slurw(ivx, ip), slurw::xtupletNoNumber);
    if (m < 1 || !numberless) xtupletNumber(text, ivx, ip, ib, m, !numberless);
    bool drawable = !testbit(slurw(ivx, ip), slurw::noAutoBeam);
    for (int q = first; q <= barasm.beamlast[v][at(ib)]; ++q) drawable = drawable && mult(ivx, q) >= 1;
    if (!drawable) beams.beamOn[v] = false;
  }

  if (!beams.beamOn[v]) {
    if (!testbit(slurw(ivx, first), slurw::xtupletNoNumber)) xtupletBracket(text, ivx, first, spacing);
    if (beams.beamState[v] == 1) {
      int m = mult(ivx, first);
      text += m == 0 ? "\\qp" : m == 1 ? "\\ds" : "\\hpause";
      beams.beamState[v] = 0;
    }
    return text;
  }
  if (beams.beamState[v] == 1) return text + leadingRest(ivx, ib);
  if (beams.tupletOn[v] && ip == barasm.beamlast[v][at(ib)]) {
    beams.beamState[v] = 4;
    return text;
  }

  // The score's own height and slope adjustments ("[" with signed numbers;
  // a field of 0 was never given).
  if (!restart) {
    int hField = getbits(beamw(ivx, ip), beamw::beamHeightAdjust), sField = getbits(beamw(ivx, ip), beamw::beamSlopeAdjust);
    int h = hField == 0 ? 0 : hField - 30;
    int s = sField == 0 ? 0 : sField - 30;
    if (h != 0) {
      beams.beamHeight[v] += h;
      for (int k = 1; k <= beams.restartCount[v]; ++k) beams.restartLevel[v][at(k)] += h;
    }
    if (s != 0) {
      beams.beamSlope[v] = clampSlope(beams.beamSlope[v] + s);
      for (int k = 1; k <= beams.restartCount[v]; ++k) {
        int fitted = beams.restartIndex[v][at(k)];
        if (fitted > 1)
          beams.restartLevel[v][at(k)] = static_cast<int>(beams.restartLevel[v][at(k)] +
                                                          s * beams.beamNoteX[v][at(fitted)] / sp.slopeFactor);
      }
    }
  }
  // Extra lines that start and end at once (the third "[" number), up to
  // the six lines MusiXTeX can draw.
  int m = mult(ivx, ip);
  int extraLines = std::clamp(getbits(slurw(ivx, ip), slurw::beamExtraLines), 0, std::max(maxBeamLines - m, 0));

  // A kneed start: inside a forced beam, a first note beyond the beam line
  // takes its stem to the other side, moved by a head width.
  bool kneeWrap = false;
  if (testbit(beamw(ivx, ip), beamw::inForcedBeam)) {
    int level = nolev(ivx, ip);
    if ((side == 'u' && beams.beamHeight[v] + 6 < level) || (side == 'l' && beams.beamHeight[v] - 6 > level)) {
      text += side == 'u' ? "\\loff{" : "\\roff{";
      kneeWrap = true;
    }
    int last = barasm.beamlast[v][at(ib)];
    double xLast = barasm.xpos[v][at(last)] - beams.fitOrigin[v];
    double line = beams.beamHeight[v] + (side == 'u' ? 6 : -6) + beams.beamSlope[v] * xLast / sp.slopeFactor;
    beams.endFlip[v] = side == 'u' ? line < nolev(ivx, last) : line > nolev(ivx, last);
  }

  text += beamMacro(m + extraLines, 'i', side, ivx);
  if (beams.beamState[v] == 2) {
    // The beam starts at the note after the rest: the fit moves its origin
    // there, so that the beam line at every note stays where it was fitted.
    double x1 = beams.beamNoteX[v][1];
    beams.beamHeight[v] = nint(beams.beamHeight[v] + beams.beamSlope[v] * x1 / sp.slopeFactor);
    for (int k = 1; k <= beams.nBeamNotes[v]; ++k) beams.beamNoteX[v][at(k)] -= x1;
    beams.fitOrigin[v] += x1;
  }
  text += tex::noteLetter(beams.beamHeight[v], middleAt(ivx, ip));
  text += fmt::texInt(beams.beamSlope[v]);
  for (int k = m + extraLines; k >= m + 1; --k) text += beamMacro(k, 't', side, ivx);
  if (kneeWrap) text += "}";

  if (!restart) {
    beamSideLevels(ivx, ib);
    figureDrop(ivx, ib);
  }
  if (beams.beamState[v] == 2) beams.beamState[v] = 0;
  return text;
}

//--------------------------------------------------------------------------
// The notes of a drawn beam

enum class BeamWriter { first, middle, last };

static bool isPlainValue(int ticks) { return ticks != 0 && ticks == 1 << tex::log2dur(ticks); }

// The dot of a beamed note.
static std::string dotSuffix(int ivx, int ip, BeamWriter writer) {
  std::size_t v = at(ivx);
  bool tuplet = beams.tupletOn[v];
  bool tupletDot = testbit(accw(ivx, ip), accw::xtupletF) || testbit(restw(ivx, ip), restw::xtupletDot);
  int d = notedur(ivx, ip);
  auto dotted = [&]() -> std::string {
    if (testbit(notes.ornw[v][at(ip)], ornw::rightParen)) return "m";
    return testbit(slurw(ivx, ip), slurw::doubleDot) ? "pp" : "p";
  };
  switch (writer) {
    case BeamWriter::first:
      if (!tuplet) return d != 0 && !isPlainValue(d) ? dotted() : "";
      return tupletDot ? "p" : "";
    case BeamWriter::middle:
      if (tex::isDotted(ivx, ip)) return dotted();
      return tupletDot ? "p" : "";
    case BeamWriter::last:
      if (tuplet) return "";
      return d != 0 && !isPlainValue(d) ? dotted() : "";
  }
  return "";
}

// "\qb", the dot, the beam number and the pitch; after "m" (a dot and a
// parenthesis) the letter once more, bare.
static std::string beamedNote(int ivx, int ip, BeamWriter writer, bool jumped) {
  std::string suffix = dotSuffix(ivx, ip, writer);
  int voice = jumped ? beams.jumpVoice : ivx;
  std::string pitch = tex::noteLetter(printedLevel(ivx, ip), middleAt(ivx, ip));
  std::string text = "\\qb" + suffix + fmt::texInt(voice % 12) + pitch;
  if (suffix == "m") text += pitch.size() == 1 ? "{" + pitch + "}" : std::string(1, pitch[pitch.size() - 2]);
  return text;
}

// A note of an xtuplet whose beam is not drawn, as a note macro of its own
// value (one step shorter after a note with restw::xtupletDot, which took the
// dot).  A forced stem goes through the single-note writer.
static std::string plainTupletNote(int ivx, int ip, int ib, BeamWriter writer) {
  std::size_t v = at(ivx);
  int m = writer == BeamWriter::middle ? beams.lastMult : mult(ivx, ip);
  bool shortened = writer != BeamWriter::first && ip > 1 && testbit(restw(ivx, ip - 1), restw::xtupletDot);
  bool dotted = testbit(accw(ivx, ip), accw::xtupletF) || testbit(restw(ivx, ip), restw::xtupletDot);
  if (testbit(slurw(ivx, ip), slurw::stemForced)) {
    int ticks = ticksOfMult(m);
    if (writer != BeamWriter::last && dotted) ticks = ticks * 3 / 2;
    else if (shortened) ticks /= 2;
    return plainNoteAs(ivx, ip, ticks);
  }
  // The value of m beam lines (one step shorter after a note that took the
  // dot): a breve to a 64th, with the stem of the beam's side below a whole.
  std::string side(1, barasm.beamside[v][at(ib)]);
  int value = shortened ? m + 1 : m;
  std::string macro;
  if (value >= 1 && value <= 4) macro = std::string(static_cast<std::size_t>(value), 'c') + side;
  else if (value == 0) macro = "q" + side;
  else if (value == -1) macro = "h" + side;
  else if (value == -2) macro = "wh";
  else if (value == -3 && writer != BeamWriter::middle) macro = "breve";
  if (macro.empty() && writer != BeamWriter::middle) {
    base::msgout("");
    base::internalError(writer == BeamWriter::first ? "(Error in beamn1, send source to Dr. Kep)"
                                                       : "(Error in beamend, send source to Dr. Kep)");
  }
  if (macro.empty()) return "";
  std::string text = "\\" + macro;
  if ((writer == BeamWriter::first && dotted) || (writer == BeamWriter::middle && testbit(restw(ivx, ip), restw::xtupletDot)))
    text += "p";
  return text + tex::noteLetterAfterMacro(printedLevel(ivx, ip), middleAt(ivx, ip));
}

std::string beamn1(int ivx, int ip, int ib) {
  std::size_t v = at(ivx);
  if (!beams.beamOn[v] && !beams.tupletOn[v]) return plainNote(ivx, ip);
  // A rest the start writer already wrote (undrawn xtuplet, leading rest).
  if (isRest(ivx, ip) && (!beams.beamOn[v] || beams.beamState[v] == 1 || beams.beamState[v] == 2)) return "";
  if (beams.tupletOn[v] && !beams.beamOn[v]) return plainTupletNote(ivx, ip, ib, BeamWriter::first);
  bool jumped = testbit(restw(ivx, ip), restw::beamJumpStart) && beams.jumpOn;
  char side = jumped ? reversed(barasm.beamside[v][at(ib)]) : barasm.beamside[v][at(ib)];
  int voice = jumped ? beams.jumpVoice : ivx;
  std::string text;
  bool breaks = testbit(slurw(ivx, ip), slurw::beamRestartNow);
  if (ip != barasm.beamlast[v][at(ib)] || breaks) {
    int q = breaks ? 1 : mult(ivx, nextIndex(ivx, ip));
    for (int k = mult(ivx, ip); k >= q + 1; --k) text += beamMacro(k, 'r', side, voice);
  }
  return text + beamedNote(ivx, ip, BeamWriter::first, jumped);
}

std::string writeBeamMiddle(int ivx, int ip, int ib) {
  std::size_t v = at(ivx);
  bool rest = isRest(ivx, ip);
  if (!rest) beams.lastMult = mult(ivx, ip);
  if (testbit(restw(ivx, ip), restw::xtupletStart)) beams.tupletOn[v] = true;
  if (rest && !beams.tupletOn[v]) return plainNote(ivx, ip);
  if (rest) {
    std::string text = plainNoteAs(ivx, ip, ticksOfMult(mult(ivx, ip)));
    notedur(ivx, ip) = 0;
    return text;
  }
  if (beams.tupletOn[v] && !beams.beamOn[v]) return plainTupletNote(ivx, ip, ib, BeamWriter::middle);

  std::string text;
  if (notedur(ivx, ip) == 0 && ip > 1 && notedur(ivx, ip - 1) != 0) {
    ++beams.tupletIndex[v];
    if (!testbit(slurw(ivx, ip), slurw::xtupletNoNumber)) xtupletNumber(text, ivx, ip, ib, mult(ivx, ip), true);
  }

  // Lines that end or begin at this note, against its neighbours.
  bool jumped = picksUpJump(ivx);
  char side = jumped ? reversed(barasm.beamside[v][at(ib)]) : barasm.beamside[v][at(ib)];
  int voice = jumped ? beams.jumpVoice : ivx;
  int m = beams.lastMult;
  int before = prevIndex(ivx, ip);
  int p = testbit(slurw(ivx, before), slurw::beamRestartNow) ? 1 : mult(ivx, before);
  int q = testbit(slurw(ivx, ip), slurw::beamRestartNow) ? 1 : mult(ivx, nextIndex(ivx, ip));
  if (m <= p && q >= m) {
    if (ip > 1 && testbit(restw(ivx, ip - 1), restw::xtupletDot)) text += beamMacro(m + 1, 't', side, voice);
  } else if (q < m && q <= p) {
    for (int k = m; k >= q + 1; --k) text += beamMacro(k, 't', side, voice);
  } else if (q < m) {
    for (int k = q + 1; k <= m; ++k) text += beamMacro(k, 'r', side, voice);
    text += beamMacro(q, 'n', side, voice);
  } else {
    text += beamMacro(m, 'n', side, voice);
  }
  return text + beamedNote(ivx, ip, BeamWriter::middle, jumped);
}

std::string beamend(int ivx, int ip, int ib) {
  std::size_t v = at(ivx);
  if (beams.beamState[v] == 4) {
    int ticks = ticksOfMult(mult(ivx, ip));
    if (ip > 1 && testbit(restw(ivx, ip - 1), restw::xtupletDot)) ticks /= 2;
    notedur(ivx, ip) = ticks;
    beams.beamState[v] = 0;
    return plainNote(ivx, ip);
  }
  if (!beams.beamOn[v] && !beams.tupletOn[v]) return plainNote(ivx, ip);
  if (beams.tupletOn[v] && !beams.beamOn[v]) return plainTupletNote(ivx, ip, ib, BeamWriter::last);

  // A kneed end turns the last stem to the other side.
  if (beams.endFlip[v] && testbit(beamw(ivx, ip), beamw::inForcedBeam)) barasm.beamside[v][at(ib)] = reversed(barasm.beamside[v][at(ib)]);
  bool jumped = picksUpJump(ivx);
  char side = jumped ? reversed(barasm.beamside[v][at(ib)]) : barasm.beamside[v][at(ib)];
  int voice = jumped ? beams.jumpVoice : ivx;
  std::string text;
  if (ip != barasm.beamfirst[v][at(ib)]) {
    int p = mult(ivx, prevIndex(ivx, ip));
    int m = mult(ivx, ip);
    if (p < m) {
      for (int k = m; k >= p + 1; --k) text += beamMacro(k, 't', side, voice);
    } else if (testbit(restw(ivx, ip - 1), restw::xtupletDot)) {
      text += beamMacro(m + 1, 't', side, voice);
    }
  }
  bool continues = testbit(restw(ivx, ip), restw::beamContinues);
  if (continues) {
    if (!beams.jumpOn) {
      beams.jumpOn = true;
      beams.jumpVoice = ivx;
      beams.jumpTarget = 0;
    }
  } else {
    text += beamMacro(1, 't', side, voice);
  }
  text += beamedNote(ivx, ip, BeamWriter::last, jumped);
  if (jumped && !continues) beams.jumpOn = false;
  return text;
}

void pickUpJumpedBeam(int ivx) { beams.jumpTarget = ivx; }

void endBeamGroup(int ivx) {
  beams.beamOn[at(ivx)] = false;
  beams.tupletOn[at(ivx)] = false;
}

}  // namespace marks
