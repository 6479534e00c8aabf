#include "marks/slur_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "barassembly.h"
#include "base/bit_fields.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "base/index.h"
#include "base/note_queries.h"
#include "notestore.h"
#include "notewords.h"
#include "scorecommands.h"
#include "setup.h"
#include "slurtables.h"
#include "slurwriter.h"
#include "tex/note_helpers.h"
#include "tex/tex_output.h"

SlurWriter slurwr;

void resetSlurWriterPass() {
  slurwr.slurinuse = 0;
  slurwr.topslurlevel = 0;
  slurwr.topslurid = 0;
}

namespace marks {

using base::at;
using base::clearbit;
using base::getbits;
using base::setbit;
using base::setbits;
using base::testbit;

using slurtag::plainId;
using slurtag::tieId;

// A stop at a slur mark the score cannot have: an empty line, the message
// and the bar it stands in.
[[noreturn]] static void refuseSlur(const std::string& message) {
  base::consoleRaw("");
  base::msgout(message);
  base::msgout("The bar is bar " + std::to_string(barasm.frame.shownBar) + ".");
  base::errstop();
}

int highestFreeSlot() {
  if (slurwr.slurinuse == allSlotsBusy) refuseSlur("You defined the thirteenth slur, one too many!");
  // The highest free slot is the highest bit of the free set.
  return tex::log2dur(static_cast<int>(allSlotsBusy - slurwr.slurinuse));
}

int takeSlurSlot() {
  int n = highestFreeSlot();
  slurwr.slurinuse |= std::uint32_t{1} << n;
  return n;
}

void freeSlurSlot(int n) { slurwr.slurinuse &= ~(std::uint32_t{1} << n); }

std::string slurNumber(int n) {
  int number = slurSlots - 1 - n;
  return number <= 9 ? std::to_string(number) : "{" + std::to_string(number) + "}";
}

char slurDir(int level, int middle) {
  if (middle == 23 && level == middle && cmds.bassMidUp) return 'd';
  return level - middle >= 0 ? 'u' : 'd';
}

// The characters of x written with one decimal and no leading zero, the
// sign counted: log10 of the rounded value in thousandths gives the digits.
int widthF1(double x) {
  if (std::fabs(x) < 0.001) return 2;
  double v = std::floor(10.0 * std::fabs(x) + 0.5) * 0.1;
  int w = static_cast<int>(std::log10(1000.0 * v + 0.001));
  return x < 0 ? w + 1 : w;
}

// What the writer needs to know about the note itself.
struct NoteFacts {
  int level;        // the main note's level
  int middle;       // the staff's middle line there
  bool stemUp;      // its stem side
  bool stemmed;     // shorter than a whole note: it has a stem
  double duration;  // spacing duration, ticks
  bool chord;       // a chord's main note
  int top, bottom;  // highest and lowest level of the chord (the note's own when no chord)
  int firstNote, lastNote;  // the chord's notes in the chord table, none (1, 0) when no chord
  std::uint32_t ornw;  // its ornaments: a staccato or tenuto moves a slur on the head side
  bool topVoice;    // the last voice of the top staff
  bool postscript;  // postscript slurs are in force
};

// The stem side: a drawn beam's, else the note's own (forced, by voice on
// a staff with two voices, else by level).  The note writers keep the last
// stem direction they chose; asking here must not change it.
static bool stemIsUp(const SlurNote& n) {
  if (n.inBeam) return n.beamside == 'u';
  char keep = tex::lastStemDir;
  std::size_t v = at(n.ivx), p = at(n.ip);
  char d = tex::noteStemDir(notes.nolev[v][p], n.middle, notes.slurw[v][p], notes.nvmx[at(n.iv)], n.ivx, setup.nv);
  tex::lastStemDir = keep;
  return d == 'u';
}

static NoteFacts factsOf(const SlurNote& n) {
  std::size_t v = at(n.ivx), p = at(n.ip);
  NoteFacts f{};
  f.level = notes.nolev[v][p];
  f.middle = n.middle;
  f.stemUp = stemIsUp(n);
  f.stemmed = n.duration < 63;
  f.duration = n.duration;
  f.chord = testbit(notes.beamw[v][p], beamw::chordMain);
  f.top = f.bottom = f.level;
  f.firstNote = 1;
  f.lastNote = 0;
  if (f.chord) {
    base::findChord(n.ivx, n.ip, f.firstNote, f.lastNote);
    for (int k = f.firstNote; k <= f.lastNote; ++k) {
      int l = getbits(notes.crdat[at(k)], crdat::level);
      if (l > f.top) f.top = l;
      if (l < f.bottom) f.bottom = l;
    }
  }
  f.ornw = notes.ornw[v][p];
  int top = setup.nv;
  f.topVoice = n.iv == top && n.ivx == notes.ivmx[at(top)][at(notes.nvmx[at(top)])];
  f.postscript = !slurs.ordinarySlurs;
  return f;
}

static int voiceInStaff(const SlurNote& n) { return n.ivx > setup.nv ? 1 : 0; }

// Record k is one of the note's marks still to write.
static bool belongsTo(int k, const SlurNote& n) {
  std::uint32_t tag = slurs.slurtag[at(k)];
  return tag != 0 && getbits(tag, slurtag::note) == n.ip && getbits(tag, slurtag::staff) == n.iv &&
         getbits(tag, slurtag::voiceInStaff) == voiceInStaff(n);
}

static int markLevel(int k) { return getbits(slurs.slurpos[at(k)], slurpos::level); }
static bool onRest(int level) { return level == 0 || level > 60; }

// A tie and an unnamed slur that start (or end) together at one level:
// the slur moves one level outwards, so that the longer curve stays
// outside the tie and the two do not cross.
static bool tieBesideSlur(const SlurNote& n) {
  if (!testbit(notes.slurw[at(n.ivx)][at(n.ip)], slurw::tie)) return false;
  int tie = 0, slur = 0;
  for (int k = 1; k <= slurs.nslur; ++k) {
    if (!belongsTo(k, n)) continue;
    int id = getbits(slurs.slurtag[at(k)], slurtag::id);
    if (id == tieId && tie == 0) tie = k;
    if (id == plainId && slur == 0) slur = k;
  }
  if (tie == 0 || slur == 0) return false;
  return testbit(slurs.slurtag[at(tie)], slurtag::opens) == testbit(slurs.slurtag[at(slur)], slurtag::opens) &&
         markLevel(tie) == markLevel(slur);
}

// A staccato or tenuto on the side of the head the slur is on: the slur
// clears it, by two levels where the dot sits on a line near the middle.
static int articulationLift(const NoteFacts& f, char dir) {
  if (!testbit(f.ornw, ornw::staccato) && !testbit(f.ornw, ornw::tenuto)) return 0;
  bool headSide = (f.stemUp && dir == 'd') || (!f.stemUp && dir == 'u');
  if (!headSide) return 0;
  int s = f.stemUp ? -1 : 1;
  bool onLine = (f.middle - f.level) % 2 == 0;
  if (onLine && ((f.stemUp && f.level >= f.middle - 2) || (!f.stemUp && f.level <= f.middle + 2))) s *= 2;
  return s;
}

// A mark on a chord note whose head stands beside the stem moves with the
// head: by a fifth of a head where the slur leaves the chord's outer note
// on its own side, by a whole head otherwise.
// The head's side is the one the score gave ("e", "r") or the one the
// chord writer chose for a second.
static int chordHeadShift(const NoteFacts& f, std::uint32_t pos, int level, char dir) {
  if (!f.chord) return 0;
  bool left = testbit(pos, slurpos::chordHeadLeft), right = testbit(pos, slurpos::chordHeadRight);
  if (testbit(pos, slurpos::chordNote))
    for (int k = f.firstNote; k <= f.lastNote; ++k) {
      std::uint32_t c = notes.crdat[at(k)];
      if (getbits(c, crdat::level) != level) continue;
      left = left || testbit(c, crdat::headLeft);
      right = right || testbit(c, crdat::headRight);
      break;
    }
  if (left) return level == f.bottom && dir == 'd' ? -2 : -10;
  if (right) return level == f.top && dir == 'u' ? 2 : 10;
  return 0;
}

// The shift of a start or end macro, in tenths of a note head: "{" and the
// value with one decimal and no leading zero "}".
static std::string shiftArgument(int h) {
  double x = h * 0.1;
  return "{" + fmt::fixedReal(x, widthF1(x), 1) + "}";
}

// The direction of a slur that opens at the note and gave none: by voice on
// a staff with two, else away from the stem (by the beam side in a beam,
// by the level outside one); on a chord by the side of the marked note.
static char openingDir(const SlurNote& n, const NoteFacts& f, std::uint32_t tag, int level) {
  if (testbit(tag, slurtag::dirGiven)) return testbit(tag, slurtag::up) ? 'u' : 'd';
  char dir;
  if (notes.nvmx[at(n.iv)] == 2) dir = n.ivx > setup.nv ? 'u' : 'd';
  else if (!n.inBeam) dir = slurDir(f.level, f.middle);
  else dir = n.beamside == 'l' ? 'u' : 'd';
  if (f.chord) dir = level > f.middle ? 'u' : 'd';
  return dir;
}

static bool isTie(std::uint32_t tag, std::uint32_t pos, bool postscript) {
  return postscript && (getbits(tag, slurtag::id) == tieId || testbit(pos, slurpos::optionT));
}

// The level a slur reaches at the note, for the marks above it and the
// bar-number raise: an upward slur on the main note or the chord's top.
static int upwardLevel(const NoteFacts& f, std::uint32_t pos, int level, char dir, int reach) {
  if (dir != 'u') return 0;
  if (testbit(pos, slurpos::chordNote) && level != f.top) return 0;
  return reach;
}

static const char* toggleMacros[] = {"\\sluradjust", "\\nosluradjust", "\\tieadjust", "\\notieadjust"};

// Record k opens a slur at the note.
static int writeOpening(int k, const SlurNote& n, const NoteFacts& f, bool tieslur) {
  std::uint32_t& tag = slurs.slurtag[at(k)];
  std::uint32_t& pos = slurs.slurpos[at(k)];
  int L = markLevel(k);
  if (onRest(L)) refuseSlur("Cannot start slur on a rest");
  int v = getbits(pos, slurpos::height) - 32;
  int h = getbits(pos, slurpos::shift) - 64;
  char dir = openingDir(n, f, tag, L);
  if (dir == 'u') setbit(tag, slurtag::up);
  v += articulationLift(f, dir);
  int slot = takeSlurSlot();
  setbits(tag, slurtag::slot, slot);

  bool tie = isTie(tag, pos, f.postscript);
  if (f.stemmed && f.stemUp && dir == 'u') h += f.postscript && tie ? 2 : 8;
  if (testbit(pos, slurpos::optionT)) {
    if (dir == 'd') {
      v += 1;
      h += 8;
    } else {
      v -= 1;
      if (!(f.stemmed && f.stemUp)) h += 8;
    }
  }
  h += chordHeadShift(f, pos, L, dir);
  int kk = tieslur && getbits(tag, slurtag::id) == plainId ? (dir == 'u' ? 1 : -1) : 0;
  int reach = L + v + kk;

  std::string text;
  if (f.postscript) {
    int toggles = getbits(pos, slurpos::toggles);
    for (int t = 0; t < 4; ++t)
      if (toggles & (1 << t)) text += toggleMacros[t];
  }
  if (testbit(pos, slurpos::dotted)) text += "\\dotted";
  if (tie) text += std::string("\\tieforis") + dir;
  text += (h != 0 ? std::string("\\is") : std::string("\\islur")) + dir;
  text += slurNumber(slot) + tex::noteLetter(reach, f.middle);
  if (h != 0) text += shiftArgument(h);
  tex::addstr(text);
  if (f.postscript) {
    std::uint32_t& shape = slurs.slurshape[at(k)];
    setbits(shape, slurshape::startLevel, reach);
    setbits(shape, slurshape::startMiddle, f.middle);
  }

  int up = upwardLevel(f, pos, L, dir, reach);
  if (up > slurwr.topslurlevel && f.topVoice) {
    slurwr.topslurlevel = up;
    slurwr.topslurid = getbits(tag, slurtag::id);
  }
  setbits(tag, slurtag::note, 0);
  return up;
}

// A midheight or curve before the end macro of an ordinary slur.
static std::string shapeMacro(std::uint32_t shape) {
  int m = getbits(shape, slurshape::midheight) - 32;
  std::string text = testbit(shape, slurshape::curveGiven) ? "\\curve" : "\\midslur";
  text += m >= 0 && m <= 9 ? std::to_string(m) : "{" + std::to_string(m) + "}";
  if (testbit(shape, slurshape::curveGiven))
    text += std::to_string(getbits(shape, slurshape::curve1)) + std::to_string(getbits(shape, slurshape::curve2));
  return text;
}

// Record k closes the slur opened by the latest earlier record of the same
// staff, voice and identifier.
static int writeClosing(int k, const NoteFacts& f, bool tieslur) {
  std::uint32_t tag = slurs.slurtag[at(k)];
  std::uint32_t pos = slurs.slurpos[at(k)];
  int open = 0;
  for (int j = k - 1; j >= 1 && open == 0; --j)
    if (testbit(slurs.slurtag[at(j)], slurtag::opens) && slurtag::sameSlur(slurs.slurtag[at(j)], tag)) open = j;
  if (open == 0) refuseSlur("Bad place in doslur");
  std::uint32_t openTag = slurs.slurtag[at(open)];
  int slot = getbits(openTag, slurtag::slot);
  char dir = testbit(openTag, slurtag::up) ? 'u' : 'd';
  int L = markLevel(k);
  if (onRest(L)) L = markLevel(open);
  int v = getbits(pos, slurpos::height) - 32;
  int h = getbits(pos, slurpos::shift) - 64;

  std::string text;
  std::uint32_t shape = slurs.slurshape[at(k)];
  std::uint32_t openShape = slurs.slurshape[at(open)];
  bool tie = isTie(openTag, slurs.slurpos[at(open)], f.postscript) || isTie(tag, pos, f.postscript);
  // The shape given at the slur's end, else the one given at its start.
  std::uint32_t given = testbit(shape, slurshape::shapeGiven) ? shape : openShape;
  if (testbit(given, slurshape::shapeGiven)) {
    if (!f.postscript) {
      text += shapeMacro(given);
    } else if (!tie) {
      int m = std::abs(getbits(given, slurshape::midheight) - 32);
      text += "\\psforts" + std::to_string(m < 6 ? m : 6);
    }
  }

  if (f.stemmed && !f.stemUp && dir == 'd') h -= 8;
  if (testbit(pos, slurpos::optionT)) {
    if (dir == 'u') {
      v -= 1;
      h -= 8;
    } else {
      v += 1;
      if (f.stemUp || f.duration > 63) h -= 8;
    }
  }
  v += articulationLift(f, dir);
  h += chordHeadShift(f, pos, L, dir);
  int kk = tieslur && getbits(tag, slurtag::id) == plainId ? (dir == 'u' ? 1 : -1) : 0;
  int reach = L + v + kk;

  if (tie) text += "\\tieforts";
  text += h != 0 ? "\\ts" : "\\tslur";
  text += slurNumber(slot) + tex::noteLetter(reach, f.middle);
  if (h != 0) text += shiftArgument(h);
  tex::addstr(text);

  // The top staff's highest open slur is over once it ends, on whichever
  // note of a chord.
  int up = upwardLevel(f, pos, L, dir, reach);
  if (dir == 'u' && slurwr.topslurlevel > 0 && f.topVoice && getbits(tag, slurtag::id) == slurwr.topslurid)
    slurwr.topslurlevel = 0;
  freeSlurSlot(slot);
  for (int r : {k, open}) {
    slurs.slurtag[at(r)] = 0;
    slurs.slurpos[at(r)] = 0;
    slurs.slurshape[at(r)] = 0;
  }
  return up;
}

// Records cleared by closing their slur leave the table; the later ones
// move down in order.
static void removeClosed() {
  int kept = 0;
  for (int k = 1; k <= slurs.nslur; ++k) {
    if (slurs.slurtag[at(k)] == 0) continue;
    ++kept;
    slurs.slurtag[at(kept)] = slurs.slurtag[at(k)];
    slurs.slurpos[at(kept)] = slurs.slurpos[at(k)];
    slurs.slurshape[at(kept)] = slurs.slurshape[at(k)];
  }
  for (int k = kept + 1; k <= slurs.nslur; ++k) {
    slurs.slurtag[at(k)] = 0;
    slurs.slurpos[at(k)] = 0;
    slurs.slurshape[at(k)] = 0;
  }
  slurs.nslur = kept;
}

int writeSlurs(const SlurNote& n) {
  NoteFacts f = factsOf(n);
  bool tieslur = tieBesideSlur(n);
  int up = 0;
  bool closed = false;
  for (int k = 1; k <= slurs.nslur; ++k) {
    if (!belongsTo(k, n)) continue;
    int level;
    if (testbit(slurs.slurtag[at(k)], slurtag::opens)) {
      level = writeOpening(k, n, f, tieslur);
    } else {
      level = writeClosing(k, f, tieslur);
      closed = true;
    }
    if (level > 0) up = level;
  }
  if (closed) removeClosed();
  return up;
}

}  // namespace marks
