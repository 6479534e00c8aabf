// Ornaments "o" + letter and the arpeggio mark "?": marks of the last note
// or chord note read.
#include <cmath>
#include <string_view>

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

namespace input {

using base::getbits;
using base::setbit;
using base::setbits;
using base::testbit;

// The word the ornament goes into: the chord note's crdorn when a chord
// note was read last, else the note's ornw.
static std::uint32_t& ornamentWord(int ip) {
  if (notes.lastChordNote > 0) return notes.crdorn[static_cast<std::size_t>(notes.lastChordNote)];
  return noteWord(notes.ornw, ip);
}

// A user shift of the ornament of kind (its ornw bit) on note ip, or on
// the chord note read last when chordNote is set.
static void addOrnamentShift(int ip, int kind, bool chordNote, int shift, int column) {
  int k = newOrnamentShift(column);
  std::uint32_t& w = notes.ornshift[static_cast<std::size_t>(k)];
  w = 0;
  setbits(w, ornshift::note, ip);
  setbits(w, ornshift::voice, blk.ivx);
  setbits(w, ornshift::kind, kind);
  if (chordNote) setbits(w, ornshift::chordLevel, getbits(notes.crdat[static_cast<std::size_t>(notes.lastChordNote)], crdat::level));
  setbits(w, ornshift::shift, shift + 32);
  setbit(noteWord(notes.ornw, ip), ornw::ornamentShifted);
}

// A final ":" repeats the ornament on every following note of the voice.
static void repeatOrnaments(std::uint32_t bits, int column) {
  if (blk.ornamentsRepeated) inputError(column, "Turned on repeated ornaments but already on!");
  blk.ornamentsRepeated = true;
  blk.repeatedOrnaments = bits;
  setbit(blk.repeatedOrnaments, ornw::marked);
}

// "og": the segno, once per block, in voice 1; "-" and digits lower it
// by that many levels from its place above the staff.
static void readSegno(int ip) {
  if (blk.segnoSeen) inputError(in.iccount, "Sorry, only one \"segno\" per input block!");
  if (blk.ivx != 1) inputError(in.iccount, "segno can only be in voice 1!");
  blk.segnoSeen = true;
  setbit(noteWord(notes.ornw, ip), ornw::segno);
  char c = nextChar();
  if (c == '-') {
    int shift = 0;
    int col = in.iccount;
    for (c = nextChar(); isDigit(c); c = nextChar()) shift = shift < 1000 ? 10 * shift + (c - '0') : shift;
    // The height is written with at most three characters: no lower than -99.
    if (c == ' ' && in.iccount > col + 1)
      notes.segnoHeight = segnoDefaultHeight - checkedInt(shift, 0, segnoDefaultHeight + 99, col + 1);
  }
  if (c != ' ') inputError(in.iccount, "Illegal character in segno ornament symbol!");
}

// "oT": a trill.  "Tt" is the other form; a number after the letters is
// the length of its wavy line.  Any other characters up to the blank or
// ":" are passed over; ":" repeats the trill.
static void readTrill(int ip, int column) {
  std::uint32_t& w = ornamentWord(ip);
  char c = nextChar();
  base::BitFlag bit = ornw::trill;
  if (c == 't') {
    bit = ornw::trillVariant;
    c = nextChar();
  }
  double length = 0.0;
  if (startsNumber(c)) {
    length = readBodyNumber(c);
    checkedReal(length, 0.0, maxFactor, numberColumn());
  }
  while (c != ' ' && c != ':') c = nextChar();
  setbit(w, bit);
  int k = newTrill(column);
  notes.trillIvx[static_cast<std::size_t>(k)] = blk.ivx;
  notes.trillIp[static_cast<std::size_t>(k)] = ip;
  notes.trillLength[static_cast<std::size_t>(k)] = length;
  if (c == ':') {
    if (peekChar() != ' ') inputError(in.iccount + 1, "Expected blank after \":\"!");
    std::uint32_t bits = 0;
    setbit(bits, bit);
    repeatOrnaments(bits, in.iccount);
    nextChar();
  }
}

// A signed integer after an ornament, with iccount on the sign; leaves
// the character after it in c.  It is kept + 32 in six bits: -32 to 31.
static int readOrnamentInt(char& c) {
  int sign = signOf(c);
  if (!isDigit(peekChar())) inputError(in.iccount + 1, "There should be an integer here!");
  nextChar();
  double v = sign * readBodyNumber(c);
  return checkedInt(v, -32, 31, numberColumn());
}

// "ob" breath mark, "oc" caesura: an optional level and then an optional
// horizontal shift, kept in the caesura list under the note (0 for a
// number not given); ":" instead repeats the mark.
static void readCaesura(int ip, bool breath, int column) {
  int levelField = 0;
  int shiftField = 0;
  char c = nextChar();
  if (c == ':') {
    if (peekChar() != ' ') inputError(in.iccount + 1, "\":\" must be followed by blank in \"o: \"!");
    std::uint32_t bits = 0;
    setbit(bits, ornw::caesura);
    repeatOrnaments(bits, in.iccount);
    nextChar();
  } else if (c == '+' || c == '-') {
    levelField = readOrnamentInt(c) + 32;
    if (c == '+' || c == '-') {
      int sign = signOf(c);
      if (!startsNumber(peekChar())) inputError(in.iccount + 1, "There should be a number here!");
      nextChar();
      // In tenths of a note-head width, + 128 in eight bits.
      double x = sign * readBodyNumber(c);
      checkedReal(x, -12.8, 12.7, numberColumn());
      shiftField = checkedInt(x * 10.0, -128, 127, numberColumn()) + 128;
    }
    if (c == ':') inputError(in.iccount, "Cannot shift AND repeat an ornament!");
    if (c != ' ') inputError(in.iccount, "Illegal character in ornament symbol!");
  } else if (c != ' ') {
    inputError(in.iccount, "Illegal character in ornament symbol!");
  }
  int k = newCaesura(column);
  std::uint32_t& w = notes.caesura[static_cast<std::size_t>(k)];
  w = 0;
  setbits(w, caesura::key, blk.ivx + 16 * ip);
  setbits(w, caesura::level, levelField);
  setbits(w, caesura::shift, shiftField);
  if (breath) setbit(w, caesura::breath);
  setbit(noteWord(notes.ornw, ip), ornw::caesura);
}

// After the letter and its own characters: a blank; ":" to repeat; or a
// signed integer, the ornament's user shift.
static void readOrnamentTail(int ip, std::uint32_t bits, int kind, char c) {
  if (c == ':') {
    if (peekChar() != ' ') inputError(in.iccount + 1, "\":\" must be followed by blank in \"o: \"!");
    repeatOrnaments(bits, in.iccount);
    nextChar();
    return;
  }
  if (c == '+' || c == '-') {
    int col = in.iccount;
    int shift = readOrnamentInt(c);
    if (c == ':') inputError(in.iccount, "Cannot shift AND repeat an ornament!");
    if (c != ' ') inputError(in.iccount, "Illegal character in ornament symbol!");
    addOrnamentShift(ip, kind, notes.lastChordNote > 0, shift, col);
    return;
  }
  if (c != ' ') inputError(in.iccount, "Illegal character in ornament symbol!");
}

// "o" and a letter, after the note it decorates.  Every letter sets its
// ornw kind (crdorn after a chord note) and ornw::marked of the note; "f" may be
// followed by "d" (fermata below), "e" by "s", "f", "n" and "?" (editorial
// accidentals); "o:" alone ends repeated ornaments.  Fermata and segno
// cannot stand in an xtuplet.
void readOrnament(const MarkContext& ctx) {
  int ip = lastNote();
  if (ip == 0) inputError(in.iccount, "\"o\" must be in same input block, after affected note!");
  char letter = nextChar();
  int col = in.iccount;
  if (letter == ':') {
    if (peekChar() != ' ') inputError(in.iccount + 1, "Expected blank after \"o:\"!");
    if (!blk.ornamentsRepeated) inputError(col, "Turned off repeated ornaments before they were on!");
    blk.ornamentsRepeated = false;
    blk.repeatedOrnaments = 0;
    nextChar();
    return;
  }
  if (ctx.inXtuplet && (letter == 'f' || letter == 'g')) inputError(col, "Fermata or segno not allowed in xtuplet!");
  setbit(noteWord(notes.ornw, ip), ornw::marked);
  if (letter == 'g') return readSegno(ip);
  if (letter == 'T') return readTrill(ip, col);
  if (letter == 'b' || letter == 'c') return readCaesura(ip, letter == 'b', col);

  int bit = -1;
  std::uint32_t bits = 0;
  char c = nextChar();
  if (letter == 'e') {
    if (c == 's' || c == 'f' || c == 'n') {
      bit = (c == 's' ? ornw::editorialSharp : c == 'f' ? ornw::editorialFlat : ornw::editorialNatural).pos;
      setbit(bits, ornw::kind(bit));
      c = nextChar();
      if (c == '?') {
        setbit(bits, ornw::editorialCautionary);
        c = nextChar();
      }
    } else if (c == '?') {
      bit = ornw::editorialCautionary.pos;
      setbit(bits, ornw::editorialCautionary);
      c = nextChar();
    } else {
      inputError(in.iccount, "Illegal character after \"e\" in edit. accid. symbol!");
    }
  } else {
    bit = ornw::ornamentKind(letter);
    if (bit < 0) inputError(col, "Illegal ornament!");
    if (letter == 'f') {
      if (c != ' ' && c != 'd' && c != '+' && c != '-' && c != ':')
        inputError(in.iccount, "Illegal character after \"f\" in fermata ornament symbol!");
      if (c == 'd') {
        bit = ornw::fermataBelow.pos;
        c = nextChar();
      }
    }
    setbit(bits, ornw::kind(bit));
  }
  std::uint32_t& w = ornamentWord(ip);
  w |= bits & base::maskOf(ornw::ornaments);
  readOrnamentTail(ip, bits, bit, c);
}

// "?" alone: the last note (ornw::arpeggio) or chord note (crdat::arpeggio)
// read is one end of an arpeggio.
void readArpeggio() {
  int ip = lastNote();
  if (ip == 0) inputError(in.iccount, "Arpeggio must follow a note in the same voice!");
  if (notes.lastChordNote > 0)
    setbit(notes.crdat[static_cast<std::size_t>(notes.lastChordNote)], crdat::arpeggio);
  else
    setbit(noteWord(notes.ornw, ip), ornw::arpeggio);
}

}  // namespace input
