#include "tex/breaks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "runstate.h"
#include "tex/preamble.h"
#include "tex/tex_output.h"

namespace tex {

// A staff distance above this many interlines takes the large form.
constexpr double largeStaffDistance = 20.0;

void writeBarCount(int shownNumber) { writeLine("% Bar count " + fmt::plainInt(shownNumber)); }

void addEndSymbol(char symbol, BarLineMarks& marks) {
  switch (symbol) {
    case 'D': marks.heavyDouble = true; break;
    case 'r': marks.rightRepeat = true; break;
    case 'd': marks.doubleBar = true; break;
    case 'b':
    case 'E': break;
    default:
      base::consoleRaw("");
      base::consoleOut(std::string("Illegal symbol with \"R\" at end of input block:") + symbol);
      base::errstop();
  }
}

// The kind of the next bar rule, first matching row:
//   D alone "\setdoubleBAR" 0.83; z alone "\setzalaligne" 0; d without a
//   repeat, or l alone at a system start, "\setdoublebar" 0.47; r (with l
//   only at a system start) "\setrightrepeat" 1.32; l "\setleftrepeat"
//   1.32; l and r "\setleftrightrepeat" 2 (widths in head widths).
// A left repeat at a system start is written after the break instead, so
// the old system ends with a double bar.  Every kind written replaces the
// plain rule's 0.4 points.
double writeBarLine(const BarLineMarks& m, bool systemStart, bool movementPending, double headwidth, char& endSymbol) {
  bool anyRepeat = m.leftRepeat || m.rightRepeat;
  const char* macro = nullptr;
  double factor = 0;
  if (m.heavyDouble && !anyRepeat && !m.doubleBar) {
    macro = "\\setdoubleBAR";
    factor = 0.83;
  } else if (m.lineEnd && !anyRepeat && !m.doubleBar) {
    if (movementPending) {
      endSymbol = 'z';
      return 0;
    }
    macro = "\\setzalaligne";
  } else if ((m.doubleBar && !anyRepeat) || (m.leftRepeat && !m.rightRepeat && systemStart)) {
    macro = "\\setdoublebar";
    factor = 0.47;
  } else if (m.rightRepeat && (!m.leftRepeat || systemStart)) {
    macro = "\\setrightrepeat";
    factor = 1.32;
  } else if (m.leftRepeat && !m.rightRepeat) {
    macro = "\\setleftrepeat";
    factor = 1.32;
  } else if (m.leftRepeat && m.rightRepeat) {
    macro = "\\setleftrightrepeat";
    factor = 2;
  }
  if (!macro) return 0;
  writeLine(macro);
  return factor * headwidth - 0.4;
}

void writeVoltaEnd(bool closed) { writeLine(closed ? "\\endvoltabox" : "\\endvolta"); }

void writeVoltaStart(const std::string& text) {
  writeLine("\\Setvolta{" + text.substr(0, text.find(' ')) + "}%");
}

// The multibar rest's next-bar text takes three arguments; the redefinition
// replaces the third once with the room a clef change at the bar needs.
void writeAfterMultibarRest(int musicsize) {
  writeLine("\\let\\mbrt\\mbrest\\def\\mbrest#1#2#3{%");
  writeLine("\\mbrt{#1}{#2}{" + fmt::fixedReal(0.55 * musicsize, 4, 1) + "}\\global\\let\\mbrest\\mbrt}%");
}

void writeSystemStartLeftRepeat() { writeLine("\\advance\\barno-1\\leftrepeat"); }

void writeEqMark(bool firstOfPage, bool beforeLastOfPage) {
  if (firstOfPage) writeLine("\\starteq%");
  else if (beforeLastOfPage) writeLine("\\endeq%");
}

void writeUserShiftSpace(double s) { writeLine("\\hardspace{" + fmt::fixedReal(s, 5, 1) + "pt}%"); }

int barNumberBase(int key, char topClef) { return key == 3 && topClef == 't' ? 4 : 3; }

// Digits of the shown number: integer part of log10(n + 0.01), plus 1.
bool needsTopSlurLookup(int shownNumber, int topSlurLevel, int keyAccidentals) {
  int digits = static_cast<int>(std::floor(std::log10(shownNumber + 0.01))) + 1;
  return topSlurLevel >= 1 && digits >= keyAccidentals;
}

int writeBarNumberRaise(int topSlurLevel, int topMiddle, int rbase) {
  int raise = topSlurLevel - (topMiddle + rbase) - 1;
  if (raise < 1) return 0;
  writeLine("\\def\\raisebarno{" + fmt::plainInt(raise + rbase) + ".5\\internote}%");
  return raise;
}

void writeRaiseReset(int rbase) { writeLine("\\def\\raisebarno{" + fmt::plainInt(rbase) + ".5\\internote}%"); }

// The codes follow "Ddrbz"; a double-bar mark on the first note is "d" and
// a right-repeat mark "r", so that the movement ends with the bar rule the
// score asks for.
int movementEndCode(bool doubleBarMark, bool rightRepeatMark, char& endSymbol) {
  int code = 0;
  if (doubleBarMark) {
    code = 2;
  } else if (rightRepeatMark) {
    code = 3;
  } else {
    char s = endSymbol == 'E' ? 'D' : endSymbol;
    std::size_t at = std::string_view("Ddrbz").find(s);
    if (at == std::string_view::npos) {
      base::consoleOut("Illegal end symbol before \"/\"");
      base::errstop();
    }
    code = static_cast<int>(at) + 1;
  }
  endSymbol = 'E';
  return code;
}

// The key of a movement: one digit for 1 to 9 sharps, two columns for no
// key and for flats (" 0", "-3").
void writeMovementBreak(const MovementRequest& m, int endCode, int meterNum, int meterDen, bool keyChange, int key,
                        double linewidth) {
  if (m.continueBars) writeLine("\\advance\\barno1\\startbarno\\barno%");
  std::string code = fmt::plainInt(endCode);
  if (m.number < 10) writeLine("\\newmovement" + fmt::plainInt(m.number) + code + "%");
  else writeLine("\\newmovement{" + fmt::fixedInt(m.number, 2) + "}" + code + "%");
  writemeter(meterNum, meterDen);
  if (keyChange)
    writeLine("\\generalsignature{" + (key >= 1 && key <= 9 ? fmt::plainInt(key) : fmt::fixedInt(key, 2)) + "}%");
  if (m.indent >= -0.1)
    writeLine("\\parindent " + fmt::plainInt(static_cast<long>(linewidth * m.indent + 0.1)) + "pt");
}

// "-" for flats, then the number of sharps or flats as one digit.
static std::string keyArg(int key) { return (key < 0 ? "-" : "") + fmt::plainInt(std::abs(key)); }

static void writeKeyLine(int key) {
  writeLine("\\xbar\\addspace{-\\afterruleskip}\\generalsignature{" + keyArg(key) + "}%");
}

std::string pageEndLength(double sysgap) {
  double length = 0.25 * sysgap / 0.5;
  return fmt::fixedReal(length, length < 9.95 ? 3 : 4, 1);
}

// A system within a page ends with "\alaligne" unless the key or a printed
// meter changes: then the old system ends without a rule after a bar that
// shows the change, and the new one shows it again after its clefs.  A
// movement break has already written the meter and key of its system.
bool writeSystemBreak(const SystemChange& c, const PageChange& p) {
  bool key = c.keyChange && !c.movementPending;
  bool meter = c.meterChange && !c.movementPending;
  bool printed = c.meterDen != 0;
  if (!c.newPage) {
    if (key) {
      writeKeyLine(c.key);
      writeLine("\\advance\\barno-1%");
      if (meter) {
        writemeter(c.meterNum, c.meterDen);
        writeLine("\\xchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\ZUBbarnotrue\\contpiece%");
        writeLine("\\addspace{-\\afterruleskip}%");
        writemeter(c.meterNum, c.meterDen);
        writeLine("\\zchangecontext");
      } else {
        writeLine("\\xchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\ZUBbarnotrue\\contpiece%");
      }
    } else if (meter) {
      writemeter(c.meterNum, c.meterDen);
      if (printed) {
        writeLine("\\let\\bnat\\barnoadd\\def\\barnoadd{\\empty}%");
        writeLine("\\xchangecontext\\addspace{-\\afterruleskip}\\zalaligne\\let\\barnoadd\\bnat");
        writemeter(c.meterNum, c.meterDen);
        writeLine("\\addspace{-\\afterruleskip}\\zchangecontext");
      } else {
        writeLine("\\alaligne");
      }
    } else {
      writeLine("\\alaligne");
    }
    return p.largeInForce;
  }

  if (meter) writemeter(c.meterNum, c.meterDen);
  if (key) {
    writeKeyLine(c.key);
    writeLine("\\zchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\ZUBbarnotrue%");
  } else if (meter) {
    writeLine("\\xchangecontext\\addspace{-\\afterruleskip}\\let\\bnat\\barnoadd%");
    writeLine("\\def\\barnoadd{\\let\\barnoadd\\bnat}\\zstoppiece%");
  } else {
    writeLine("\\stoppiece%");
  }
  if (p.largeInForce) writeLine("\\vfill\\eject%");
  else writeLine("\\vskip" + pageEndLength(p.endingSysgap) + "\\Interligne\\eject%");
  bool large = p.newStaffdist > largeStaffDistance && p.largeAllowed;
  std::string distance = large ? "10" : fmt::fixedReal(p.newStaffdist, p.newStaffdist < 9.95 ? 3 : 4, 1);
  writeLine("\\interstaff{" + distance + "}\\contpiece");
  if (meter) {
    writemeter(c.meterNum, c.meterDen);
    if (printed) writeLine("\\newtimes2%");
  }
  return large;
}

void writeBarChange(bool keyChange, int key, bool meterChange, int meterNum, int meterDen) {
  if (!keyChange) {
    if (!meterChange) return;
    writemeter(meterNum, meterDen);
    writeLine(meterDen != 0 ? "\\newtimes0%" : "\\xbar");
  } else if (meterChange) {
    writemeter(meterNum, meterDen);
    writeLine("\\generalsignature{" + keyArg(key) + "}\\xchangecontext%");
  } else {
    writeKeyLine(key);
    writeLine("\\zchangecontext\\addspace{-.5\\afterruleskip}%");
  }
}

// Key width k: the larger accidental count of the two keys, or sharps plus
// flats when one key has sharps and the other flats.  A printed meter takes
// 0.55 x musicsize, each accidental 0.24 x musicsize.  Only the change forms
// that show the change before the rest's bar count: a key change inside a
// system, a printed meter at a system start without a key change, at a page
// start or inside a system; and the first bar of the piece, which shows the
// meter.
double multibarRestOffset(BreakKind where, bool firstBar, bool keyChange, bool meterChange, bool meterPrinted,
                          int oldKey, int newKey, int musicsize) {
  bool mixed = oldKey != 0 && newKey != 0 && (oldKey > 0) != (newKey > 0);
  int k = mixed ? std::abs(oldKey) + std::abs(newKey) : std::max(std::abs(oldKey), std::abs(newKey));
  bool inside = where == BreakKind::InsideSystem;
  if (inside && keyChange && meterChange) return (k * 0.24 + 0.55) * musicsize;
  if (inside && keyChange) return k * 0.24 * musicsize;
  if (firstBar) return 0.55 * musicsize;
  bool meterShown = meterChange && meterPrinted && (where != BreakKind::SystemStart || !keyChange);
  return meterShown ? 0.55 * musicsize : 0;
}

// The final bar by the end symbol: "r" right repeat, "d" double bar, "b"
// plain bar, "z" none; without a symbol the heavy double bar of
// "\Endpiece".  An unknown letter is reported and ends like no symbol.
void writeEndOfPiece(bool voltaOpen, char endSymbol, double sysgap, bool largeInForce) {
  if (!run.texon) return;
  if (voltaOpen) writeLine("\\endvoltabox");
  switch (endSymbol) {
    case 'r': writeLine("\\setrightrepeat\\endpiece"); break;
    case 'd': writeLine("\\setdoublebar\\endpiece"); break;
    case 'b': writeLine("\\endpiece"); break;
    case 'z': writeLine("\\setzalaligne\\Endpiece"); break;
    case 'E': writeLine("\\Endpiece"); break;
    default:
      base::msgout("");
      base::msgout(std::string("R? , ? not \"d\",\"r\",or\"b\",\"z\"; rptfq2:") + endSymbol);
      writeLine("\\Endpiece");
  }
  if (largeInForce) writeLine("\\vfill\\eject\\endmuflex");
  else writeLine("\\vskip" + pageEndLength(sysgap) + "\\Interligne\\eject\\endmuflex");
  writeLine("\\bye");
}

}  // namespace tex
