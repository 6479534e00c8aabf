#include "bar/grace_notes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bar/accidentals.h"
#include "barassembly.h"
#include "barmarks.h"
#include "barwriter.h"
#include "base/bit_fields.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "base/index.h"
#include "layoutrecords.h"
#include "marks/slur_writer.h"
#include "slurtables.h"
#include "notestore.h"
#include "notewords.h"
#include "scorecommands.h"
#include "tex/note_helpers.h"
#include "tex/tex_output.h"

namespace bar {

using base::at;
using base::testbit;

int graceGroupAt(int ivx, int ip, bool follows) {
  for (int k = 1; k <= notes.ngrace; ++k)
    if (notes.grv[at(k)] == ivx && notes.grp[at(k)] == ip && notes.grafter[at(k)] == follows) return k;
  return 0;
}

double graceHeads(int group, bool noFlag) {
  int n = notes.grn[at(group)];
  if (n == 1) return noFlag ? 0.9333 : 1.3333;
  int first = notes.grfirst[at(group)];
  double s = n;
  for (int k = first + 1; k < first + n; ++k)
    if (notes.gracc[at(k)] != 0) s += 0.4;
  return s;
}

// A grace note's accidental in front of it, in the full size of its font.
static std::string graceAccidental(int k, int middle) {
  int code = notes.gracc[at(k)];
  if (code == 0) return "";
  std::string name = accidentalName(code == 7 ? 3 : code);
  return "\\big" + name + tex::noteLetterAfterMacro(notes.grlev[at(k)], middle);
}

// The slur from a group before its note: it starts at the first grace
// note, below stems up, and the main note ends it (graceSlurEnd).
static void startGraceSlur(int g, int middle) {
  barmarks.graceSlot = marks::takeSlurSlot();
  bool up = notes.grup[at(g)];
  tex::addstr(slurs.ordinarySlurs ? (up ? "\\islurd" : "\\isluru") : (up ? "\\isd" : "\\isu"));
  tex::addstr(marks::slurNumber(barmarks.graceSlot) + tex::noteLetter(notes.grlev[at(notes.grfirst[at(g)])], middle));
  if (!slurs.ordinarySlurs) tex::addstr("{-.3}");
}

// The end, at grace note k, of the slur that the main note started for a
// group after it: its slot is the one kept in the main note (form "W") or
// the one just taken (form "A").
static void endSlurAtGrace(int g, int k, int middle) {
  int ivx = notes.grv[at(g)], ip = notes.grp[at(g)];
  std::uint32_t bw = notes.beamw[at(ivx)][at(ip)];
  int slot = testbit(bw, beamw::graceAfterW) ? base::getbits(bw, beamw::graceSlurSlot) : barmarks.graceSlot;
  tex::addstr("\\tslur" + marks::slurNumber(slot) + tex::noteLetter(notes.grlev[at(k)], middle));
  marks::freeSlurSlot(slot);
  notes.grslur[at(g)] = false;
}

// A group standing before its note (not one that follows its note).
static bool beforeItsNote(int g) { return !notes.grafter[at(g)]; }

// A shift in points with one decimal, as "\off" takes it.
static std::string points(double x) {
  double a = std::fabs(x);
  return fmt::fixedReal(x, a < 9.95 ? 3 : a < 99.95 ? 4 : 5, 1);
}

// One grace note: a small head (a slashed one with "x", which then gives
// back the note skip it takes), shifted left of its note by the room the
// space pass left, or set after its note.
// The small head stands in a TeX group, which ends the octave marks of its
// letters: the letters after it go on from the marks in force before it.
static void writeSingle(int g, int middle, bool after) {
  int k = notes.grfirst[at(g)];
  int octave = tex::lastOctave;
  if (after) {
    tex::addstr("\\gaft{1.5}{");
    barmarks.afterWidth = (1.3333 + (notes.gracc[at(k)] > 0 ? 0.5 : 0.0)) * records.headwidth;
  } else {
    int n = static_cast<int>(std::lround(barwr.graceSpace[at(g)]));
    if (n < 10) tex::addstr("\\shlft" + std::to_string(n) + "{");
    else if (n < 100) tex::addstr("\\shlft{" + std::to_string(n) + "}{");
    else base::internalError("Call Dr. Kep if you really want grace note group > 99 pt");
  }
  bool before = beforeItsNote(g);
  if (before && notes.grslur[at(g)]) startGraceSlur(g, middle);
  std::string acc = graceAccidental(k, middle);
  if (!acc.empty()) tex::addstr(acc);
  char stem = notes.grup[at(g)] ? 'u' : 'l';
  std::string head;
  if (notes.grx[at(g)]) head = "\\grc";
  else if (notes.grmult[at(g)] == 0) head = "\\zq";
  else head = "\\z" + std::string(static_cast<std::size_t>(notes.grmult[at(g)]), 'c');
  tex::addstr(head + stem);
  tex::addstr(tex::noteLetterAfterMacro(notes.grlev[at(k)], middle));
  if (notes.grx[at(g)]) tex::addstr("\\off{-\\noteskip}");
  if (!before && notes.grslur[at(g)]) endSlurAtGrace(g, k, middle);
  tex::addstr("}");
  tex::lastOctave = octave;
}

// Two or more grace notes under one beam.  The notes stand one note head
// apart (1.4 after an accidental); the beam is the least-squares line
// through their levels: slope s = (m Sxy - Sx Sy) / (m Sxx - Sx^2) levels
// per head, written as round(4.5 s) limited to -9..9, at the height
// round((Sy - (q/9) Sx) / m) at the first note.  Before its note the group
// starts the room left of it and ends where it began; after its note it
// starts just past the note head and ends at the note skip after the note.
static void writeBeamed(int g, int middle, bool after) {
  int first = notes.grfirst[at(g)];
  int m = notes.grn[at(g)];
  int iv = barasm.staffOf[at(notes.grv[at(g)])];
  double w = records.headwidth * (iv >= 1 && !cmds.fullSize[at(iv)] ? 0.8 : 1.0);
  double sx = 0, sy = 0, sxy = 0, sxx = 0, x = 0;
  for (int k = first; k < first + m; ++k) {
    if (k > first) x += notes.gracc[at(k)] != 0 ? 1.4 : 1.0;
    double y = notes.grlev[at(k)];
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += x * x;
  }
  double slope = (m * sxy - sx * sy) / (m * sxx - sx * sx);
  int q = std::clamp(static_cast<int>(std::lround(4.5 * slope)), -9, 9);
  int h = static_cast<int>(std::lround((sy - (q / 9.0) * sx) / m));

  double r = 0.0;
  if (after) {
    barmarks.afterWidth = (1.33 + (notes.gracc[at(first)] > 0 ? 0.5 : 0.0)) * w;
    tex::addstr("\\settiny\\off{" + fmt::fixedReal(barmarks.afterWidth, 4, 1) + "pt}\\bsk");
  } else {
    r = barwr.graceSpace[at(g)];
    tex::addstr("\\settiny\\off{-" + fmt::fixedReal(r, 4, 1) + "pt}");
  }
  // A group of "m0" (no flag on one note) still needs a beam line to join two.
  int lines = std::max(notes.grmult[at(g)], 1);
  std::string start = "\\i" + std::string(static_cast<std::size_t>(lines), 'b') + (notes.grup[at(g)] ? "u" : "l") + "0" +
                      tex::noteLetter(h, middle);
  start += q >= 0 ? std::to_string(q) : "{-" + std::to_string(-q) + "}";
  tex::addstr(start);
  bool before = beforeItsNote(g);
  if (before && notes.grslur[at(g)]) startGraceSlur(g, middle);
  tex::addstr(graceAccidental(first, middle) + "\\zqb0" + tex::noteLetter(notes.grlev[at(first)], middle));
  for (int k = first + 1; k < first + m; ++k) {
    double d = notes.gracc[at(k)] > 0 ? 1.4 * w : w;
    if (after) barmarks.afterWidth += d;
    else r -= d;
    tex::addstr("\\off{" + fmt::fixedReal(d, 3, 1) + "pt}");
    if (k == first + m - 1) {
      tex::addstr(notes.grup[at(g)] ? "\\tbu0" : "\\tbl0");
      if (!before && notes.grslur[at(g)]) endSlurAtGrace(g, k, middle);
    }
    tex::addstr(graceAccidental(k, middle) + "\\zqb0" + tex::noteLetter(notes.grlev[at(k)], middle));
  }
  tex::addstr("\\off{" + (after ? "-" + points(barmarks.afterWidth) : points(r)) + "pt}" + (after ? "\\sk" : ""));
  tex::addstr("\\resetsize");
}

// The slur of a group before its note ends at the main note: moved left
// onto a down stem's head when the grace stems are up and the note has a
// stem.
void graceSlurEnd(int ivx, int ip, int group, char stem, double duration, int middle) {
  int level = notes.nolev[at(ivx)][at(ip)];
  std::string number = marks::slurNumber(barmarks.graceSlot);
  if (stem == 'l' && duration <= 63 && notes.grup[at(group)])
    tex::addstr("\\ts" + number + tex::noteLetter(level, middle) + (slurs.ordinarySlurs ? "{-.8}" : "{-.6}"));
  else
    tex::addstr("\\tslur" + number + tex::noteLetter(level, middle));
  marks::freeSlurSlot(barmarks.graceSlot);
}

// The slur from a note to the grace group after it starts at the note, on
// the side away from its stem; a "W" group keeps its slot in the note, as
// it is written later.
void graceSlurStart(int ivx, int ip, char stem, int middle) {
  int slot = marks::takeSlurSlot();
  std::uint32_t& bw = notes.beamw[at(ivx)][at(ip)];
  if (testbit(bw, beamw::graceAfterW)) base::setbits(bw, beamw::graceSlurSlot, slot);
  barmarks.graceSlot = slot;
  tex::addstr("\\islur" + std::string(1, stem == 'u' ? 'd' : 'u') + marks::slurNumber(slot) +
              tex::noteLetter(notes.nolev[at(ivx)][at(ip)], middle));
}

int dograce(int ivx, int ip, bool follows, int middle, bool barEnd) {
  int g = graceGroupAt(ivx, ip, follows);
  if (g == 0) base::internalError("Problem finding grace index in dograce");
  if (barEnd) tex::lastOctave = 0;
  bool after = follows && testbit(notes.beamw[at(ivx)][at(ip)], beamw::graceAfter);
  if (notes.grn[at(g)] == 1) writeSingle(g, middle, after);
  else writeBeamed(g, middle, after);
  return g;
}

}  // namespace bar
