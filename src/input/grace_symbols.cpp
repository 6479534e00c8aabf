// Grace groups "G": the group's options and its grace notes, kept in the
// grace tables of the note store.
#include "blockstate.h"
#include "base/bit_fields.h"
#include "input/lexer.h"
#include "input/mark_symbols.h"
#include "input/note_store.h"
#include "input/symbol_cursor.h"
#include "input/voice_timing.h"
#include "inputline.h"
#include "notestore.h"
#include "notewords.h"

namespace input {

using base::setbit;
using base::setbits;

// One grace note, with iccount on its letter: "+" or "-" (an octave up or
// down from the reference) or an octave digit 1-7, at most one of these,
// and accidentals "f", "s", "n" (a second one doubles it).  Its level is
// taken like a note's, relative to the level read last, which it becomes.
static void readGraceNote(int k) {
  char letter = in.charq;
  int octave = -1;
  int moves = 0;
  bool placed = false;
  int acc = 0;
  for (char c = nextChar(); c != ' '; c = nextChar()) {
    if (c == '+' || c == '-' || (c >= '1' && c <= '7')) {
      if (placed) inputError(in.iccount, "Only one of \"+-1234567\" allowed here in grace!");
      placed = true;
      if (c == '+' || c == '-')
        moves = signOf(c);
      else
        octave = c - '0';
    } else if (c == 'f' || c == 's' || c == 'n') {
      if (acc == 0)
        acc = c == 'f' ? 1 : c == 's' ? 2 : 3;
      else if (acc <= 3)
        acc += 4;
    } else {
      inputError(in.iccount, "Illegal character after note name in grace!");
    }
  }
  int level = octave >= 0 ? letterLevel(letter, octave) : relativeLevel(letter, notes.lastlev + 7 * moves);
  notes.lastlev = level;
  notes.grlev[static_cast<std::size_t>(k)] = level;
  notes.gracc[static_cast<std::size_t>(k)] = acc;
}

// "G", its options, and the grace notes, the first one right after the
// options: digits the number of grace notes (1 when none), "A" or "W" the
// group follows the last note (two forms) instead of preceding the next,
// "u"/"l" stems up (the default) or down, "s" slurred to its note, "x",
// "m" and a digit 0-4 the beam multiplicity (1 when none).  The note it
// belongs to gets slurw::grace; with "A" or "W" that note gets beamw::graceAfter
// or 31, and ornw::graceSlurred when the group is slurred to it.
void readGraceGroup() {
  int column = in.iccount;
  int count = 0;
  char form = ' ';
  bool up = true, slur = false, flagX = false;
  int mult = 1;
  char c = nextChar();
  while (!isNoteLetter(c)) {
    if (isDigit(c)) {
      if (count < 1000) count = 10 * count + (c - '0');
    } else if (c == 'A' || c == 'W') {
      form = c;
    } else if (c == 'u' || c == 'l') {
      up = c == 'u';
    } else if (c == 's') {
      slur = true;
    } else if (c == 'x') {
      flagX = true;
    } else if (c == 'm') {
      char m = nextChar();
      if (m < '0' || m > '4') inputError(in.iccount, "A digit less than 5 must follow \"m\" in a grace note!");
      mult = m - '0';
    } else {
      inputError(in.iccount, "In grace, expected \"a\"-\"g\"!");
    }
    c = nextChar();
  }
  if (count == 0) count = 1;

  int ip = form == ' ' ? nextNote() : lastNote();
  int g = newGraceGroup(column);
  int first = newGraceNotes(count, column);
  std::size_t gi = static_cast<std::size_t>(g);
  notes.grv[gi] = blk.ivx;
  notes.grp[gi] = ip;
  notes.grafter[gi] = form != ' ';
  notes.grn[gi] = count;
  notes.grfirst[gi] = first;
  notes.grmult[gi] = mult;
  notes.grup[gi] = up;
  notes.grslur[gi] = slur;
  notes.grx[gi] = flagX;
  setbit(noteWord(notes.slurw, ip), slurw::grace);
  if (form != ' ') {
    std::uint32_t& beam = noteWord(notes.beamw, ip);
    base::putbit(beam, beamw::graceAfter, form == 'A');
    base::putbit(beam, beamw::graceAfterW, form == 'W');
    if (slur) setbit(noteWord(notes.ornw, ip), ornw::graceSlurred);
  }

  in.charq = c;
  readGraceNote(first);
  for (int k = first + 1; k < first + count; ++k) {
    takeNonBlank(in.charq);
    if (in.endOfInput) inputEndedInBlock();
    if (!isNoteLetter(in.charq)) inputError(in.iccount, "In grace, expected \"a\"-\"g\"!");
    readGraceNote(k);
  }
}

}  // namespace input
