// Slur and tie marks "s", "t", "(", ")": their options, and the records
// the second pass keeps of them for the slur writer.
#include <cmath>

#include "blockstate.h"
#include "base/bit_fields.h"
#include "input/lexer.h"
#include "input/mark_symbols.h"
#include "input/note_store.h"
#include "input/numbers.h"
#include "input/symbol_cursor.h"
#include "inputline.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "slurtables.h"

SlurTables slurs;

void resetSlurTablesPass() {
  slurs.nslur = 0;
  slurs.slurtag.fill(0);
  slurs.slurpos.fill(0);
  slurs.slurshape.fill(0);
  slurs.npending = 0;
  slurs.ordinarySlurs = true;
}

namespace input {

using base::clearbit;
using base::getbits;
using base::putbit;
using base::setbit;
using base::setbits;
using base::testbit;

using slurtag::plainId;
using slurtag::tieId;

// What one slur symbol gave.
struct SlurMark {
  int id = plainId;
  bool dirGiven = false;
  bool up = false;
  bool optionT = false;
  bool dotted = false;
  int toggles = 0;        // slurpos bits 26-29 as a 4-bit value
  int height = 0;         // vertical adjustment, levels
  int shift = 0;          // horizontal shift, tenths
  bool shapeGiven = false;
  int shape = 0;          // midheight, or the code of a shape letter
  bool curveGiven = false;
  int curve1 = 0, curve2 = 0;
};

static bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

[[noreturn]] static void illegalInSlur(int column) { inputError(column, "Illegal character in slur symbol!"); }

// The signed numbers of a slur symbol, in this order: the height (an
// integer, at most 15 either way), the horizontal shift (at most 6.3
// note-head widths, kept in tenths rounded away from zero), the midheight
// (at most 31), which ":" and two digits 0-7 may follow, the curve.
static char readSlurNumber(SlurMark& m, int& numbers, char sign, const MarkContext& ctx) {
  if (numbers == 3 || !startsNumber(peekChar())) illegalInSlur(numbers == 3 ? in.iccount : in.iccount + 1);
  nextChar();
  int col = in.iccount;
  char c = ' ';
  double x = signOf(sign) * readBodyNumber(c);
  ++numbers;
  if (numbers == 1) {
    if (!(std::fabs(x) < 15.5)) inputError(col, "Magnitude of slur height adjustment cannot exceed 15!");
    m.height = checkedInt(x, -15, 15, col);
  } else if (numbers == 2) {
    if (!(std::fabs(x) <= 6.3))
      inputError(col, ctx.inXtuplet ? "Slur horiz shift must be in the range (-6.3,6.3)!"
                                    : "Slur horiz shift must be in range (-6.3,6.3)!");
    // Tenths of a note-head width, rounded away from zero.
    m.shift = signOf(sign) * checkedInt(std::floor(10.0 * std::fabs(x) + 0.5), 0, 63, col);
  } else {
    if (!(std::fabs(x) < 31.5)) inputError(col, "Slur midheight must be in the range (-31,31)!");
    int mid = checkedInt(x, -31, 31, col);
    m.shapeGiven = true;
    m.shape = mid;
    if (c == ':') {
      for (int* p : {&m.curve1, &m.curve2}) {
        c = nextChar();
        if (c < '0' || c > '7') inputError(in.iccount, "Slur curve parameter must be in range (0,7)!");
        *p = c - '0';
      }
      m.curveGiven = true;
      c = nextChar();
    }
  }
  return c;
}

// "p", "+" or "-", "s" or "t": the postscript adjustment toggles.
static void readToggle(SlurMark& m, int column) {
  if (slurs.ordinarySlurs) inputError(column, "Must use postscript slurs (\"Ap\") to use this option!");
  char sign = nextChar();
  if (sign != '+' && sign != '-') inputError(in.iccount, "Expected \"+\" or \"-\" here!");
  char what = nextChar();
  if (what != 's' && what != 't') inputError(in.iccount, "Expected \"s\" or \"t\" here!");
  m.toggles |= 1 << ((what == 't' ? 2 : 0) + (sign == '-' ? 1 : 0));
}

static void readSlurOptions(SlurMark& m, bool tie, int column0, const MarkContext& ctx) {
  bool postscript = !slurs.ordinarySlurs;
  int numbers = 0;
  char c = nextChar();
  while (c != ' ') {
    int col = in.iccount;
    bool second = col == column0 + 1;
    // An identifier: a digit or capital letter right after the symbol's
    // letter ("H" further on is a shape letter).
    if (isDigit(c) || (isCapital(c) && (second || c != 'H' || ctx.inXtuplet))) {
      if (!second)
        inputError(col, ctx.inXtuplet ? "Slur ID must be 2nd character in slur symbol!"
                                      : "Slur ID must be second character in slur symbol!");
      if (tie && !postscript) inputError(col, "Slur ID not allowed on non-postscript tie!");
      m.id = static_cast<unsigned char>(c);
      c = nextChar();
      continue;
    }
    switch (c) {
      case 'u':
        m.dirGiven = true;
        m.up = true;
        break;
      case 'd':
      case 'l':
        m.dirGiven = true;
        m.up = false;
        break;
      case 't':
        if (tie) inputError(col, "Cannot use \"t\" as an option on a tie!");
        m.optionT = true;
        break;
      case 'b': m.dotted = true; break;
      case 'f':
      case 'h':
      case 'H':
        m.shapeGiven = true;
        m.shape = c == 'f' ? 4 : c == 'h' ? 5 : 6;
        break;
      case 'p':
        if (ctx.inXtuplet) illegalInSlur(col);
        readToggle(m, col);
        break;
      case '+':
      case '-':
        if (tie && !postscript) inputError(col, "\"+|-\" for slur height only allowed in \"s\"-slurs!");
        c = readSlurNumber(m, numbers, c, ctx);
        continue;
      default: illegalInSlur(col);
    }
    c = nextChar();
  }
}

// The level a slur record attaches to: the chord note's when one was read
// last, 0 on a rest, else the note's.
static int markLevel(int ip) {
  if (testbit(noteWord(notes.restw, ip), restw::rest)) return 0;
  return notes.nolev[markVoice()][static_cast<std::size_t>(ip)];
}

// One record per mark.  "(" opens and ")" closes; "s" and "t" close the
// slur of the same staff, voice and identifier when the latest earlier
// record of that slur opens one, and open a new one otherwise.  A "("
// record gets its level when its note is read.
static void storeSlurRecord(const SlurMark& m, char kind, int ip, bool tie, int column) {
  int k = newSlurRecord(column);
  std::size_t r = static_cast<std::size_t>(k);
  std::uint32_t& tag = slurs.slurtag[r];
  std::uint32_t& pos = slurs.slurpos[r];
  std::uint32_t& shape = slurs.slurshape[r];
  tag = pos = shape = 0;
  setbits(tag, slurtag::note, ip);
  setbits(tag, slurtag::voiceInStaff, staffVoice() - 1);
  setbits(tag, slurtag::staff, blk.iv);
  setbits(tag, slurtag::id, m.id);
  bool opens = kind == '(';
  if (kind == 's' || kind == 't') {
    opens = true;
    for (int j = k - 1; j >= 1; --j) {
      std::uint32_t other = slurs.slurtag[static_cast<std::size_t>(j)];
      if (!slurtag::sameSlur(tag, other)) continue;
      opens = !testbit(other, slurtag::opens);
      break;
    }
  }
  if (opens) setbit(tag, slurtag::opens);
  if (m.dirGiven) setbit(tag, slurtag::dirGiven);
  if (m.up) setbit(tag, slurtag::up);

  // A tie with an identifier (postscript slurs) stays a tie by its "t" bit.
  if (m.optionT || (tie && m.id != tieId)) setbit(pos, slurpos::optionT);
  if (m.dotted) setbit(pos, slurpos::dotted);
  setbits(pos, slurpos::height, m.height + 32);
  setbits(pos, slurpos::shift, m.shift + 64);
  setbits(pos, slurpos::toggles, m.toggles);
  if (kind == '(') {
    setbit(tag, slurtag::waitsForLevel);
    ++slurs.npending;
  } else if (notes.lastChordNote > 0) {
    std::uint32_t crdat = notes.crdat[static_cast<std::size_t>(notes.lastChordNote)];
    setbit(pos, slurpos::chordNote);
    putbit(pos, slurpos::chordHeadLeft, testbit(crdat, crdat::headLeft));
    putbit(pos, slurpos::chordHeadRight, testbit(crdat, crdat::headRight));
    setbits(pos, slurpos::level, getbits(crdat, crdat::level));
  } else {
    setbits(pos, slurpos::level, markLevel(ip));
  }

  if (m.shapeGiven) {
    setbit(shape, slurshape::shapeGiven);
    setbits(shape, slurshape::midheight, m.shape + 32);
  }
  if (m.curveGiven) {
    setbit(shape, slurshape::curveGiven);
    setbits(shape, slurshape::curve1, m.curve1);
    setbits(shape, slurshape::curve2, m.curve2);
  }
}

// "(" starts a slur at the next note, ")" ends one at the last note or
// chord note read, "s" and "t" (a tie) start or end one there.  The note
// gets slurw::slurMark, a tie slurw::tie as well.
void readSlur(const MarkContext& ctx) {
  char kind = in.charq;
  int column = in.iccount;
  bool tie = kind == 't';
  int ip = kind == '(' ? nextNote() : lastNote();
  if (ip == 0) inputError(column, "Slur or tie must follow a note in the same voice!");
  SlurMark m;
  if (tie) m.id = tieId;
  readSlurOptions(m, tie, column, ctx);
  setbit(noteWord(notes.slurw, ip), slurw::slurMark);
  if (tie) setbit(noteWord(notes.slurw, ip), slurw::tie);
  if (run.pass == 2) storeSlurRecord(m, kind, ip, tie, column);
}

void completeSlurStarts(int ip) {
  if (slurs.npending == 0) return;
  for (int k = 1; k <= slurs.nslur; ++k) {
    std::uint32_t& tag = slurs.slurtag[static_cast<std::size_t>(k)];
    if (!testbit(tag, slurtag::waitsForLevel) || getbits(tag, slurtag::note) != ip || getbits(tag, slurtag::staff) != blk.iv ||
        getbits(tag, slurtag::voiceInStaff) != staffVoice() - 1)
      continue;
    setbits(slurs.slurpos[static_cast<std::size_t>(k)], slurpos::level, markLevel(ip));
    clearbit(tag, slurtag::waitsForLevel);
    setbit(noteWord(notes.slurw, ip), slurw::slurMark);  // the note of a "(" carried from the block before
    --slurs.npending;
  }
}

// A "(" that ends its voice's music in a block starts the slur at the
// voice's first note of the next block.
void carrySlurStarts() {
  if (slurs.npending == 0) return;
  for (int k = 1; k <= slurs.nslur; ++k)
    if (testbit(slurs.slurtag[static_cast<std::size_t>(k)], slurtag::waitsForLevel))
      setbits(slurs.slurtag[static_cast<std::size_t>(k)], slurtag::note, 1);
}

}  // namespace input
