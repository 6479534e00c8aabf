#include "input/note_symbols.h"

#include <cmath>
#include <string>
#include <string_view>

#include "blockstate.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "input/lexer.h"
#include "input/mark_symbols.h"
#include "input/note_store.h"
#include "input/numbers.h"
#include "input/voice_timing.h"
#include "input/symbol_cursor.h"
#include "inputline.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "setup.h"

namespace input {

using base::clearbit;
using base::getbits;
using base::setbit;
using base::setbits;
using base::testbit;

[[noreturn]] static void illegal(int column, char c, const char* message) {
  inputError(column, message, asciiLine(c));
}

// The editor form joins the lines of the warning, leaving out its frame.
static void warn(std::initializer_list<const char*> lines) {
  if (run.pass != 1) return;
  std::string text;
  for (const char* line : lines) {
    base::msgout(line);
    if (line[0] == '*') continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  inputWarning(text);
}

// The words of the note being read (the voice's last note).
static std::size_t curVoice() { return static_cast<std::size_t>(blk.ivx); }
static std::size_t curNote() { return static_cast<std::size_t>(notes.nn[curVoice()]); }
static std::uint32_t& beamw() { return notes.beamw[curVoice()][curNote()]; }
static std::uint32_t& accw() { return notes.accw[curVoice()][curNote()]; }
static std::uint32_t& slurw() { return notes.slurw[curVoice()][curNote()]; }
static std::uint32_t& restw() { return notes.restw[curVoice()][curNote()]; }
static std::uint32_t& ornw() { return notes.ornw[curVoice()][curNote()]; }

// Accidental codes of the packed words: 1 flat, 2 sharp, 3 natural.
static int accidentalCode(char c) { return c == 'f' ? 1 : c == 's' ? 2 : 3; }
static bool isAccidental(char c) { return c == 'f' || c == 's' || c == 'n'; }

// Horizontal accidental shift h in note-head widths, as the 7-bit field
// holds it: (h + 5.35) x 20, so that 0 stays free for "no shift".  h must
// lie strictly between -5.35 and 1.0.
static int horizontalShiftField(double h, int column, const char* message) {
  if (!(h > -5.35 && h < 1.0)) inputError(column, message);
  // The smallest shift the field holds apart from its 0 is -5.325.
  checkedReal(h, -5.325, 1.0, column);
  return checkedInt((h + 5.35) * 20.0, 1, 127, column);
}

// What one note or rest symbol gave, as far as it matters after its options.
struct NoteRead {
  char letter = ' ';
  int column = 0;         // column of the letter
  bool rest = false;
  bool plain = false;     // nothing between the letter and the blank
  int digits = 0;         // digits seen: 1 duration, 2 octave
  int durDigit = -1;
  int durDigitColumn = 0;
  int octave = -1;        // explicit octave, -1 for a relative one
  int octaveMoves = 0;    // "+" and "-" without a number
  bool dotted = false;
  bool doubleDotted = false;
  bool wholeBar = false;  // "p", or a bare "r" after a whole-bar rest
  bool multibar = false;  // "m" n
  bool hasOffset = false; // rest "+"/"-" n
  int offset = 0;
  char pairMark = 0;      // "." or "," that ends the symbol, 0 for none
  char prev = ' ';        // the option character read last ('0' after a number)
  int xtupletCount = 0;   // "x" n on an xtuplet's first note: n
  int groupDur = 0;       // that xtuplet's whole duration, while notes of it remain to be read
  bool member = false;    // a note of an xtuplet after its first
  int memberDur = 0;      // its duration: 0, or the group's for the last
};

// Step 1 of storing a note: a new ip, and the marks that every note gets
// while a repeated ornament, a sticky stem shrink, a forced beam or a
// pending clef change is on.  The words themselves were cleared at the
// block (or second voice) start; a type-1 TeX string may have marked them.
static void beginNote(int column, bool rest) {
  std::size_t v = curVoice();
  if (notes.nn[v] >= maxNotesPerVoice) inputError(column, ">200 notes in line of music. Use smaller blocks!");
  ++notes.nn[v];
  notes.lastChordNote = 0;
  if (blk.ornamentsRepeated) {
    ornw() |= blk.repeatedOrnaments;
    if (testbit(blk.repeatedOrnaments, ornw::trill) || testbit(blk.repeatedOrnaments, ornw::trillVariant)) {
      int k = newTrill(column);
      std::size_t t = static_cast<std::size_t>(k);
      notes.trillIvx[t] = blk.ivx;
      notes.trillIp[t] = notes.nn[v];
      notes.trillLength[t] = k > 1 ? notes.trillLength[t - 1] : 0.0;
    }
    // A repeated caesura or breath mark copies the last entry to this note.
    if (testbit(blk.repeatedOrnaments, ornw::caesura) && notes.ncaesura > 0) {
      std::uint32_t last = notes.caesura[static_cast<std::size_t>(notes.ncaesura)];
      std::uint32_t& w = notes.caesura[static_cast<std::size_t>(newCaesura(column))];
      w = last;
      setbits(w, caesura::key, blk.ivx + 16 * notes.nn[v]);
    }
  }
  // A single user shift read since the last note stands before this one.
  if (blk.shiftAfterPending) {
    setbit(ornw(), ornw::shiftBefore);
    blk.shiftAfterPending = false;
  }
  if (blk.stickyShrink) {
    setbits(accw(), accw::stemShrinkIndex, blk.stickyShrinkIndex);
    setbit(accw(), accw::stemShrink);
  }
  if (blk.beamOpen) setbit(beamw(), beamw::inForcedBeam);
  if (blk.clefPending) {
    setbit(slurw(), slurw::clefChange);
    setbits(slurw(), slurw::clefNumber, blk.pendingClef);
    blk.clefPending = false;
  }
  if (rest) {
    setbit(restw(), restw::rest);
    notes.nolev[v][curNote()] = blk.ivx == blk.iv ? 0 : 2;
  }
}

// Digits: the first is the duration, the second the octave (a rest has no
// octave; a blank rest may carry a second digit, with a warning).
static void readDigit(NoteRead& n, char c, int col) {
  if (n.member) {
    // A note of an xtuplet has no duration digit: one octave digit, 2-8.
    if (c < '2' || c > '8' || n.octave >= 0) inputError(col, "Illegal option on xtuplet note!");
    n.octave = c - '0';
    return;
  }
  ++n.digits;
  if (n.digits == 1) {
    n.durDigit = c - '0';
    n.durDigitColumn = col;
  } else if (n.digits == 2) {
    if (!n.rest) {
      n.octave = c - '0';
    } else if (!testbit(slurw(), slurw::blankRest)) {
      inputError(col, "Only one digit allowed after rest symbol \"r\"!");
    } else {
      warn({"You entered \"r\" & \"b\" with two numbers!"});
    }
  } else {
    if (run.pass == 2)
      base::internalError(">2 digits in note sym., ivx,nn: " + std::to_string(blk.ivx) + " " +
                            std::to_string(notes.nn[curVoice()]));
    inputError(col, ">2 digits in note symbol!");
  }
}

// "d" and one or two signed numbers: a dot shift, kept in the voice's
// dot-shift list (one entry per note; a second shift replaces the first).
static char readDotShift(NoteRead& n, char sign, int col) {
  char stop = ' ';
  nextChar();
  double x = signOf(sign) * readBodyNumber(stop);
  checkedReal(x, -maxDotShift, maxDotShift, numberColumn());
  double y = 0.0;
  if (stop == '+' || stop == '-') {
    char sign2 = stop;
    if (!startsNumber(peekChar())) inputError(in.iccount + 1, "Expected number after 2nd +/- (shift dot)!");
    nextChar();
    y = signOf(sign2) * readBodyNumber(stop);
    checkedReal(y, -maxDotShift, maxDotShift, numberColumn());
  }
  std::size_t v = curVoice();
  int k = testbit(restw(), restw::dotShift) ? notes.ndotmv[v] : newDotShift(blk.ivx, col);
  notes.dotxshift[v][static_cast<std::size_t>(k)] = x;
  notes.dotyshift[v][static_cast<std::size_t>(k)] = y;
  setbit(restw(), restw::dotShift);
  n.prev = '0';
  return stop;
}

// A signed number right after an accidental: the vertical shift v in
// levels, then optionally a signed horizontal shift h in note-head widths.
static char readAccidentalShift(NoteRead& n, char sign) {
  char stop = ' ';
  nextChar();
  int vcol = in.iccount;
  double v = signOf(sign) * readBodyNumber(stop);
  if (!(std::fabs(v) < 30.5)) inputError(vcol, "Vertical accidental shift must be less than 31!");
  setbits(accw(), accw::accidentalVShift, checkedInt(v, -30, 30, vcol) + 32);
  if (stop == '+' || stop == '-') {
    char sign2 = stop;
    if (!startsNumber(peekChar())) inputError(in.iccount + 1, "Expected 2nd number of accidental shift)!");
    nextChar();
    int hcol = in.iccount;
    double h = signOf(sign2) * readBodyNumber(stop);
    setbits(accw(), accw::accidentalHShift, horizontalShiftField(h, hcol, "Horiz. accidental shift must be >-5.35 and <1.0!"));
  }
  n.prev = '0';
  return stop;
}

static bool endsAccidental(char prev) { return isAccidental(prev) || prev == 'i' || prev == 'A'; }

// "+" or "-": a dot shift after "d", an accidental shift after an
// accidental, a vertical offset on a rest, and otherwise an octave move.
static char readSign(NoteRead& n, char sign, int col) {
  if (n.prev == 'd' && startsNumber(peekChar())) return readDotShift(n, sign, col);
  if (endsAccidental(n.prev) && startsNumber(peekChar())) return readAccidentalShift(n, sign);
  if (n.rest) {
    char stop = ' ';
    nextChar();
    // The level 100 + offset is read back as the offset only from -20 to 79.
    double offset = signOf(sign) * readBodyNumber(stop);
    n.offset = checkedInt(offset, -20, 79, numberColumn());
    n.hasOffset = true;
    n.prev = '0';
    return stop;
  }
  n.octaveMoves += signOf(sign);
  if (n.octave >= 0)
    warn({"*********WARNING*********", "Before version 1.2, +/- was ignored if octave was",
          "explicitly specified.  May need to edit old editions"});
  n.prev = sign;
  return nextChar();
}

// "<" or ">" and a number h: the accidental moves h note-head widths left or right.
static char readAccidentalMove(NoteRead& n, char c, int col) {
  if (!endsAccidental(n.prev)) inputError(col, "Expected \"f\", \"s\", \"n\" or \"A\" before \"<\" or \">\"!");
  if (!startsNumber(peekChar())) inputError(col + 1, "Expected number after </> (accidental shift)!");
  nextChar();
  int hcol = in.iccount;
  char stop = ' ';
  double h = readBodyNumber(stop);
  if (c == '<') h = -h;
  setbits(accw(), accw::accidentalHShift, horizontalShiftField(h, hcol, "Horizontal accidental shift must be >-5.35 and <1.0!"));
  n.prev = '0';
  return stop;
}

// "S" n: stem shortened by n (0.5 to 4) interlines, index (n - 0.5) x 2 in
// accw::stemShrinkIndex with accw::stemShrink; "S" n ":" keeps it on for every following
// note of the voice, "S:" turns that off again.
static char readStemShrink(NoteRead& n, int col) {
  char a = peekChar();
  if (a == ':') {
    nextChar();
    if (!blk.stickyShrink) inputError(in.iccount, "Turned off sticky stemshrinks without turning on!");
    blk.stickyShrink = false;
    n.prev = ':';
    return nextChar();
  }
  if (!startsNumber(a)) inputError(col + 1, "There must be a number or colon here!");
  nextChar();
  int scol = in.iccount;
  char stop = ' ';
  double shrink = readBodyNumber(stop);
  if (!(shrink >= 0.5 && shrink <= 4.0)) inputError(scol, "Stemlength shortening must be from .5 to 4!");
  int index = checkedInt((shrink - 0.5) * 2.0, 0, 7, scol);
  setbit(accw(), accw::stemShrink);
  setbits(accw(), accw::stemShrinkIndex, index);
  n.prev = '0';
  if (stop != ':') return stop;
  if (blk.stickyShrink) inputError(in.iccount, "Turned on sticky stemshrinks when already on!");
  blk.stickyShrink = true;
  blk.stickyShrinkIndex = index;
  n.prev = ':';
  return nextChar();
}

// "rm" n: a rest of n bars, written as one bar; at most one per voice, at
// the start of a bar, the same in every voice.  Nothing may follow n.
static char readMultibarRest(NoteRead& n, int col) {
  if (blk.voiceMrest) inputError(col, "Multibar rest only OK at one time per block!");
  if (notes.vtime[curVoice()] != blk.barStart) inputError(col, "Multibar rest must start at beginning of bar!");
  char c = nextChar();
  if (!isDigit(c)) inputError(in.iccount, "Expected an integer after \"rm\"!");
  int first = in.iccount;
  int count = 0;
  while (isDigit(c)) {
    if (count <= maxDigitsValue) count = 10 * count + (c - '0');
    c = nextChar();
  }
  count = checkedInt(count, 0, maxDigitsValue, first);
  if (c != ' ') inputError(in.iccount, "Illegal character after \"rm\"!");
  if (setup.nv > 1 && blk.mrest > 0 && count != blk.mrest)
    inputError(first, "Must enter same multi-bar rest in every voice!");
  int bar = blk.nbarb + 1;
  if (blk.mrest == 0) {
    blk.mrest = count;
    blk.mrestBar = bar;
  } else if (count != blk.mrest || bar != blk.mrestBar) {
    blk.mrestDisagree = true;
  }
  ++blk.mrestVoices;
  blk.voiceMrest = true;
  n.multibar = true;
  return c;
}

// "n" after an xtuplet's count: alone, the xtuplet has no number
// (slurw::xtupletNoNumber); otherwise "f" flips the bracket (restw::xtupletFlip), up to two
// signed shifts move the number (a level shift of at most 15,
// restw::xtupletShift1, a horizontal one of at most 1.5 in tenths,
// restw::xtupletShift2), and an unsigned number below 16 is printed in place
// of the count (accw::xtupletAltNumber).
static void readXtupletNumber() {
  char c = nextChar();
  if (c == ' ') {
    setbit(slurw(), slurw::xtupletNoNumber);
    return;
  }
  int shifts = 0;
  while (c != ' ') {
    int col = in.iccount;
    if (c == 'f') {
      setbit(restw(), restw::xtupletFlip);
      c = nextChar();
    } else if (c == '+' || c == '-') {
      if (shifts == 2) inputError(col, "Only 2 shifts are allowed after \"n\" in xtup!");
      if (!startsNumber(peekChar())) inputError(col + 1, "This character should be a digit or \".\"!");
      int sign = signOf(c);
      nextChar();
      int ncol = in.iccount;
      double x = sign * readBodyNumber(c);
      ++shifts;
      if (!(std::fabs(x) <= (shifts == 1 ? 15.0 : 1.5))) inputError(ncol, "Shift number after \"n\" in xtup is out of range!");
      if (shifts == 1) {
        setbit(restw(), restw::xtupletShift1Given);
        setbits(restw(), restw::xtupletShift1, checkedInt(x, -15, 15, ncol) + 16);
      } else {
        setbit(restw(), restw::xtupletShift2Given);
        setbits(restw(), restw::xtupletShift2, checkedInt(x * 10.0, -15, 15, ncol) + 16);
      }
    } else if (isDigit(c)) {
      int ncol = in.iccount;
      double number = readBodyNumber(c);
      if (!(number < 15.5)) inputError(ncol, "Alternate xtup number after \"n\" must be <16!");
      int alternate = checkedInt(number, 0, 15, ncol);
      setbits(accw(), accw::xtupletAltNumber, alternate);
    } else {
      inputError(col, "Illegal character after \"n\" in xtup!");
    }
  }
}

// "x" n on an xtuplet's first note, n from 1 to 99 the notes of the group
// (restw::xtupletStart marks the note), then up to the blank: "D" or "F" (the
// drawing forms, accw::xtupletDouble, with accw::xtupletF for "F"), "d" (restw::xtupletDot),
// "n" and its number options.
static void readXtupletHead(NoteRead& n) {
  char c = nextChar();
  if (c < '1' || c > '9') inputError(in.iccount, "First char after \"x\" in xtuplet must be \"1\"-\"9\"!");
  int count = c - '0';
  c = nextChar();
  if (isDigit(c)) {
    count = 10 * count + (c - '0');
    c = nextChar();
    if (isDigit(c)) inputError(in.iccount, "Xtuplet cannot have more than 99 notes!");
  }
  n.xtupletCount = count;
  setbit(restw(), restw::xtupletStart);
  while (c != ' ') {
    switch (c) {
      case 'D': setbit(accw(), accw::xtupletDouble); break;
      case 'F':
        setbit(accw(), accw::xtupletDouble);
        setbit(accw(), accw::xtupletF);
        break;
      case 'd': setbit(restw(), restw::xtupletDot); break;
      case 'n': readXtupletNumber(); return;
      default: inputError(in.iccount, "Only legal characters here are \" \",\"D\",\"F\",\"n\"!");
    }
    c = nextChar();
  }
}

// The options a note of an xtuplet after its first may have.
static bool memberOption(char c) {
  return std::string_view("ulcbfsni+-<>DFd").find(c) != std::string_view::npos || (c >= '2' && c <= '8');
}

// The option characters of a note or rest, up to the blank that ends the
// symbol or the "." or "," of a pair.
static void readNoteOptions(NoteRead& n) {
  char c = nextChar();
  n.plain = c == ' ';
  n.prev = n.letter;
  while (c != ' ') {
    int col = in.iccount;
    if (n.member && !memberOption(c)) inputError(col, "Illegal option on xtuplet note!");
    if (isDigit(c)) {
      readDigit(n, c, col);
      n.prev = c;
      c = nextChar();
      continue;
    }
    switch (c) {
      case 'd':
        if (n.member) setbit(restw(), restw::xtupletDot);
        if (n.prev == 'd' && n.dotted) {
          n.doubleDotted = true;
          setbit(slurw(), slurw::doubleDot);
        }
        n.dotted = true;
        break;
      case '+':
      case '-':
        c = readSign(n, c, col);
        continue;
      case 'f':
      case 's':
      case 'n': {
        int code = accidentalCode(c);
        bool doubled = n.prev == c && getbits(accw(), accw::accidental) == code;
        setbits(accw(), accw::accidental, doubled ? code + 4 : code);
        break;
      }
      case 'i':
        if (!isAccidental(n.prev)) illegal(col, c, "Illegal character!");
        setbit(accw(), accw::accidentalHidden);
        break;
      case 'A': {
        char a = nextChar();
        if (a == 'o') {
          setbit(restw(), restw::accidentalsInOrder);
          n.prev = 'o';
          c = nextChar();
          continue;
        }
        if (a != '+' && a != '-' && a != '<' && a != '>')
          inputError(in.iccount, "\"o\",+\",\"-\",\"<\",\">\" are the only legal options here!");
        setbit(ornw(), ornw::accidentalAuto);
        n.prev = 'A';
        c = a;
        continue;
      }
      case '<':
      case '>':
        c = readAccidentalMove(n, c, col);
        continue;
      case 'u':
        setbit(slurw(), slurw::stemForced);
        setbit(slurw(), slurw::stemUp);
        break;
      case 'l':
        setbit(slurw(), slurw::stemForced);
        clearbit(slurw(), slurw::stemUp);
        break;
      case 'a': setbit(slurw(), slurw::noAutoBeam); break;
      case 'r':
        setbit(beamw(), beamw::headRight);
        setbit(restw(), restw::headsRight);
        break;
      case 'e':
        setbit(beamw(), beamw::headLeft);
        setbit(restw(), restw::headsLeft);
        break;
      case 'c':
        setbit(restw(), restw::cautionary);
        setbit(ornw(), ornw::cautionary);
        break;
      case 'S':
        c = readStemShrink(n, col);
        continue;
      case 'p':
        if (!n.rest) inputError(col, "The option \"p\" only works with \"r\" (rest)!");
        n.wholeBar = true;
        setbit(slurw(), slurw::wholeBarRest);
        break;
      case 'b':
        if (!n.rest) inputError(col, "You entered \"b\"; I expected \"rb\"!");
        setbit(slurw(), slurw::blankRest);
        break;
      case 'o':
        if (!n.rest) inputError(col, "\"o\" option only legal for rest, not note!");
        setbit(restw(), restw::restNotCentred);
        break;
      case 'm':
        if (!n.rest) illegal(col, c, "Illegal character!");
        c = readMultibarRest(n, col);
        continue;
      case 'x': readXtupletHead(n); return;
      case 'D': setbit(accw(), accw::xtupletDouble); break;
      case 'F':
        setbit(accw(), accw::xtupletDouble);
        setbit(accw(), accw::xtupletF);
        break;
      case '.':
      case ',': {
        char following = peekChar();
        if (!isNoteLetter(following) && following != 'r')
          inputError(in.iccount + 1, "Expected note name or \"r\" here!");
        n.pairMark = c;
        return;
      }
      default: illegal(col, c, "Illegal character!");
    }
    n.prev = c;
    c = nextChar();
  }
}

// Steps 4 to 6 of storing a note: its level, its duration (from its digit
// and dot, from the running digit, from the pair it belongs to, or a whole
// bar), then its time.  A dotted pair's second note gets a third of the
// first's dotted value, a halving pair's second note half the first's.
static void finishNote(NoteRead& n) {
  std::size_t v = curVoice();
  std::size_t ip = curNote();
  if (n.digits >= 1 && noteTicks(n.durDigit, false) == 0)
    inputError(n.durDigitColumn, "You entered an invalid note-length value: " + std::to_string(n.durDigit));
  int barLength = currentBarLength();
  int mode = blk.pairMode;
  blk.pairMode = 0;

  // A bare "r" after a whole-bar rest of this bar length is one as well.
  if (n.rest && n.plain && mode == 0 && ip > 1 && testbit(notes.slurw[v][ip - 1], slurw::wholeBarRest) &&
      notes.notedur[v][ip - 1] == barLength) {
    n.wholeBar = true;
    setbit(slurw(), slurw::wholeBarRest);
  }

  int dur = 0;
  if (n.member) {
    dur = n.memberDur;
  } else if (n.multibar || n.wholeBar) {
    dur = barLength;
  } else if (mode == 2) {
    dur = blk.pairDur / 3;
  } else if (mode == 4) {
    dur = blk.pairDur / 2;
  } else {
    int digit = n.digits >= 1 ? n.durDigit : blk.durDigit;
    dur = noteTicks(digit, n.dotted || n.pairMark == '.');
    if (n.doubleDotted) dur = dur * 7 / 6;
  }
  if (n.member) {
  } else if (n.wholeBar) {
    int digit = digitOfTicks(barLength);
    if (digit >= 0) blk.durDigit = digit;
  } else if (n.digits >= 1) {
    blk.durDigit = n.durDigit;
  }
  if (n.pairMark != 0) {
    blk.pairMode = n.pairMark == '.' ? 2 : 4;
    blk.pairDur = dur;
  }

  if (!n.rest) {
    int level = n.octave >= 0 ? letterLevel(n.letter, n.octave + n.octaveMoves)
                              : relativeLevel(n.letter, notes.lastlev + 7 * n.octaveMoves);
    // Octave moves and transpositions can take a note anywhere; the writers
    // and the level fields of the slur and chord words hold levels 1 to 88.
    if (level < 1 || level > limits::maxLevel)
      inputError(n.column, "Note is too high or too low!", "Notes must lie from c0 to f12");
    notes.nolev[v][ip] = level;
    notes.lastlev = level;
  } else if (n.hasOffset) {
    notes.nolev[v][ip] = 100 + n.offset;
  }
  // An xtuplet's first note holds 0 and the group's whole duration waits
  // for its last note; a group of one note is its own last.
  if (n.xtupletCount > 0) {
    int weight = testbit(accw(), accw::xtupletDouble) ? 2 : 1;
    if (weight >= n.xtupletCount) {
      if (n.rest) inputError(n.column, "Sorry, ZUB cannot end an xtuplet with a rest!");
    } else {
      n.groupDur = dur;
      dur = 0;
    }
  }
  notes.notedur[v][ip] = dur;
  noteStored(static_cast<int>(ip));
  timeNote(n.column);
}

void readNoteSymbol() {
  char letter = in.charq;
  int column = in.iccount;
  for (;;) {
    NoteRead n;
    n.letter = letter;
    n.column = column;
    n.rest = letter == 'r';
    beginNote(column, n.rest);
    readNoteOptions(n);
    finishNote(n);
    if (n.groupDur > 0) {
      readXtupletGroup(n.xtupletCount, testbit(accw(), accw::xtupletDouble) ? 2 : 1, n.groupDur);
      return;
    }
    if (n.pairMark == 0) return;
    letter = nextChar();
    column = in.iccount;
  }
}

int readXtupletNote(int remaining, int groupDur) {
  NoteRead n;
  n.letter = in.charq;
  n.column = in.iccount;
  n.rest = n.letter == 'r';
  n.member = true;
  beginNote(n.column, n.rest);
  readNoteOptions(n);
  int weight = testbit(accw(), accw::xtupletDouble) ? 2 : 1;
  bool last = weight >= remaining;
  if (last && n.rest) inputError(n.column, "Sorry, ZUB cannot end an xtuplet with a rest!");
  n.memberDur = last ? groupDur : 0;
  finishNote(n);
  return weight;
}

// A pair mark standing alone acts on the voice's last note as if it had
// been written right after it: "." dots that note (its time is counted
// again with the dotted value, which it cannot take if it ended a bar),
// and the next note read completes the pair.
void readPairSymbol() {
  char mark = in.charq;
  int column = in.iccount;
  std::size_t v = curVoice();
  std::size_t ip = curNote();
  if (ip == 0) inputError(column, "\".\" or \",\" must follow a note in the same voice!");
  char following = peekChar();
  if (blk.pairMode != 0 || (following != ' ' && !isNoteLetter(following) && following != 'r'))
    inputError(following == ' ' ? column : column + 1, "Expected note name or \"r\" here!");
  int dur = notes.notedur[v][ip];
  if (mark == '.') {
    int nbarb = blk.nbarb;
    if (nbarb > 0 && notes.barend[v][static_cast<std::size_t>(nbarb)] == static_cast<int>(ip))
      inputError(column, "This note spans a bar line!");
    notes.vtime[v] -= dur;
    dur = dur * 3 / 2;
    notes.notedur[v][ip] = dur;
    timeNote(column);
  }
  blk.pairMode = mark == '.' ? 2 : 4;
  blk.pairDur = dur;
  if (following == ' ') return;
  in.charq = nextChar();
  readNoteSymbol();
}

// Chord note "z" letter [options]: one more head for the voice's last note.
// Its level is explicit (octave digit) or relative to the level read last,
// which it then becomes; the chord's lowest and highest level are kept on
// the main note, starting from the main note's own.
void readChordNote() {
  int zcol = in.iccount;
  std::size_t v = curVoice();
  std::size_t ip = curNote();
  if (ip == 0) inputError(zcol, "Chord note must follow a note in the same voice!");
  // A rest has no head for a chord to stand on.
  if (testbit(notes.restw[v][ip], restw::rest)) inputError(zcol, "Chord note must follow a note, not a rest!");
  char letter = nextChar();
  if (!isNoteLetter(letter)) inputError(in.iccount, "Expected chord note name here!");
  int k = newChordNote(zcol);
  std::uint32_t& crdat = notes.crdat[static_cast<std::size_t>(k)];
  std::uint32_t& crdacc = notes.crdacc[static_cast<std::size_t>(k)];
  crdat = 0;
  crdacc = 0;
  notes.crdorn[static_cast<std::size_t>(k)] = 0;
  setbits(crdat, crdat::mainNote, static_cast<int>(ip));
  setbits(crdat, crdat::voice, blk.ivx);
  bool firstOfChord = !testbit(beamw(), beamw::chordMain);
  setbit(beamw(), beamw::chordMain);

  int octave = -1;
  int moves = 0;
  char prev = letter;
  char c = nextChar();
  while (c != ' ') {
    int col = in.iccount;
    if (c >= '1' && c <= '8') {
      octave = c - '0';
    } else if (c == '+' || c == '-') {
      if (!startsNumber(peekChar())) {
        moves += signOf(c);
      } else {
        if (prev != 'd' && !endsAccidental(prev)) inputError(col, "Number after +/- must follow \"d,s,f,n,A\"!");
        auto number = [&](char sign) {
          if (peekChar() == '.' && !isDigit(charAt(in.iccount + 2)))
            inputError(in.iccount + 2, "\".\" here must be followed by a digit!");
          nextChar();
          char stop = ' ';
          double x = signOf(sign) * readBodyNumber(stop);
          c = stop;
          return x;
        };
        double first = number(c);
        int firstCol = numberColumn();
        bool two = c == '+' || c == '-';
        double second = 0.0;
        int secondCol = firstCol;
        if (two) {
          if (!startsNumber(peekChar())) inputError(in.iccount + 1, "Expected a number here!");
          second = number(c);
          secondCol = numberColumn();
        }
        if (prev == 'd') {
          // Dot shifts in tenths of a note-head width, + 64 in seven bits.
          setbit(crdat, crdat::dotShift);
          setbits(crdacc, crdacc::dotX, checkedInt(checkedReal(first, -6.4, 6.3, firstCol) * 10.0, -64, 63, firstCol) + 64);
          setbits(crdacc, crdacc::dotY, checkedInt(checkedReal(second, -6.4, 6.3, secondCol) * 10.0, -64, 63, secondCol) + 64);
        } else {
          if (!(std::fabs(first) < 30.5)) inputError(firstCol, "Vertical accidental shift must be less than 31!");
          setbits(crdacc, crdacc::accidentalVShift, checkedInt(first, -30, 30, firstCol) + 32);
          if (two)
            setbits(crdacc, crdacc::accidentalHShift,
                    horizontalShiftField(second, secondCol, "Horiz. accidental shift must be >-5.35 and <1.0!"));
        }
        prev = '0';
        continue;
      }
    } else if (c == 'd') {
    } else if (c == 'r') {
      setbit(crdat, crdat::headRight);
      setbit(restw(), restw::headsRight);
    } else if (c == 'e') {
      setbit(crdat, crdat::headLeft);
      setbit(restw(), restw::headsLeft);
    } else if (c == 'c') {
      setbit(crdat, crdat::cautionary);
      setbit(ornw(), ornw::cautionary);
    } else if (isAccidental(c)) {
      int code = accidentalCode(c);
      bool doubled = prev == c && getbits(crdat, crdat::accidentalCode) == code && !testbit(crdat, crdat::accidentalDoubled);
      setbit(crdat, crdat::hasAccidental);
      setbits(crdat, crdat::accidentalCode, code);
      base::putbit(crdat, crdat::accidentalDoubled, doubled);
    } else if (c == 'i' && isAccidental(prev)) {
      setbit(crdat, crdat::accidentalHidden);
    } else if (c == 'A') {
      if (!isAccidental(prev) && prev != 'i') inputError(col, "Must have \"f,s,n\" before \"A\" in chord note!");
      setbit(crdat, crdat::accidentalAuto);
    } else if (c == '<' || c == '>') {
      if (!endsAccidental(prev)) inputError(col, "Must have \"f,s,n,A\" before \"<\" or \">\"!");
      if (!startsNumber(peekChar())) inputError(col + 1, "Expected a number to start here for accidental shift!");
      nextChar();
      char stop = ' ';
      int hcol = in.iccount;
      double h = readBodyNumber(stop);
      setbits(crdacc, crdacc::accidentalHShift,
              horizontalShiftField(c == '<' ? -h : h, hcol, "Horizontal accidental shift must be >-5.35 and <1.0!"));
      prev = '0';
      c = stop;
      continue;
    } else {
      inputError(col, "Illegal character in chord note!");
    }
    prev = c;
    c = nextChar();
  }

  int level = octave >= 0 ? letterLevel(letter, octave + moves) : relativeLevel(letter, notes.lastlev + 7 * moves);
  // The chord writer places heads and accidentals in a table of levels 1
  // to 88, which the chord word's level field also holds.
  auto inTable = [](int l) { return l >= 1 && l <= limits::maxLevel; };
  if (!inTable(level) || !inTable(notes.nolev[v][ip]))
    inputError(zcol, "Chord note is too high or too low!", "The notes of a chord must lie from c0 to f12");
  notes.lastlev = level;
  setbits(crdat, crdat::level, level);
  int& bot = notes.chordbot[v][ip];
  int& top = notes.chordtop[v][ip];
  if (firstOfChord) bot = top = notes.nolev[v][ip];
  if (level < bot) bot = level;
  if (level > top) top = level;
  notes.lastChordNote = k;
}

}  // namespace input
