// User-defined horizontal shifts "X": single shifts, shifts of one note
// ("S") and group shifts (":"), kept in the voice's shift lists.
#include "base/units.h"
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
#include "setup.h"

namespace input {

using base::setbit;
using base::testbit;

struct ShiftSymbol {
  bool p = false, b = false, s = false, colon = false;
  bool number = false;
  bool points = false;  // "p" after the number: points, not note-head widths
  double amount = 0.0;
};

// "P", "B", "S" and ":", each at most once, never "P" with "B" or "S" with
// ":"; one number, optionally signed, optionally followed by "p"; then the
// blank.  There must be a number or a colon.
static ShiftSymbol readShiftSymbol() {
  ShiftSymbol x;
  char c = nextChar();
  while (c != ' ') {
    int col = in.iccount;
    if (c == 'P' || c == 'B' || c == 'S' || c == ':') {
      bool& flag = c == 'P' ? x.p : c == 'B' ? x.b : c == 'S' ? x.s : x.colon;
      if (flag) inputError(col, "Only one allowed per symbol!");
      flag = true;
      if ((x.p && x.b) || (x.s && x.colon)) inputError(col, "Cannot have both \"P\" and \"B\" or \"S\" and \":\"!");
      c = nextChar();
      continue;
    }
    if (!x.number && (c == '+' || c == '-' || startsNumber(c))) {
      int sign = 1;
      if (c == '+' || c == '-') {
        sign = signOf(c);
        if (!startsNumber(peekChar())) inputError(col + 1, "Expected a number here!");
        nextChar();
      }
      x.amount = sign * readBodyNumber(c);
      checkedReal(x.amount, -maxShift, maxShift, numberColumn());
      x.number = true;
      if (c == 'p') {
        x.points = true;
        c = nextChar();
      }
      continue;
    }
    inputError(col, "Not allowed in \"X\" symbol!");
  }
  if (!x.number && !x.colon) inputError(in.iccount, "Must have either a number or a colon in \"X\" symbol!");
  return x;
}

static int addUserShift(double points, int column) {
  int k = newUserShift(blk.ivx, column);
  notes.ushift[markVoice()][static_cast<std::size_t>(k)] = points;
  return k;
}

// ":" and a number starts a group shift at the next note (restw::groupShiftStart),
// ":" alone ends it at the last note (restw::groupShiftEnd); "S" and a number
// shifts the next note alone (restw::userShiftS); both keep the amount in the voice's shift
// list.  Otherwise the shift is a single one: its amount and time go to
// the single-shift list, and the next note (ornw::shiftBefore), or the last one
// when "/" or "|" comes first (restw::shiftAfter), is marked.  Amounts are kept
// in points (base::noteHeadWidth gives a head width).  The second pass
// passes over a symbol with "P"; "B" changes nothing here.
void readShift() {
  int column = in.iccount;
  ShiftSymbol x = readShiftSymbol();
  if (x.p && run.pass == 2) return;
  bool store = !x.p;
  double points = x.points ? x.amount : x.amount * base::noteHeadWidth(setup.musicsize);
  if (x.colon) {
    if (x.number) {
      if (blk.groupShiftOn) inputError(column, "Started a group shift without stopping prior one!");
      blk.groupShiftOn = true;
      if (!store) return;
      setbit(noteWord(notes.restw, nextNote()), restw::groupShiftStart);
      addUserShift(points, column);
    } else {
      if (!blk.groupShiftOn) inputError(column, "Ended a group shift without starting one!");
      blk.groupShiftOn = false;
      if (store) setbit(noteWord(notes.restw, lastNote()), restw::groupShiftEnd);
    }
  } else if (!store) {
    return;
  } else if (x.s) {
    setbit(noteWord(notes.restw, nextNote()), restw::userShiftS);
    addUserShift(points, column);
  } else {
    int k = newSingleShift(blk.ivx, column);
    std::size_t v = markVoice();
    notes.singleShift[v][static_cast<std::size_t>(k)] = points;
    notes.singleTime[v][static_cast<std::size_t>(k)] = notes.vtime[v];
    blk.shiftAfterPending = true;
  }
}

// While a group shift is on, a note whose value differs from the note
// before it ends the group there and starts it again here, with the same
// amount (second pass).
void continueGroupShift(int ip) {
  if (run.pass != 2 || !blk.groupShiftOn || ip < 2) return;
  std::uint32_t& restw = noteWord(notes.restw, ip);
  if (testbit(restw, restw::groupShiftStart)) return;
  std::size_t v = markVoice();
  if (notes.notedur[v][static_cast<std::size_t>(ip)] == notes.notedur[v][static_cast<std::size_t>(ip - 1)]) return;
  setbit(noteWord(notes.restw, ip - 1), restw::groupShiftEnd);
  setbit(restw, restw::groupShiftStart);
  int n = notes.nushift[v];
  addUserShift(n > 0 ? notes.ushift[v][static_cast<std::size_t>(n)] : 0.0, in.iccount);
}

}  // namespace input
