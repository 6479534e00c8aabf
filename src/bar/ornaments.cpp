#include "bar/ornaments.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

#include "barassembly.h"
#include "barmarks.h"
#include "base/bit_fields.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "base/index.h"
#include "base/note_queries.h"
#include "beamstate.h"
#include "notestore.h"
#include "notewords.h"
#include "tex/note_helpers.h"
#include "tex/tex_output.h"

BarMarks barmarks;

void resetBarMarksBar() {
  barmarks.narp = 0;
  barmarks.arp.fill(ArpeggioEnd{0.0, 0, 0, 0});
  barmarks.note = MarkedNote{0, 0, 'u', false, 0, 0, 0};
  barmarks.afterWidth = 0.0;
  barmarks.graceSlot = 0;
}

namespace bar {

using base::at;
using base::getbits;
using base::testbit;

static int nint(double x) { return static_cast<int>(std::lround(x)); }

// The ornaments of a note, kind by kind, from the highest:
//   "(" ")" at the note's level; staccato, tenuto next to the head on the
//   side away from the stem, or beyond the stem end of a chord's note at
//   the stem end; the fermata below under the note; every other ornament
//   above, clear of the stem (or below the lowest note of a chord):
//     stem up:   max(level + stem + 2, middle + 5)
//     stem down: max(middle + 5, level + 2)
//   An ornament over a beam takes the level the beam writer left for it.
//   A shift of the score moves it; otherwise it keeps 3 levels above an
//   upward slur that starts at the note.

// The user shift of the ornament of this kind on this note, if any.
static bool ornamentShift(const OrnamentPlace& p, int kind, int& shift) {
  for (int k = 1; k <= notes.nornshift; ++k) {
    std::uint32_t w = notes.ornshift[at(k)];
    if (getbits(w, ornshift::note) == p.ip && getbits(w, ornshift::voice) == p.ivx && getbits(w, ornshift::kind) == kind &&
        getbits(w, ornshift::chordLevel) == p.chordLevel) {
      shift = getbits(w, ornshift::shift) - 32;
      return true;
    }
  }
  return false;
}

// The level the beam writer stored for an ornament of this note.
static int beamSideLevel(const OrnamentPlace& p) {
  std::size_t v = at(p.ivx);
  for (int k = 1; k <= beams.sideLevels[v]; ++k)
    if (beams.sideLevelIp[v][at(k)] == p.ip) return beams.sideLevel[v][at(k)];
  base::internalError("Problem finding beam-side level for ornament");
}

// Level of ornament kind b before shifts; side may change for a staccato
// or tenuto at a chord's stem end.
static int ornamentLevel(std::uint32_t word, int b, const OrnamentPlace& p, char& side) {
  double s = p.duration < 64 ? 6.0 : 0.0;
  int level = p.level;
  int middle = p.middle;
  bool articulation = b == ornw::staccato.pos || b == ornw::tenuto.pos;
  if (testbit(word, ornw::beamSideLevel) && !articulation) return beamSideLevel(p) - (side == 'u' ? 2 : 0);
  if (b == ornw::fermataBelow.pos) {
    if (side == 'l') return std::min(middle - 3, level);
    return nint(std::min(level - s, middle - 3.0));
  }
  if (b == ornw::leftParen.pos || b == ornw::rightParen.pos) return level;
  if (articulation) {
    if (p.inChord && ((side == 'l' && p.chordHighest) || (side == 'u' && p.chordLowest))) {
      if (p.chordHighest && side == 'l') {
        side = 'u';
        return nint(std::max(level + s, middle + 3.0));
      }
      side = 'l';
      return nint(std::min(level - s, middle - 3.0));
    }
    return level;
  }
  if (p.inChord && p.chordLowest) {
    if (side == 'l') return std::min(middle - 6, level - 3);
    return std::min(middle - 6, level - nint(s) - 3);
  }
  if (b == ornw::fermata.pos && p.rest && level > 90) return middle + 5;
  if (side == 'l') return nint(std::max(level + s + 2.0, middle + 5.0));
  return std::max(middle + 5, level + 2);
}

// The macro of an ornament kind whose name does not depend on the note.
static std::string macroOf(int b) {
  switch (b) {
    case ornw::leftParen.pos: return "lpn";
    case ornw::ornamentKind('s'): return "mtr";
    case ornw::ornamentKind('t'): return "shake";
    case ornw::ornamentKind('m'): return "mordent";
    case ornw::ornamentKind('x'): return "xtr";
    case ornw::ornamentKind('+'): return "ptr";
    case ornw::ornamentKind('u'): return "upz";
    case ornw::ornamentKind('p'): return "uppz";
    case ornw::rightParen.pos: return "rpn";
    case ornw::editorialSharp.pos: return "esharp";
    case ornw::editorialFlat.pos: return "eflat";
    case ornw::editorialNatural.pos: return "enat";
    case ornw::ornamentKind('>'): return "usf";
    case ornw::ornamentKind('^'): return "usfz";
    default: return "";
  }
}

std::string ornamentText(std::uint32_t word, const OrnamentPlace& p) {
  std::string text;
  std::uint32_t orn = word & base::maskOf(ornw::ornaments) & ~base::maskOf(ornw::segno);
  while (orn != 0) {
    int b = std::bit_width(orn) - 1;
    char side = p.side == 'u' ? 'l' : 'u';
    int level = ornamentLevel(word, b, p, side);
    orn &= ~(std::uint32_t{1} << b);

    // The editorial accidentals: a bracketed one with the question bit, a
    // question mark alone without an accidental.
    std::string name;
    int kind = b;
    if (b == ornw::editorialCautionary.pos) {
      name = "qedit";
      for (base::BitFlag e : {ornw::editorialSharp, ornw::editorialFlat, ornw::editorialNatural}) {
        if (!testbit(orn, e)) continue;
        name = std::string(e.pos == ornw::editorialSharp.pos ? "qsharp" : e.pos == ornw::editorialFlat.pos ? "qflat" : "qnat");
        kind = e.pos;
        orn &= ~base::maskOf(e);
        break;
      }
    } else if (b == ornw::fermata.pos) {
      name = p.duration < 48 ? "fermataup" : "Fermataup";
    } else if (b == ornw::fermataBelow.pos) {
      name = p.duration < 48 ? "fermatadown" : "Fermatadown";
    } else if (b == ornw::staccato.pos) {
      name = std::string(1, side) + "pz";
    } else if (b == ornw::tenuto.pos) {
      name = std::string(1, side) + "st";
    } else if (b != ornw::trill.pos && b != ornw::trillVariant.pos) {
      name = macroOf(b);
    }

    int shift = 0;
    bool shifted = testbit(word, ornw::ornamentShifted) && ornamentShift(p, kind, shift);
    if (shifted) {
      if (b == ornw::ornamentKind('>') && shift < -7) {
        name = "lsf";
        shift += 6;
      }
      level += shift;
    } else if (p.floor > 0 && b != ornw::leftParen.pos && b != ornw::staccato.pos && b != ornw::tenuto.pos &&
               b != ornw::rightParen.pos && b != ornw::fermataBelow.pos) {
      level += std::max(0, p.floor - level + 3);
    }

    // MusiXTeX reads the letter of "\xtr" and "\ptr" inside a box, so their
    // octave marks end with it.
    int octave = tex::lastOctave;
    if (b == ornw::trill.pos || b == ornw::trillVariant.pos)
      text += dotrill(p.ivx, p.ip, word, tex::noteLetter(level, p.middle));
    else
      text += "\\" + name + tex::noteLetterAfterMacro(level, p.middle);
    if (name == "xtr" || name == "ptr") tex::lastOctave = octave;
  }
  return text;
}

// A trill's wavy line runs over its length in note skips of the note:
// "\Trille" starts it with "tr", "\trille" without.
std::string dotrill(int ivx, int ip, std::uint32_t word, const std::string& pitch) {
  int k = 1;
  while (k <= notes.ntrill && !(notes.trillIvx[at(k)] == ivx && notes.trillIp[at(k)] == ip)) ++k;
  if (k > notes.ntrill) base::internalError("Problem in dotrill.  Call Dr. Kep");
  std::string p = tex::afterMacroName(pitch);
  double length = notes.trillLength[at(k)];
  if (length < 0.01) return "\\zcharnote" + p + "{\\it tr}";
  int w = length < 0.95 ? 2 : length < 9.95 ? 3 : 4;
  return std::string(testbit(word, ornw::trill) ? "\\Trille" : "\\trille") + p + "{" + fmt::fixedReal(length, w, 1) + "}";
}

// An arpeggio joins two notes that sound together; the first met is kept,
// the second draws it.  Its bottom b stands one level below the lower note,
// counted from the staff's bottom line (middle - 4); its height is n levels
// up to the upper note, drawn in (n + 1) / 2 interlines, raised a level
// when n is odd.  When the ends are on two staves, the lower staff's note
// is counted down from this staff by the staff distance.
std::string arpeggioText(double time, int iv, int level, int middle) {
  int k = 1;
  while (k <= barmarks.narp && std::fabs(barmarks.arp[at(k)].time - time) >= 0.001) ++k;
  if (k > barmarks.narp) {
    if (barmarks.narp == maxArpeggioEnds) base::internalError("Too many arpeggio ends in one bar");
    barmarks.arp[at(++barmarks.narp)] = ArpeggioEnd{time + 0.0005, iv, level, middle};
    return "";
  }
  ArpeggioEnd& e = barmarks.arp[at(k)];
  int b = 0, n = 0;
  if (e.staff == iv) {
    b = std::min(level, e.level) - middle + 3;
    n = std::abs(e.level - level) + 1;
  } else {
    b = e.level - nint(barmarks.staffDistance) - e.middle + 3;
    n = level - b - middle + 4;
  }
  e.time = -1.0;
  std::string text = n % 2 == 1 ? "\\raisearp" : "\\arpeggio";
  text += b >= 0 && b <= 9 ? std::to_string(b) : "{" + std::to_string(b) + "}";
  text += fmt::texInt((n + 1) / 2);
  return text;
}

// "\pcaesura" or "\pbreath" with the mark's level (0 when none given) and
// its horizontal shift in note heads ("0" when none given).
std::string putbc(int ivx, int ip) {
  int key = ivx + 16 * ip;
  int k = 1;
  while (k <= notes.ncaesura && getbits(notes.caesura[at(k)], caesura::key) != key) ++k;
  if (k > notes.ncaesura) {
    base::internalError("Error in putbc, Call Dr. Kep");
  }
  std::uint32_t w = notes.caesura[at(k)];
  std::string text = testbit(w, caesura::breath) ? "\\pbreath" : "\\pcaesura";
  int lf = getbits(w, caesura::level);
  int l = lf != 0 ? lf - 32 : 0;
  text += l >= 0 && l <= 9 ? std::to_string(l) : "{" + std::to_string(l) + "}";
  int xf = getbits(w, caesura::shift);
  if (xf == 0) return text + "0";
  double x = (xf - 128) * 0.1;
  int width = x < -9.95 ? 5 : (x < -0.05 || x > 9.95) ? 4 : 3;
  return text + "{" + fmt::fixedReal(x, width, 1) + "}";
}

// The dot macro of MusiXTeX redefined for the next note alone: the dot
// drawn x note heads right and y levels up of its usual place.
std::string dotText(double x, double y, int d) {
  return "\\makeatletter\\def\\C@Point#1#2{\\ZUBpt{" + fmt::fixedReal(x, fmt::widthF1(x), 1) + "}{" +
         fmt::fixedReal(y, fmt::widthF1(y), 1) + "}" + std::to_string(d) + "}\\makeatother";
}

// A shift in points rounded to a tenth, away from zero at the half.
static std::string shiftPoints(double s) {
  double r = std::floor(10.0 * std::fabs(s) + 0.5) / 10.0;
  if (s < 0 && r > 0) r = -r;
  int width = r < -9.95 ? 5 : (r < -0.95 || r > 9.95) ? 4 : 3;
  return fmt::fixedReal(r, width, 1);
}

// The shifts of a voice's list belong, in order, to the notes that start
// one ("S" or a group start), so the shift of note ip is the one of the
// last such note up to it.
std::string userShiftText(bool after, int ivx, int ip) {
  std::size_t v = at(ivx);
  int k = 0;
  for (int i = 1; i <= ip; ++i) {
    std::uint32_t rw = notes.restw[v][at(i)];
    if (testbit(rw, restw::userShiftS) || testbit(rw, restw::groupShiftStart)) ++k;
  }
  if (k < 1 || k > notes.nushift[v]) base::internalError("Problem finding user shift");
  double s = notes.ushift[v][at(k)];
  return "\\off{" + shiftPoints(after ? -s : s) + "pt}";
}

// The marks of chord note k: its moved dot (into the space below its line
// for "Ad", or the shift its symbol gives), its ornaments (the chord's lowest
// or highest note below or above it) and an arpeggio end.
void writeChordNoteMarks(int ivx, int ip, int k, bool dotMovedDown) {
  std::uint32_t word = notes.crdat[at(k)];
  int d = testbit(notes.slurw[at(ivx)][at(ip)], slurw::doubleDot) ? 1 : 0;
  if (dotMovedDown && !testbit(word, crdat::dotShift)) tex::addstr(dotText(0.0, -2.0, d));
  if (testbit(word, crdat::dotShift)) {
    std::uint32_t acc = notes.crdacc[at(k)];
    tex::addstr(dotText((getbits(acc, crdacc::dotX) - 64) * 0.1, (getbits(acc, crdacc::dotY) - 64) * 0.1, d));
  }
  const MarkedNote& m = barmarks.note;
  int level = getbits(word, crdat::level);
  if (notes.crdorn[at(k)] != 0) {
    OrnamentPlace p{ivx, ip, level, m.middle, m.side, m.duration, false,
                    level == notes.chordbot[at(ivx)][at(ip)], level == notes.chordtop[at(ivx)][at(ip)], true,
                    level, m.floor};
    tex::addstr(ornamentText(notes.crdorn[at(k)], p));
  }
  if (testbit(word, crdat::arpeggio)) {
    std::string text = arpeggioText(barasm.evtime[at(base::eventOf(ivx, ip))], barasm.staffOf[at(ivx)], level, m.middle);
    if (!text.empty()) tex::addstr(text);
  }
}

}  // namespace bar
