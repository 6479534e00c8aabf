#include "bar/chords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>

#include "base/index.h"
#include "base/note_queries.h"
#include "notewords.h"
#include "scorecommands.h"
#include "bar/accidentals.h"
#include "bar/ornaments.h"
#include "barassembly.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "notestore.h"
#include "setup.h"
#include "tex/note_helpers.h"
#include "tex/tex_output.h"

namespace bar {

using base::getbits;
using base::setbit;
using base::setbits;
using base::testbit;

using base::at;
static std::uint32_t& crdat(int k) { return notes.crdat[at(k)]; }
static std::uint32_t& crdacc(int k) { return notes.crdacc[at(k)]; }
static int chordLevel(int k) { return getbits(crdat(k), crdat::level); }

using base::findChord;

int chordHeadLevel(int ivx, int ip, int k) {
  int main = notes.nolev[at(ivx)][at(ip)];
  int level = chordLevel(k);
  if ((testbit(notes.beamw[at(ivx)][at(ip)], beamw::headDown) && level == main - 1) ||
      (testbit(notes.accw[at(ivx)][at(ip)], accw::headUp) && level == main + 1))
    return main;
  return level;
}

// The main note's head after an exchange for a second.
static int mainHeadLevel(int ivx, int ip) {
  int level = notes.nolev[at(ivx)][at(ip)];
  if (testbit(notes.beamw[at(ivx)][at(ip)], beamw::headDown)) return level - 1;
  if (testbit(notes.accw[at(ivx)][at(ip)], accw::headUp)) return level + 1;
  return level;
}

//--------------------------------------------------------------------------
// The working tables of one chord

constexpr int chordLevels = limits::maxLevel;  // levels 1..88 of the level table
constexpr int maxChordAccidentals = limits::maxChordNotes + 1;
constexpr int maxPermutedAccidentals = 7;  // more are placed in chord order: 8! orders are too many to try

// One accidental of the chord: the main note's (note 0) or chord note k's.
struct ChordAccidental {
  int note;       // 0 the main note, else its chord-table index
  int level;      // its note's own level
  int code;       // accidental code 1..7
  int rank;       // 1 for the highest accidental, counting down the chord
  bool autoShift; // the "A" option: placed automatically, then moved by its given shift
  double correction;  // that given shift, note-head widths
};

// An accidental's outline on one side: the bands of levels (relative to its
// note) and the x of its edge there (relative to its place).
struct ProfileBand {
  double from, to, x;
};
struct Profile {
  int nbands;
  std::array<ProfileBand, 3> band;
};

// The kind of a code: 1 flat, 2 sharp, 3 natural, 0 double accidentals
// (never moved, never in the way).
static int kindOf(int code) {
  switch (code) {
    case 1: return 1;
    case 2: case 7: return 2;
    case 3: case 9: return 3;
    default: return 0;
  }
}

static const Profile rightProfile[4] = {
    {0, {}},
    {2, {{{-1.4, 0.96, -0.05}, {0.96, 3.15, -0.75}, {}}}},
    {3, {{{-2.9, -1.04, -0.38}, {-1.04, 1.64, -0.2}, {1.64, 2.9, -0.38}}}},
    {2, {{{-3.0, 1.48, -0.34}, {1.48, 3.0, -0.8}, {}}}},
};
static const Profile leftProfile[4] = {
    {0, {}},
    {1, {{{-1.4, 3.15, -1.0}, {}, {}}}},
    {3, {{{-2.9, -1.64, -1.02}, {-1.64, 1.04, -1.2}, {1.04, 2.9, -1.02}}}},
    {2, {{{-3.0, -1.48, -0.6}, {-1.48, 3.0, -1.04}, {}}}},
};

// The left edge of what is already placed, level by level: breakpoints
// sorted by level, each holding its x from its level up to the next one's.
// Owners: -1 the plain note heads, -2 a head shifted left, 0 the main
// note's accidental, k chord note k's accidental.
// Every band adds at most two breakpoints: two per head notch, six per accidental.
constexpr int maxOutline = 8 * maxChordAccidentals + 1;
struct Outline {
  int n;
  std::array<double, maxOutline + 1> level;
  std::array<double, maxOutline + 1> x;
  std::array<int, maxOutline + 1> owner;
};

static double sectionTop(const Outline& o, int i) { return i < o.n ? o.level[at(i + 1)] : 1.0e9; }

// Splits the section that holds level y so that a breakpoint stands at y.
static void splitAt(Outline& o, double y) {
  int i = 0;
  for (int j = 1; j <= o.n; ++j)
    if (o.level[at(j)] <= y) i = j;
  if (i == 0) {
    base::internalError("Oops2!");
  }
  if (o.level[at(i)] == y) return;
  if (o.n >= maxOutline || i + 1 > o.n + 1) {
    base::internalError("Ugh0! in crdaccs");
  }
  for (int j = o.n; j > i; --j) {
    o.level[at(j + 1)] = o.level[at(j)];
    o.x[at(j + 1)] = o.x[at(j)];
    o.owner[at(j + 1)] = o.owner[at(j)];
  }
  o.level[at(i + 1)] = y;
  o.x[at(i + 1)] = o.x[at(i)];
  o.owner[at(i + 1)] = o.owner[at(i)];
  ++o.n;
}

// Levels from..to now reach left to x (where they did not already reach
// farther), held by owner.
static void insertBand(Outline& o, double from, double to, double x, int owner) {
  splitAt(o, from);
  splitAt(o, to);
  for (int i = 1; i <= o.n; ++i)
    if (o.level[at(i)] >= from && o.level[at(i)] < to && x < o.x[at(i)]) {
      o.x[at(i)] = x;
      o.owner[at(i)] = owner;
    }
}

struct ChordTables {
  int ivx, ip;
  int first, last;  // chord-table indices of the chord notes
  bool keepOrder;   // "Ao": accidentals in chord order, no trial orders
  int nacc;
  std::array<ChordAccidental, maxChordAccidentals + 1> acc;  // [1..nacc], in list order
  int highest;      // highest level among the listed accidentals
  Outline start;    // the outline before any accidental: heads, and notches of left-shifted heads
};

// The given shift field of a listed accidental, and its store.
static int shiftField(const ChordTables& t, const ChordAccidental& a) {
  return a.note == 0 ? getbits(notes.accw[at(t.ivx)][at(t.ip)], accw::accidentalHShift) : getbits(crdacc(a.note), crdacc::accidentalHShift);
}
static void setShiftField(const ChordTables& t, const ChordAccidental& a, int field) {
  if (a.note == 0) setbits(notes.accw[at(t.ivx)][at(t.ip)], accw::accidentalHShift, field);
  else setbits(crdacc(a.note), crdacc::accidentalHShift, field);
}

static int rankOfOwner(const ChordTables& t, int owner) {
  if (owner < 0) return 0;
  for (int i = 1; i <= t.nacc; ++i)
    if (t.acc[at(i)].note == owner) return t.acc[at(i)].rank;
  return 0;
}

// Places the accidentals in the given order, each as far right as the
// outline lets its right profile go (x = 0 is its normal place), then adds
// its left profile to the outline.  The score of the order is the sum of
// the squares of the shifts.  A trial rejects the order (score 1000) when an
// accidental had to move for anything but the accidental ranked just above
// it (a head notch counting as rank 0) or, being the highest, for the plain
// heads.  The final placement adds the "A" corrections and either stores
// the shifts (store) or gives the leftmost shift, in twentieths of a
// note-head width (co).
static double placeOrder(ChordTables& t, const std::array<int, maxChordAccidentals + 1>& order, bool trial,
                         bool store, int& co) {
  Outline o;
  o.n = t.start.n;
  for (int i = 1; i <= o.n; ++i) {
    o.level[at(i)] = t.start.level[at(i)];
    o.x[at(i)] = t.start.x[at(i)];
    o.owner[at(i)] = t.start.owner[at(i)];
  }
  double score = 0.0, smallest = 0.0;
  bool rejected = false;
  for (int i = 1; i <= t.nacc; ++i) {
    ChordAccidental& a = t.acc[at(order[at(i)])];
    int kind = kindOf(a.code);
    double x = 0.0;
    int stopper = -1;
    bool stopped = false;
    const Profile& right = rightProfile[kind];
    for (int b = 0; b < right.nbands; ++b) {
      double lo = a.level + right.band[at(b)].from, hi = a.level + right.band[at(b)].to;
      for (int s = 1; s <= o.n; ++s)
        if (o.level[at(s)] < hi && sectionTop(o, s) > lo && o.x[at(s)] - right.band[at(b)].x < x) {
          x = o.x[at(s)] - right.band[at(b)].x;
          stopper = o.owner[at(s)];
          stopped = true;
        }
    }
    score += x * x;
    if (trial && !t.keepOrder && stopped && std::fabs(x) > 0.0001) {
      bool byHeads = stopper == -1 && a.level == t.highest;
      if (byHeads || rankOfOwner(t, stopper) != a.rank - 1) rejected = true;
    }
    if (!trial) {
      if (a.autoShift) x += a.correction;
      if (store) {
        if (x >= -5.35) {
          setShiftField(t, a, static_cast<int>(std::lround((x + 5.35) * 20.0)));
        } else {
          base::msgout("");
          base::msgout("WARNING: auto-generated accidental shift too big for ZUB, ignoring");
          base::editorReport(0, 0, "warning", "auto-generated accidental shift too big for ZUB, ignoring");
        }
      }
      smallest = std::min(smallest, x);
    }
    const Profile& left = leftProfile[kind];
    for (int b = 0; b < left.nbands; ++b)
      insertBand(o, a.level + left.band[at(b)].from, a.level + left.band[at(b)].to, x + left.band[at(b)].x, a.note);
  }
  co = static_cast<int>(std::lround(-20.0 * smallest));
  return rejected ? 1000.0 : score;
}

// Accidental list and ranks: the main note's accidental first, then the
// chord notes' in table order.  A new accidental ranks one below every
// listed one above it and pushes every listed one below it down a rank.
static void listAccidentals(ChordTables& t) {
  t.nacc = 0;
  t.highest = -1000;
  auto add = [&](int note, int level, int code, bool autoShift) {
    ChordAccidental& a = t.acc[at(++t.nacc)];
    a = ChordAccidental{note, level, code, 1, autoShift, 0.0};
    if (!t.keepOrder)
      for (int i = 1; i < t.nacc; ++i) {
        ChordAccidental& other = t.acc[at(i)];
        if (other.level > level) ++a.rank;
        else if (other.level < level) ++other.rank;
      }
    t.highest = std::max(t.highest, level);
  };
  int mainCode = getbits(notes.accw[at(t.ivx)][at(t.ip)], accw::accidental);
  if (mainCode != 0) add(0, notes.nolev[at(t.ivx)][at(t.ip)], mainCode,
                         testbit(notes.ornw[at(t.ivx)][at(t.ip)], ornw::accidentalAuto));
  for (int k = t.first; k <= t.last; ++k)
    if (testbit(crdat(k), crdat::hasAccidental)) add(k, chordLevel(k), getbits(crdat(k), crdat::accidental), testbit(crdat(k), crdat::accidentalAuto));
  if (!t.keepOrder)
    for (int i = 1; i <= t.nacc; ++i)
      if (t.acc[at(i)].note != 0) setbits(crdacc(t.acc[at(i)].note), crdacc::accidentalRank, std::min(t.acc[at(i)].rank, 7));
}

// Seconds: with the stem up the upper head of each second goes right of the
// stem, with the stem down the lower head goes left, scanning from the
// stem's end of the chord.  A main note that would move trades heads with
// its chord note instead, since only chord notes can be shifted.  Runs once
// per chord: the side bits it sets mark it as done.
static void placeSeconds(const ChordTables& t, const std::array<int, chordLevels + 2>& table, char stemSide) {
  std::uint32_t& mainBeam = notes.beamw[at(t.ivx)][at(t.ip)];
  std::uint32_t& mainAcc = notes.accw[at(t.ivx)][at(t.ip)];
  std::uint32_t& mainRest = notes.restw[at(t.ivx)][at(t.ip)];
  if (testbit(mainRest, restw::headsRight) || testbit(mainRest, restw::headsLeft)) return;
  if (stemSide == 'u') {
    setbit(mainRest, restw::headsRight);
    for (int l = 1; l < chordLevels;) {
      if (table[at(l)] == 0 || table[at(l + 1)] == 0) {
        ++l;
        continue;
      }
      if (table[at(l + 1)] > 0) {
        setbit(crdat(table[at(l + 1)]), crdat::headRight);
      } else {
        setbit(mainBeam, beamw::headDown);
        setbit(crdat(table[at(l)]), crdat::headRight);
      }
      l += 2;
    }
  } else {
    setbit(mainRest, restw::headsLeft);
    for (int l = chordLevels; l > 1;) {
      if (table[at(l)] == 0 || table[at(l - 1)] == 0) {
        --l;
        continue;
      }
      if (table[at(l - 1)] > 0) {
        setbit(crdat(table[at(l - 1)]), crdat::headLeft);
      } else {
        setbit(mainAcc, accw::headUp);
        setbit(crdat(table[at(l)]), crdat::headLeft);
      }
      l -= 2;
    }
  }
}

// The outline before any accidental: the heads at x = 0, and a notch of 1.2
// head widths for every head left of the stem (a chord with its stem down).
static void startOutline(ChordTables& t) {
  Outline& o = t.start;
  o.n = 1;
  o.level[1] = -1.0e9;
  o.x[1] = 0.0;
  o.owner[1] = -1;
  if (!testbit(notes.restw[at(t.ivx)][at(t.ip)], restw::headsLeft)) return;
  if (testbit(notes.beamw[at(t.ivx)][at(t.ip)], beamw::headLeft)) {
    double l = mainHeadLevel(t.ivx, t.ip);
    insertBand(o, l - 1.0, l + 1.0, -1.2, -2);
  }
  for (int k = t.first; k <= t.last; ++k)
    if (testbit(crdat(k), crdat::headLeft)) {
      double l = chordHeadLevel(t.ivx, t.ip, k);
      insertBand(o, l - 1.0, l + 1.0, -1.2, -2);
    }
}

static int levelIndex(int level) {
  if (level < 1 || level > chordLevels)
    base::internalError("Chord note level " + std::to_string(level) + " is outside the chord table (1-88)");
  return level;
}

// The placement: given shifts are kept when no accidental of the chord has
// the "A" option (co from the farthest one); with "A" the others lose
// their given shifts and everything is placed automatically, the "A" ones
// then moved by what was given.  Automatic placement tries every order of
// the accidentals and keeps the one with the smallest score (the first of
// equals), or keeps chord order with "Ao".
int prepareChord(int ivx, int ip, char stemSide, bool store) {
  ChordTables t;
  t.ivx = ivx;
  t.ip = ip;
  findChord(ivx, ip, t.first, t.last);
  t.keepOrder = testbit(notes.restw[at(ivx)][at(ip)], restw::accidentalsInOrder);

  std::array<int, chordLevels + 2> table{};
  table[at(levelIndex(notes.nolev[at(ivx)][at(ip)]))] = -1;
  for (int k = t.first; k <= t.last; ++k) table[at(levelIndex(chordLevel(k)))] = k;
  listAccidentals(t);
  placeSeconds(t, table, stemSide);
  if (t.nacc == 0) return 0;
  startOutline(t);

  bool anyGiven = false, anyAuto = false;
  for (int i = 1; i <= t.nacc; ++i) {
    anyGiven = anyGiven || shiftField(t, t.acc[at(i)]) != 0;
    anyAuto = anyAuto || t.acc[at(i)].autoShift;
  }
  std::array<int, maxChordAccidentals + 1> order{};
  std::iota(order.begin() + 1, order.begin() + 1 + t.nacc, 1);
  int co = 0;
  if (anyGiven && !anyAuto) {
    if (!t.keepOrder) {
      co = -1000;
      for (int i = 1; i <= t.nacc; ++i) {
        int field = shiftField(t, t.acc[at(i)]);
        if (field != 0) co = std::max(co, 107 - field);
      }
      return co;
    }
    placeOrder(t, order, false, store, co);
    return co;
  }
  if (anyAuto)
    for (int i = 1; i <= t.nacc; ++i) {
      ChordAccidental& a = t.acc[at(i)];
      int field = shiftField(t, a);
      if (!a.autoShift) setShiftField(t, a, 0);
      else if (field != 0) a.correction = (field - 107) * 0.05;
    }
  if (t.keepOrder || t.nacc > maxPermutedAccidentals) {
    placeOrder(t, order, false, store, co);
    return co;
  }
  std::array<int, maxChordAccidentals + 1> best = order;
  double bestScore = 0.0;
  int tries = 0;
  do {
    if (++tries > 5041) base::internalError("Should not BEEEEEE here!");
    int unused = 0;
    double score = placeOrder(t, order, true, false, unused);
    if (tries == 1 || score < bestScore) {
      bestScore = score;
      best = order;
    }
  } while (std::next_permutation(order.begin() + 1, order.begin() + 1 + t.nacc));
  placeOrder(t, best, false, store, co);
  return co;
}

//--------------------------------------------------------------------------
// Writing the chord notes

int writtenDuration(int ivx, int ip) {
  int d = notes.notedur[at(ivx)][at(ip)];
  bool member = d == 0 || (ip >= 2 && notes.notedur[at(ivx)][at(ip - 1)] == 0);
  if (!member) return d;
  int m = barasm.beammult[at(ivx)][at(ip)];
  return m <= 4 ? 1 << (4 - m) : 1;
}

static bool isPowerOfTwo(int t) { return t > 0 && (t & (t - 1)) == 0; }

// A chord note is a zero-width head: "z" in place, "l" or "r" when it sits
// on the other side of the stem, with the main note's value and dots.
static std::string headMacro(int k, int duration, std::uint32_t mainRest, std::uint32_t mainSlur) {
  if (duration == 128) return "\\zbreve";
  std::string text = "\\";
  text += testbit(crdat(k), crdat::headLeft) ? 'l' : testbit(crdat(k), crdat::headRight) ? 'r' : 'z';
  text += duration < 32 ? 'q' : duration < 64 ? 'h' : 'w';
  bool tupletDot = testbit(mainRest, restw::xtupletDot);
  bool dotted = !isPowerOfTwo(duration) || tupletDot;
  if (dotted) text += testbit(mainSlur, slurw::doubleDot) && !tupletDot ? "pp" : "p";
  return text;
}

void writeChordNotes(int ivx, int ip, int duration, int middleLine) {
  int first = 0, last = 0;
  findChord(ivx, ip, first, last);
  std::uint32_t mainRest = notes.restw[at(ivx)][at(ip)];
  std::uint32_t mainSlur = notes.slurw[at(ivx)][at(ip)];
  int iv = barasm.staffOf[at(ivx)];
  bool dottedMain = !isPowerOfTwo(duration) || testbit(mainRest, restw::xtupletDot);
  bool movesDots = cmds.dotsMoved && iv >= 1 && notes.nvmx[at(iv)] == 2 && ivx <= setup.nv && dottedMain;
  for (int k = first; k <= last; ++k) {
    int level = chordHeadLevel(ivx, ip, k);
    // Dots on a line of a two-voice staff's lower voice move out of the
    // other voice's way: to the space below the line, also from a shift given.
    bool dotDown = movesDots && (level - middleLine) % 2 == 0;
    if (dotDown && testbit(crdat(k), crdat::dotShift))
      setbits(crdacc(k), crdacc::dotY, getbits(crdacc(k), crdacc::dotY) - 20);
    writeChordNoteMarks(ivx, ip, k, dotDown);

    std::string text;
    if (testbit(crdat(k), crdat::hasAccidental) && !testbit(crdat(k), crdat::accidentalHidden)) {
      // The accidental stands at the chord note's own pitch, also when its
      // head traded places with the main note's.
      int field = getbits(crdacc(k), crdacc::accidentalHShift);
      std::uint32_t code = static_cast<std::uint32_t>(getbits(crdat(k), crdat::accidental));
      if (cmds.accfit != accfitNever) setbit(code, accw::accidentalFits);
      text += accidentalText(field != 0 ? field - 107 : 0, getbits(crdacc(k), crdacc::accidentalVShift), code, chordLevel(k), middleLine,
                             testbit(crdat(k), crdat::cautionary));
    }
    text += headMacro(k, duration, mainRest, mainSlur);
    text += tex::noteLetterAfterMacro(level, middleLine);
    tex::addstr(text);
    // Here the MIDI collector takes the chord note (at most 20 per chord).
  }
}

}  // namespace bar
