#include "bar/beam_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "bar/bar_assembly.h"
#include "barassembly.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "base/index.h"
#include "base/note_queries.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "setup.h"
#include "tex/note_helpers.h"

namespace bar {

using base::getbits;
using base::setbits;
using base::testbit;

constexpr double tol = 0.001;
constexpr int maxSlots = 48;  // 32nd-note slots of one segment that the pattern search can hold
constexpr int maxUnits = 48;  // beamable units of one voice in one bar that the search takes

static_assert(maxBarBeams >= limits::maxForcedBeams + maxNotesPerVoice / 2,
              "forced beams plus automatic beams of at least two notes each");

using base::at;
using base::eventOf;

static int dur(int ivx, int ip) { return notes.notedur[at(ivx)][at(ip)]; }
static double noteTime(int ivx, int ip) { return barasm.evtime[at(eventOf(ivx, ip))]; }
static double noteEnd(int ivx, int ip) {
  int j = eventOf(ivx, ip);
  return barasm.evtime[at(j)] + barasm.evdur[at(j)];
}
static bool isRest(int ivx, int ip) { return testbit(notes.restw[at(ivx)][at(ip)], restw::rest); }

int insertForcedBeam(int ivx, double start) {
  std::size_t v = at(ivx);
  int& n = notes.fbcount[v];
  if (n == limits::maxForcedBeams)
    refuseCapacity("forced beams and xtuplets in one voice of an input block", limits::maxForcedBeams);
  int k = ++n;
  for (; k > 1 && notes.fbstart[v][at(k - 1)] > start + tol; --k) {
    notes.fbdir[v][at(k)] = notes.fbdir[v][at(k - 1)];
    notes.fbstart[v][at(k)] = notes.fbstart[v][at(k - 1)];
    notes.fbend[v][at(k)] = notes.fbend[v][at(k - 1)];
  }
  notes.fbdir[v][at(k)] = 'x';
  notes.fbstart[v][at(k)] = start;
  notes.fbend[v][at(k)] = start;
  return k;
}

// ---- Registration -------------------------------------------------------

// Beam lines of the notes of an xtuplet xs..xe (its total D on xe, n notes
// with the dotted ones counted twice): trunc((0.952 ln n - ln(D/2)) / ln 2
// + 13.429) - 10, one less on a dotted note, one more on a note of the "F"
// form and on the note after one.  A given multiplicity stays.
static void xtupletMultiplicity(int ivx, int xs, int xe) {
  std::size_t v = at(ivx);
  int n = xe - xs + 1;
  for (int q = xs; q <= xe; ++q)
    if (testbit(notes.accw[v][at(q)], accw::xtupletDouble)) ++n;
  double total = dur(ivx, xe);
  int m = static_cast<int>((0.952 * std::log(n) - std::log(total / 2.0)) / 0.69315 + 13.429) - 10;
  for (int q = xs; q <= xe; ++q) {
    if (testbit(notes.slurw[v][at(q)], slurw::beamMultGiven)) continue;
    int mq = testbit(notes.accw[v][at(q)], accw::xtupletDouble) ? m - 1 : m;
    if (testbit(notes.accw[v][at(q)], accw::xtupletF)) ++mq;
    if (q > barasm.firstNote[v] && testbit(notes.accw[v][at(q - 1)], accw::xtupletF)) ++mq;
    barasm.beammult[v][at(q)] = mq;
  }
}

// Multiplicity of each note of a beam: a given one ("[m", slurw::beamMult),
// else 4 - log2 of the duration (eighth 1 ... 64th 4), else for an
// xtuplet the rule above.
static void multiplicities(int ivx, int i1, int i2) {
  std::size_t v = at(ivx);
  int xs = 0;  // first member of the xtuplet being passed, 0 outside one
  for (int ip = i1; ip <= i2; ++ip) {
    std::uint32_t sw = notes.slurw[v][at(ip)];
    if (testbit(sw, slurw::beamMultGiven)) barasm.beammult[v][at(ip)] = getbits(sw, slurw::beamMult);
    int d = dur(ivx, ip);
    if (d == 0) {
      if (xs == 0) xs = ip;
    } else if (xs != 0) {
      xtupletMultiplicity(ivx, xs, ip);
      xs = 0;
    } else if (!testbit(sw, slurw::beamMultGiven)) {
      barasm.beammult[v][at(ip)] = 4 - tex::log2dur(d);
    }
  }
}

// Stem side of a beam without a given one: the first voice of a two-voice
// staff down, the second up; on a one-voice staff by the mean level of the
// beam's notes (rests left out) against the middle line.
static char automaticSide(int ivx, int i1, int i2) {
  int iv = barasm.staffOf[at(ivx)];
  if (notes.nvmx[at(iv)] == 2) return ivx <= setup.nv ? 'l' : 'u';
  int middle = tex::ncmid(iv, noteTime(ivx, i1));
  int sum = 0, count = 0;
  for (int ip = i1; ip <= i2; ++ip) {
    if (isRest(ivx, ip)) continue;
    sum += notes.nolev[at(ivx)][at(ip)];
    ++count;
  }
  double mean = count > 0 ? static_cast<double>(sum) / count : middle;
  return tex::stemDir(mean, middle);
}

// A beam of notes i1..i2 joins the voice's list, kept sorted by its first
// note.  kind: the forced beam's direction ('u', 'l', 'f' for the side
// opposite to the automatic one), or 'x' for none given and for automatic
// beams.
static void registerBeam(int ivx, int i1, int i2, char kind) {
  std::size_t v = at(ivx);
  if (barasm.nbeam[v] == maxBarBeams) refuseCapacity("beams in one voice of one bar", maxBarBeams);
  int ib = ++barasm.nbeam[v];
  for (; ib > 1 && barasm.beamfirst[v][at(ib - 1)] > i1; --ib) {
    barasm.beamfirst[v][at(ib)] = barasm.beamfirst[v][at(ib - 1)];
    barasm.beamlast[v][at(ib)] = barasm.beamlast[v][at(ib - 1)];
    barasm.beamside[v][at(ib)] = barasm.beamside[v][at(ib - 1)];
  }
  barasm.beamfirst[v][at(ib)] = i1;
  barasm.beamlast[v][at(ib)] = i2;
  multiplicities(ivx, i1, i2);
  char side = kind;
  if (kind != 'u' && kind != 'l') {
    side = automaticSide(ivx, i1, i2);
    if (kind == 'f') side = side == 'u' ? 'l' : 'u';
  }
  barasm.beamside[v][at(ib)] = side;
}

// ---- Slots and segments -------------------------------------------------

// The beat frame of the bar: automatic beams follow the meter's segments of
// a full bar, and a pickup bar stands at the end of one, so its notes fall
// on the beats they belong to.
static int frameOffset() { return std::max(0, barasm.frame.fullBar - barasm.frame.lenbar); }
static int segmentLength() { return (barasm.frame.lenbar + frameOffset()) / barasm.frame.beats.nseg; }

// Slots (2 ticks each, counted in the frame) that a forced beam takes from
// automatic beaming.
struct SlotRange {
  int low, high;
};

// The exclusion mask of segment k (1-based) of h slots: the ranges shifted
// by the k - 1 segments before it, clipped to the segment.
static std::uint32_t exclusionMask(const SlotRange* ranges, int nranges, int k, int h) {
  std::uint32_t mask = 0;
  for (int r = 0; r < nranges; ++r) {
    int low = std::max(ranges[r].low - (k - 1) * h, 0);
    int high = std::min(ranges[r].high - (k - 1) * h, h - 1);
    for (int s = low; s <= high && s < 32; ++s) mask |= std::uint32_t{1} << s;
  }
  return mask;
}

static std::uint32_t slotBits(int f, int l) {
  std::uint32_t bits = 0;
  for (int s = f; s <= l && s < 32; ++s) bits |= std::uint32_t{1} << s;
  return bits;
}

// ---- Forced beams -------------------------------------------------------

static void warnTiming() {
  if (!run.texon) return;
  base::consoleRaw("");
  base::msgout("Timing problem w/ forced beams");
  base::editorReport(0, 0, "warning", "Timing problem w/ forced beams");
}

// A beam that starts on a rest hands its adjustments to the note after it,
// where the drawn beam begins.
static void handOnRestAdjustments(int ivx, int i1) {
  std::size_t v = at(ivx);
  std::uint32_t& next = notes.beamw[v][at(i1 + 1)];
  setbits(next, beamw::beamHeightAdjust, getbits(notes.beamw[v][at(i1)], beamw::beamHeightAdjust));
  setbits(next, beamw::beamSlopeAdjust, getbits(notes.beamw[v][at(i1)], beamw::beamSlopeAdjust));
  setbits(notes.slurw[v][at(i1 + 1)], slurw::beamExtraLines, getbits(notes.slurw[v][at(i1)], slurw::beamExtraLines));
}

// Forced beams that start in the bar: the first note is the one starting at
// the beam's start tick, the last the first one from there ending at its end
// tick.  A beam that meets no such notes is left out with a warning; its
// slots stay closed to automatic beams all the same.  The entries used are
// removed from the front of the list.  Returns the number of slot ranges.
static int forcedBeams(int ivx, SlotRange* ranges) {
  std::size_t v = at(ivx);
  int first = barasm.firstNote[v], last = barasm.lastNote[v];
  int offset = frameOffset();
  int used = 0;
  while (used < notes.fbcount[v] && notes.fbstart[v][at(used + 1)] <= barasm.barEnd - tol) {
    int k = ++used;
    int s = static_cast<int>(notes.fbstart[v][at(k)] - barasm.barStart + tol);
    int e = static_cast<int>(notes.fbend[v][at(k)] - barasm.barStart + tol);
    int i1 = 0, i2 = 0;
    for (int ip = first; ip <= last && i1 == 0; ++ip)
      if (static_cast<int>(noteTime(ivx, ip) + tol) == s) i1 = ip;
    for (int ip = i1; i1 > 0 && ip <= last && i2 == 0; ++ip)
      if (std::fabs(noteEnd(ivx, ip) - e) < tol) i2 = ip;
    if (i2 == 0) {
      warnTiming();
    } else {
      registerBeam(ivx, i1, i2, notes.fbdir[v][at(k)]);
      if (isRest(ivx, i1) && i1 < i2) handOnRestAdjustments(ivx, i1);
    }
    ranges[k - 1] = SlotRange{(s + offset) / 2, (e + offset - 2) / 2};
  }
  int n = notes.fbcount[v];
  for (int k = used + 1; k <= n; ++k) {
    notes.fbdir[v][at(k - used)] = notes.fbdir[v][at(k)];
    notes.fbstart[v][at(k - used)] = notes.fbstart[v][at(k)];
    notes.fbend[v][at(k - used)] = notes.fbend[v][at(k)];
  }
  for (int k = n - used + 1; k <= n; ++k) {
    notes.fbdir[v][at(k)] = 'x';
    notes.fbstart[v][at(k)] = 0.0;
    notes.fbend[v][at(k)] = 0.0;
  }
  notes.fbcount[v] = n - used;
  return used;
}

// ---- Automatic beams ----------------------------------------------------

struct Pattern {
  int first, last;  // slots of the segment
  bool eighths;     // only for a run of plain eighths (or cut to its first half)
};

// Segments of a half note, of three quarters, of a dotted quarter: the
// longest runs first, down to pairs of slots.
constexpr Pattern halfPatterns[] = {
    {0, 15, true}, {0, 11, true}, {4, 15, true}, {0, 7, false},  {8, 15, false},  {0, 5, false},
    {2, 7, false}, {8, 13, false}, {10, 15, false}, {0, 3, false}, {4, 7, false},  {8, 11, false},
    {12, 15, false}, {0, 2, false}, {1, 3, false},  {4, 6, false},  {5, 7, false},  {8, 10, false},
    {9, 11, false}, {12, 14, false}, {13, 15, false}, {0, 1, false}, {2, 3, false}, {4, 5, false},
    {6, 7, false},  {8, 9, false},  {10, 11, false}, {12, 13, false}, {14, 15, false}};
constexpr Pattern threeQuarterPatterns[] = {
    {0, 23, true},   {0, 15, true},   {8, 23, true},   {0, 11, true},   {4, 15, true},   {8, 19, true},
    {12, 23, true},  {0, 7, false},   {8, 15, false},  {16, 23, false}, {0, 5, false},   {2, 7, false},
    {8, 13, false},  {10, 15, false}, {16, 21, false}, {18, 23, false}, {0, 3, false},   {2, 5, false},
    {4, 7, false},   {8, 11, false},  {10, 13, false}, {12, 15, false}, {16, 19, false}, {18, 21, false},
    {20, 23, false}, {0, 2, false},   {1, 3, false},   {4, 6, false},   {5, 7, false},   {8, 10, false},
    {9, 11, false},  {12, 14, false}, {13, 15, false}, {16, 18, false}, {17, 19, false}, {20, 22, false},
    {21, 23, false}, {0, 1, false},   {2, 3, false},   {4, 5, false},   {6, 7, false},   {8, 9, false},
    {10, 11, false}, {12, 13, false}, {14, 15, false}, {16, 17, false}, {18, 19, false}, {20, 21, false},
    {22, 23, false}};
constexpr Pattern dottedQuarterPatterns[] = {{0, 11, false}, {0, 7, false}, {4, 11, false}, {0, 3, false},
                                             {4, 7, false},  {8, 11, false}, {0, 1, false}, {2, 3, false},
                                             {4, 5, false},  {6, 7, false},  {8, 9, false}, {10, 11, false}};

// A unit of automatic beaming: one note, a whole xtuplet, or a 64th paired
// with its neighbour.
struct Unit {
  int dur;     // ticks
  int start;   // ticks in the beat frame
  int note;    // ip of its note
  bool beamable;
};

// Units of the voice's bar.  An xtuplet counts from its note holding the
// total.  A 64th at an odd time joins the unit before it; at an even time it
// takes the next note into its own unit.  Beamable: no rest, shorter than a
// quarter, no "a" option.
static int buildUnits(int ivx, Unit* units) {
  std::size_t v = at(ivx);
  int last = barasm.lastNote[v];
  int t = frameOffset();
  int nu = 0;
  for (int ip = barasm.firstNote[v]; ip <= last; ++ip) {
    while (ip < last && dur(ivx, ip) == 0) ++ip;
    int d = dur(ivx, ip);
    int note = ip;
    if (d == 1) {
      if (t % 2 == 1 && nu > 0) {
        ++units[nu].dur;
        ++t;
        continue;
      }
      if (ip < last && dur(ivx, ip + 1) > 0) d += dur(ivx, ++ip);
    }
    bool beamable = !isRest(ivx, note) && d < 16 && !testbit(notes.slurw[v][at(note)], slurw::noAutoBeam);
    units[++nu] = Unit{d, t, note, beamable};
    t += d;
  }
  return nu;
}

// The slots of one segment that beamable units (with a beamable neighbour)
// cover: where each starts and ends, and which note does.
struct SegmentSlots {
  std::uint32_t start, end, cover;
  std::array<int, maxSlots> startNote, endNote;
};

// Does pattern p apply to the segment?  last comes back as the beam's last
// slot (a 16-slot eighths pattern may be cut to its first half).
static bool patternApplies(int ivx, const SegmentSlots& sl, const Pattern& p, int& lastSlot) {
  std::uint32_t bits = slotBits(p.first, p.last);
  if ((sl.cover & bits) != bits || !((sl.start >> p.first) & 1u) || !((sl.end >> p.last) & 1u)) return false;
  int n1 = sl.startNote[at(p.first)], n2 = sl.endNote[at(p.last)];
  if (n1 == n2) return false;
  lastSlot = p.last;
  if (!p.eighths) return true;
  bool plain = true;
  for (int ip = n1; ip <= n2; ++ip) plain = plain && dur(ivx, ip) == 8;
  if (plain) return true;
  if (p.last - p.first + 1 != 16) return false;
  // Not plain eighths: beamed as the first quarter when the notes from the
  // first one fill exactly a quarter.
  int sum = 0, ip = n1;
  for (; ip <= barasm.lastNote[at(ivx)] && sum < 16; ++ip) sum += dur(ivx, ip);
  if (sum < 16) {
    if (run.texon) base::consoleOut("Problem in findbeam, please call Dr. Kep");
    return false;
  }
  if (sum > 16) return false;
  lastSlot = p.first + 7;
  return ((sl.end >> lastSlot) & 1u) && sl.endNote[at(lastSlot)] != n1;
}

// The patterns of the meter class tried in order on one segment; every one
// that applies becomes a beam and gives up its slots.  A beam whose last
// note ends off the 2-tick grid ends on the 64th merged into its unit.
static void applyPatterns(int ivx, SegmentSlots& sl) {
  const Pattern* table = halfPatterns;
  int count = static_cast<int>(std::size(halfPatterns));
  if (barasm.frame.beats.meterclass == 2) {
    table = threeQuarterPatterns;
    count = static_cast<int>(std::size(threeQuarterPatterns));
  } else if (barasm.frame.beats.meterclass == 3) {
    table = dottedQuarterPatterns;
    count = static_cast<int>(std::size(dottedQuarterPatterns));
  }
  for (int k = 0; k < count && sl.cover != 0; ++k) {
    int lastSlot = 0;
    if (!patternApplies(ivx, sl, table[k], lastSlot)) continue;
    int i1 = sl.startNote[at(table[k].first)];
    int i2 = sl.endNote[at(lastSlot)];
    double end = dur(ivx, i2) + noteTime(ivx, i2) + frameOffset() + 0.5 * tol;
    if (end - 2.0 * std::floor(end / 2.0) > tol && i2 < barasm.lastNote[at(ivx)]) ++i2;
    registerBeam(ivx, i1, i2, 'x');
    std::uint32_t keep = ~slotBits(table[k].first, lastSlot);
    sl.start &= keep;
    sl.end &= keep;
    sl.cover &= keep;
  }
}

// findbeam: the bar's units segment by segment.  A segment takes the units
// from the first one not yet used up to the one whose last slot reaches the
// segment end; that one opens the next segment.  A unit that would start
// before its segment, or more units or slots than the search holds, ends
// automatic beaming of the voice for this bar.
static void findbeam(int ivx, const SlotRange* ranges, int nranges) {
  std::array<Unit, maxNotesPerVoice + 1> units{};
  int nu = buildUnits(ivx, units.data());
  int len = segmentLength();
  int h = len / 2;
  int u = 1;
  int taken = 0;
  for (int k = 1; k <= barasm.frame.beats.nseg; ++k) {
    int segStart = (k - 1) * len, segEnd = k * len;
    SegmentSlots sl{};
    for (; u <= nu && units[at(u)].start + units[at(u)].dur - 2 < segEnd; ++u) {
      const Unit& un = units[at(u)];
      bool neighbour = (u > 1 && units[at(u - 1)].beamable) || (u < nu && units[at(u + 1)].beamable);
      if (!un.beamable || !neighbour) continue;
      int a = (un.start - segStart) / 2;
      int z = (un.start + un.dur - 2 - segStart) / 2;
      if (a < 0 || z < 0 || ++taken > maxUnits || a >= maxSlots || z >= maxSlots) return;
      sl.startNote[at(a)] = un.note;
      sl.endNote[at(z)] = un.note;
      sl.start |= slotBits(a, a);
      sl.end |= slotBits(z, z);
      sl.cover |= slotBits(a, z);
    }
    std::uint32_t keep = ~exclusionMask(ranges, nranges, k, h);
    sl.start &= keep;
    sl.end &= keep;
    sl.cover &= keep;
    applyPatterns(ivx, sl);
  }
}

void beamVoice(int ivx) {
  barasm.nbeam[at(ivx)] = 0;
  std::array<SlotRange, limits::maxForcedBeams> ranges{};
  int nranges = forcedBeams(ivx, ranges.data());
  findbeam(ivx, ranges.data(), nranges);
}

}  // namespace bar
