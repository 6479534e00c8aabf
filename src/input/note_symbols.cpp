#include "input/note_symbols.h"

#include <cmath>
#include <string>
#include <string_view>

#include "blockstate.h"
#include "driver/diagnostics.h"
#include "input/bit_fields.h"
#include "input/lexer.h"
#include "input/mark_symbols.h"
#include "input/note_store.h"
#include "input/numbers.h"
#include "input/voice_timing.h"
#include "input/symbol_cursor.h"
#include "inputline.h"
#include "notestore.h"
#include "runstate.h"
#include "setup.h"

namespace input {

static int nearest(double x) { return static_cast<int>(std::lround(x)); }

[[noreturn]] static void illegal(int column, char c, const char* message) {
  inputError(column, message, asciiLine(c));
}

// The editor form joins the lines of the warning, leaving out its frame.
static void warn(std::initializer_list<const char*> lines) {
  if (run.pass != 1) return;
  std::string text;
  for (const char* line : lines) {
    driver::msgout(line);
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
// holds it: (h + 5.35) x 20, so that 0 stays free for "no shift".
static int horizontalShiftField(double h) { return nearest((h + 5.35) * 20.0); }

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
    for (int bit = 0; bit < 32; ++bit)
      if (testbit(blk.repeatedOrnaments, bit)) setbit(ornw(), bit);
    if (testbit(blk.repeatedOrnaments, 7) || testbit(blk.repeatedOrnaments, 15)) {
      int k = newTrill(column);
      std::size_t t = static_cast<std::size_t>(k);
      notes.trillIvx[t] = blk.ivx;
      notes.trillIp[t] = notes.nn[v];
      notes.trillLength[t] = k > 1 ? notes.trillLength[t - 1] : 0.0;
    }
    // A repeated caesura or breath mark copies the last entry to this note.
    if (testbit(blk.repeatedOrnaments, 28) && notes.ncaesura > 0) {
      std::uint32_t last = notes.caesura[static_cast<std::size_t>(notes.ncaesura)];
      std::uint32_t& w = notes.caesura[static_cast<std::size_t>(newCaesura(column))];
      w = last;
      setbits(w, 13, 0, blk.ivx + 16 * notes.nn[v]);
    }
  }
  // A single user shift read since the last note stands before this one.
  if (blk.shiftAfterPending) {
    setbit(ornw(), 26);
    blk.shiftAfterPending = false;
  }
  if (blk.stickyShrink) {
    setbits(accw(), 3, 28, blk.stickyShrinkIndex);
    setbit(accw(), 27);
  }
  if (blk.beamOpen) setbit(beamw(), 30);
  if (blk.clefPending) {
    setbit(slurw(), 11);
    setbits(slurw(), 3, 12, blk.pendingClef);
    blk.clefPending = false;
  }
  if (rest) {
    setbit(restw(), 0);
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
    } else if (!testbit(slurw(), 29)) {
      inputError(col, "Only one digit allowed after rest symbol \"r\"!");
    } else {
      warn({"You entered \"r\" & \"b\" with two numbers!"});
    }
  } else {
    if (run.pass == 2)
      driver::internalError(">2 digits in note sym., ivx,nn: " + std::to_string(blk.ivx) + " " +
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
  double y = 0.0;
  if (stop == '+' || stop == '-') {
    char sign2 = stop;
    if (!startsNumber(peekChar())) inputError(in.iccount + 1, "Expected number after 2nd +/- (shift dot)!");
    nextChar();
    y = signOf(sign2) * readBodyNumber(stop);
  }
  std::size_t v = curVoice();
  int k = testbit(restw(), 19) ? notes.ndotmv[v] : newDotShift(blk.ivx, col);
  notes.dotxshift[v][static_cast<std::size_t>(k)] = x;
  notes.dotyshift[v][static_cast<std::size_t>(k)] = y;
  setbit(restw(), 19);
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
  if (std::fabs(v) >= 30.5) inputError(vcol, "Vertical accidental shift must be less than 31!");
  setbits(accw(), 6, 4, nearest(v) + 32);
  if (stop == '+' || stop == '-') {
    char sign2 = stop;
    if (!startsNumber(peekChar())) inputError(in.iccount + 1, "Expected 2nd number of accidental shift)!");
    nextChar();
    int hcol = in.iccount;
    double h = signOf(sign2) * readBodyNumber(stop);
    if (!(h > -5.35 && h < 1.0)) inputError(hcol, "Horiz. accidental shift must be >-5.35 and <1.0!");
    setbits(accw(), 7, 10, horizontalShiftField(h));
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
    n.offset = signOf(sign) * nearest(readBodyNumber(stop));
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
  if (!(h > -5.35 && h < 1.0)) inputError(hcol, "Horizontal accidental shift must be >-5.35 and <1.0!");
  setbits(accw(), 7, 10, horizontalShiftField(h));
  n.prev = '0';
  return stop;
}

// "S" n: stem shortened by n (0.5 to 4) interlines, index (n - 0.5) x 2 in
// accw bits 28-30 with bit 27; "S" n ":" keeps it on for every following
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
  if (shrink < 0.5 || shrink > 4.0) inputError(scol, "Stemlength shortening must be from .5 to 4!");
  int index = nearest((shrink - 0.5) * 2.0);
  setbit(accw(), 27);
  setbits(accw(), 3, 28, index);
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
    if (count < 100000) count = 10 * count + (c - '0');
    c = nextChar();
  }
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
// (slurw bit 31); otherwise "f" flips the bracket (restw bit 14), up to two
// signed shifts move the number (a level shift of at most 15 in restw bits
// 1-6, a horizontal one of at most 1.5 in tenths in bits 7-13), and an
// unsigned number below 16 is printed in place of the count (accw 22-26).
static void readXtupletNumber() {
  char c = nextChar();
  if (c == ' ') {
    setbit(slurw(), 31);
    return;
  }
  int shifts = 0;
  while (c != ' ') {
    int col = in.iccount;
    if (c == 'f') {
      setbit(restw(), 14);
      c = nextChar();
    } else if (c == '+' || c == '-') {
      if (shifts == 2) inputError(col, "Only 2 shifts are allowed after \"n\" in xtup!");
      if (!startsNumber(peekChar())) inputError(col + 1, "This character should be a digit or \".\"!");
      int sign = signOf(c);
      nextChar();
      int ncol = in.iccount;
      double x = sign * readBodyNumber(c);
      ++shifts;
      if (std::fabs(x) > (shifts == 1 ? 15.0 : 1.5)) inputError(ncol, "Shift number after \"n\" in xtup is out of range!");
      if (shifts == 1) {
        setbit(restw(), 1);
        setbits(restw(), 5, 2, nearest(x) + 16);
      } else {
        setbit(restw(), 7);
        setbits(restw(), 5, 9, nearest(x * 10.0) + 16);
      }
    } else if (isDigit(c)) {
      int ncol = in.iccount;
      int alternate = readBodyInt(c);
      if (alternate >= 16) inputError(ncol, "Alternate xtup number after \"n\" must be <16!");
      setbits(accw(), 5, 22, alternate);
    } else {
      inputError(col, "Illegal character after \"n\" in xtup!");
    }
  }
}

// "x" n on an xtuplet's first note, n from 1 to 99 the notes of the group
// (restw bit 28 marks the note), then up to the blank: "D" or "F" (the
// drawing forms, accw bit 18, with bit 19 for "F"), "d" (accw bit 27),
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
  setbit(restw(), 28);
  while (c != ' ') {
    switch (c) {
      case 'D': setbit(accw(), 18); break;
      case 'F':
        setbit(accw(), 18);
        setbit(accw(), 19);
        break;
      case 'd': setbit(accw(), 27); break;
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
        if (n.member) setbit(accw(), 27);
        if (n.prev == 'd' && n.dotted) {
          n.doubleDotted = true;
          setbit(slurw(), 3);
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
        bool doubled = n.prev == c && getbits(accw(), 3, 0) == code;
        setbits(accw(), 3, 0, doubled ? code + 4 : code);
        break;
      }
      case 'i':
        if (!isAccidental(n.prev)) illegal(col, c, "Illegal character!");
        setbit(accw(), 17);
        break;
      case 'A': {
        char a = nextChar();
        if (a == 'o') {
          setbit(accw(), 28);
          n.prev = 'o';
          c = nextChar();
          continue;
        }
        if (a != '+' && a != '-' && a != '<' && a != '>')
          inputError(in.iccount, "\"o\",+\",\"-\",\"<\",\">\" are the only legal options here!");
        setbit(accw(), 29);
        n.prev = 'A';
        c = a;
        continue;
      }
      case '<':
      case '>':
        c = readAccidentalMove(n, c, col);
        continue;
      case 'u':
        setbit(slurw(), 30);
        setbit(slurw(), 17);
        break;
      case 'l':
        setbit(slurw(), 30);
        clearbit(slurw(), 17);
        break;
      case 'a': setbit(slurw(), 18); break;
      case 'r':
        setbit(beamw(), 9);
        setbit(restw(), 20);
        break;
      case 'e':
        setbit(beamw(), 8);
        setbit(restw(), 27);
        break;
      case 'c':
        setbit(restw(), 31);
        setbit(ornw(), 31);
        break;
      case 'S':
        c = readStemShrink(n, col);
        continue;
      case 'p':
        if (!n.rest) inputError(col, "The option \"p\" only works with \"r\" (rest)!");
        n.wholeBar = true;
        setbit(slurw(), 19);
        break;
      case 'b':
        if (!n.rest) inputError(col, "You entered \"b\"; I expected \"rb\"!");
        setbit(slurw(), 29);
        break;
      case 'o':
        if (!n.rest) inputError(col, "\"o\" option only legal for rest, not note!");
        setbit(restw(), 25);
        break;
      case 'm':
        if (!n.rest) illegal(col, c, "Illegal character!");
        c = readMultibarRest(n, col);
        continue;
      case 'x': readXtupletHead(n); return;
      case 'D': setbit(accw(), 18); break;
      case 'F':
        setbit(accw(), 18);
        setbit(accw(), 19);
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
  if (n.rest && n.plain && mode == 0 && ip > 1 && testbit(notes.slurw[v][ip - 1], 19) &&
      notes.notedur[v][ip - 1] == barLength) {
    n.wholeBar = true;
    setbit(slurw(), 19);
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
    notes.nolev[v][ip] = level;
    notes.lastlev = level;
  } else if (n.hasOffset) {
    notes.nolev[v][ip] = 100 + n.offset;
  }
  // An xtuplet's first note holds 0 and the group's whole duration waits
  // for its last note; a group of one note is its own last.
  if (n.xtupletCount > 0) {
    int weight = testbit(accw(), 18) ? 2 : 1;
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
      readXtupletGroup(n.xtupletCount, testbit(accw(), 18) ? 2 : 1, n.groupDur);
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
  int weight = testbit(accw(), 18) ? 2 : 1;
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
  char letter = nextChar();
  if (!isNoteLetter(letter)) inputError(in.iccount, "Expected chord note name here!");
  int k = newChordNote(zcol);
  std::uint32_t& crdat = notes.crdat[static_cast<std::size_t>(k)];
  std::uint32_t& crdacc = notes.crdacc[static_cast<std::size_t>(k)];
  crdat = 0;
  crdacc = 0;
  notes.crdorn[static_cast<std::size_t>(k)] = 0;
  setbits(crdat, 8, 0, static_cast<int>(ip));
  setbits(crdat, 4, 8, blk.ivx);
  bool firstOfChord = !testbit(beamw(), 10);
  setbit(beamw(), 10);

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
        bool two = c == '+' || c == '-';
        double second = 0.0;
        if (two) {
          if (!startsNumber(peekChar())) inputError(in.iccount + 1, "Expected a number here!");
          second = number(c);
        }
        if (prev == 'd') {
          setbit(crdat, 26);
          setbits(crdacc, 7, 0, nearest(first * 10.0) + 64);
          setbits(crdacc, 7, 7, nearest(second * 10.0) + 64);
        } else {
          setbits(crdacc, 6, 14, nearest(first) + 32);
          if (two) setbits(crdacc, 7, 20, horizontalShiftField(second));
        }
        prev = '0';
        continue;
      }
    } else if (c == 'd') {
    } else if (c == 'r') {
      setbit(crdat, 24);
      setbit(restw(), 20);
    } else if (c == 'e') {
      setbit(crdat, 23);
      setbit(restw(), 27);
    } else if (c == 'c') {
      setbit(crdat, 31);
      setbit(ornw(), 31);
    } else if (isAccidental(c)) {
      int code = accidentalCode(c);
      bool doubled = prev == c && getbits(crdat, 2, 20) == code && !testbit(crdat, 22);
      setbit(crdat, 19);
      setbits(crdat, 2, 20, code);
      setbits(crdat, 1, 22, doubled ? 1 : 0);
    } else if (c == 'i' && isAccidental(prev)) {
      setbit(crdat, 27);
    } else if (c == 'A') {
      if (!isAccidental(prev) && prev != 'i') inputError(col, "Must have \"f,s,n\" before \"A\" in chord note!");
      setbit(crdat, 29);
    } else if (c == '<' || c == '>') {
      if (!endsAccidental(prev)) inputError(col, "Must have \"f,s,n,A\" before \"<\" or \">\"!");
      if (!startsNumber(peekChar())) inputError(col + 1, "Expected a number to start here for accidental shift!");
      nextChar();
      char stop = ' ';
      double h = readBodyNumber(stop);
      setbits(crdacc, 7, 20, horizontalShiftField(c == '<' ? -h : h));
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
  notes.lastlev = level;
  setbits(crdat, 7, 12, level);
  int& bot = notes.chordbot[v][ip];
  int& top = notes.chordtop[v][ip];
  if (firstOfChord) bot = top = notes.nolev[v][ip];
  if (level < bot) bot = level;
  if (level > top) top = level;
  notes.lastChordNote = k;
}

}  // namespace input
