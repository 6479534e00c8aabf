#include "input/score_commands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/index.h"
#include "blockstate.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "input/clefs.h"
#include "input/command_reading.h"
#include "input/durations.h"
#include "input/lexer.h"
#include "input/numbers.h"
#include "input/voice_timing.h"
#include "inputline.h"
#include "input/score_tables.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "scorecommands.h"
#include "scorelayout.h"
#include "setup.h"

ScoreCommands cmds;

void resetScoreCommandsPass() {
  cmds.key = 0;
  cmds.keyOffset = 0;
  cmds.movement = MovementRequest{false, 0, 0.0, false, -1, 0, {}};
  cmds.lastIndent = 0.0;
  cmds.nvolta = 0;
  for (std::string& t : cmds.voltaText) t.clear();
  cmds.instrumentTitle.clear();
  cmds.title.clear();
  cmds.composer.clear();
  cmds.titlesPending = false;
  cmds.titleShift = 0;
  cmds.headerText.clear();
  cmds.headerOffset = 0;
  cmds.headerPending = false;
  cmds.textLine.clear();
  cmds.textLinePending = false;
  cmds.pageNumbers = false;
  cmds.firstPageNumber = 1;
  cmds.pageSide = ' ';
  cmds.pageHeaderMode = 0;
  cmds.pageHeaderText.clear();
  cmds.largeFormAllowed = true;
  cmds.postscriptSlurs = false;
  cmds.breakTies = false;
  cmds.accfit = 0.9;
  cmds.accwidth = 0.7;
  cmds.dotsMoved = false;
  cmds.eqMarks = false;
  cmds.figuresRegistered = true;
  cmds.bassMidUp = false;
  cmds.fullSize.fill(true);
  cmds.clef.fill(0);
  cmds.blockStartClef.fill(0);
  cmds.origNoinst = 0;
  cmds.origNsperi.fill(0);
  for (std::string& n : cmds.origNames) n.clear();
  for (std::string& c : cmds.origClefs) c.clear();
  cmds.carryKey = false;
  cmds.carryKeyValue = 0;
  cmds.carryVoltaBits = 0;
  cmds.endLetter = ' ';
  cmds.endLine = 0;
  cmds.endColumn = 0;
  cmds.endBar = 0;
  cmds.endLineText.fill(' ');
  resetScoreCommandsBlock();
}

void resetScoreCommandsBlock() {
  cmds.blockEndSymbol = 'E';
  cmds.repeatLetter = ' ';
  cmds.repeatIp = 0;
  cmds.repeatLine = 0;
  cmds.repeatColumn = 0;
  cmds.repeatBar = 0;
  cmds.repeatLineText.fill(' ');
  cmds.movementInBlock = false;
  cmds.voltasInBlock = 0;
  cmds.keyChangesRead = 0;
  cmds.meterChanged = false;
  cmds.nkeyAt = 0;
  cmds.keyAt.fill(KeyChangeAt{0, 0, 0});
  cmds.spaceFactor.fill(-1.0);
  cmds.nclef.fill(0);
  for (auto& t : cmds.clefTime) t.fill(0.0);
  for (auto& n : cmds.clefNumber) n.fill(0);
  for (auto& l : cmds.clefLevel) l.fill(0);
}

namespace input {

using base::clearbit;
using base::setbit;
using base::testbit;

using namespace cmd;

using base::at;

// ---- Shared helpers ------------------------------------------------------

int cmd::readDigits(char& stop) {
  int first = in.iccount;
  int value = 0;
  char c = charAt(in.iccount);
  while (isDigit(c)) {
    value = value <= maxDigitsValue ? 10 * value + (c - '0') : value;
    c = nextChar();
  }
  stop = c;
  return checkedInt(value, 0, maxDigitsValue, first);
}

void cmd::expectBlank(char c) {
  if (c != ' ') inputError(in.iccount, "There should be a blank here!");
}

std::string cmd::takeTextLine(int keep) {
  in.iccount = limits::lineLength;
  char c = ' ';
  take(c);
  if (in.endOfInput) return std::string();
  std::string text(in.lineq.data() + 1, static_cast<std::size_t>(keep));
  std::size_t last = text.find_last_not_of(' ');
  text = last == std::string::npos ? std::string() : text.substr(0, last + 1);
  in.iccount = limits::lineLength;
  return text;
}

// A mark for the next note of the voice: that note's words were cleared at
// the voice's start and are not cleared again when it is read.  Past the
// last possible note nothing is set (the note cannot come).
static std::uint32_t* nextWord(VoiceNotes<std::uint32_t>& table, int ivx) {
  int ip = notes.nn[at(ivx)] + 1;
  if (ip > maxNotesPerVoice) return nullptr;
  return &table[at(ivx)][at(ip)];
}

// ---- Meter change "m" ----------------------------------------------------

// One number of a compact pair: "0"-"9", "1" and a digit for 10 to 19,
// "o" for 1, "-" and a digit for its negative.
static int compactNumber(int& column) {
  char c = nextChar();
  column = in.iccount;
  if (c == 'o') return 1;
  if (c == '-' && isDigit(peekChar())) return -(nextChar() - '0');
  if (!isDigit(c)) inputError(in.iccount, std::string("Found \"") + c + "\" instead of number");
  if (c == '1' && isDigit(peekChar())) return 10 + (nextChar() - '0');
  return c - '0';
}

// One number of a pair written with "/": digits, perhaps after "-".
static int slashNumber(int& column, char& stop) {
  char c = nextChar();
  column = in.iccount;
  int sign = 1;
  if (c == '-') {
    sign = -1;
    c = nextChar();
  }
  if (!isDigit(c)) inputError(in.iccount, std::string("Found \"") + c + "\" instead of number");
  return sign * readDigits(stop);
}

// A pair of meter numbers: compact (one character each), or, when a "/"
// stands within its first three characters, two numbers with "/" between
// them, ended by a blank or the next "/".  The first pair must be followed
// by the second, the second by the blank that ends the symbol.
static void meterPair(int& first, int& second, int& firstColumn, int& secondColumn, bool last) {
  int from = in.iccount + 1;
  bool slashed = charAt(from) == '/' || charAt(from + 1) == '/' || charAt(from + 2) == '/';
  if (!slashed) {
    first = compactNumber(firstColumn);
    second = compactNumber(secondColumn);
    if (last) expectBlank(nextChar());
    return;
  }
  char stop = ' ';
  first = slashNumber(firstColumn, stop);
  if (stop != '/') inputError(in.iccount, "There should be a \"/\" here!");
  second = slashNumber(secondColumn, stop);
  if (last) expectBlank(stop);
  else if (stop != '/') inputError(in.iccount, std::string("Found \"") + stop + "\" instead of number");
}

// "m": logical numerator and denominator, printed numerator and
// denominator.  The new bar length holds from the start of this block, so
// the command must stand before voice 1's first note.
static void readMeterChange() {
  int mcol = in.iccount;
  if (!voiceOneBeforeFirstNote())
    inputError(mcol, "Meter change only OK in voice 1, at start of block!",
               "voice number is " + std::to_string(blk.ivx));
  int num = 0, den = 0, nump = 0, denp = 0, numCol = 0, denCol = 0, numpCol = 0, denpCol = 0;
  meterPair(num, den, numCol, denCol, false);
  meterPair(nump, denp, numpCol, denpCol, true);
  if (num == 0) inputError(numCol, "Digit 0 not allowed here!");
  if (num < 0) inputError(numCol, "The meter numerator must be at least 1!");
  num = checkedInt(num, 1, maxMeterNumber, numCol);
  int unit = den == 9 || den < 0 || den > 16 ? 0 : ticksOfCode(den);
  if (unit == 0) inputError(mcol, "The meter denominator must be 0, 1, 2, 3, 4, 6, 8 or 16!");
  nump = checkedInt(nump, -maxMeterNumber, maxMeterNumber, numpCol);
  denp = checkedInt(denp, 0, maxMeterNumber, denpCol);
  // The pickup of the first block is measured within a full bar of the new meter.
  if (blk.block == 1 && setup.lenbar0 > num * unit) inputError(mcol, "The pickup cannot be longer than a bar!");

  setup.mtrnum = num;
  setup.mtrden = den;
  setup.mtrnump = nump;
  setup.mtrdenp = denp;
  setup.lenbar = num * unit;
  cmds.meterChanged = true;
}

// ---- Key change and transposition "K" ------------------------------------

static void addKeyAt(int ivx, int ip, int key) {
  if (cmds.nkeyAt == maxKeyChangesPerBlock) base::internalError("Too many key changes in one block");
  cmds.keyAt[at(++cmds.nkeyAt)] = KeyChangeAt{ivx, ip, key};
}

// "K" sign n sign k.  With "+0" it is a key change to k (plus the offset a
// transposition left), taking effect at the next note, in the bar after
// the current one when the voice is inside a bar.  A change that takes
// effect at the first bar of the piece is the key the piece starts in, as
// the setup's key would be.  Any other form transposes the score by n
// levels into the key k; it must come before the first note, so that every
// note is shifted alike.
static void readKeyCommand() {
  int kcol = in.iccount;
  char sign1 = nextChar();
  if (sign1 != '+' && sign1 != '-')
    inputError(in.iccount, "\"K\" (transpose or key change) must be followed by \"+,-\"!");
  nextChar();
  char stop = ' ';
  // n is checked with its sign, although "+0" and "-0" differ.
  double shift = signOf(sign1) * readBodyNumber(stop);
  int n = std::abs(checkedInt(shift, -maxTranspose, maxTranspose, numberColumn()));
  if (stop != '+' && stop != '-') inputError(in.iccount, "1st number after \"K\" must be followed by \"+,-\"!");
  int sign2 = signOf(stop);
  nextChar();
  double k = readBodyNumber(stop);
  int keyCol = numberColumn();
  expectBlank(stop);
  // The key is the number truncated after adding 0.1.
  int key = checkedInt(sign2 * std::trunc(k + 0.1), -maxKey, maxKey, keyCol);

  if (sign1 == '+' && n == 0) {
    if (cmds.keyChangesRead > 0) inputError(kcol, "Only one key change allowed per input block!");
    ++cmds.keyChangesRead;
    // After a transposition the key drawn is the one written plus its
    // offset, and that must be a key MusiXTeX can draw.
    int lowest = std::max(-maxKey, -maxKey - cmds.keyOffset), highest = std::min(maxKey, maxKey - cmds.keyOffset);
    int newKey = checkedInt(key, lowest, highest, keyCol) + cmds.keyOffset;
    bool inBar = notes.vtime[at(blk.ivx)] != blk.barStart;
    int bar = currentBar() + (inBar ? 1 : 0);
    if (bar == 1) {
      if (run.pass == 1) score.keychange[1].key = newKey;
      cmds.key = newKey;
      return;
    }
    if (run.pass == 1) input::addKeyChange(bar, newKey, inBar);
    if (std::uint32_t* w = nextWord(notes.beamw, blk.ivx)) {
      setbit(*w, beamw::keyChange);
      addKeyAt(blk.ivx, nextNote(), newKey);
    }
    cmds.key = newKey;
    return;
  }
  if (!(blk.block == 1 && voiceOneBeforeFirstNote()))
    inputError(kcol, "Transposition must be at top of first input block!");
  if (run.pass == 2) notes.levelTranspose = signOf(sign1) * n;
  cmds.key = key;
  cmds.keyOffset = key - setup.isig;
  if (run.pass == 1) score.keychange[1].key = key;
}

// ---- Clef change "C" -----------------------------------------------------

// The note that marks where a clef change at time t is entered in the
// score: on staff 1 the clef-change note itself; otherwise the first note,
// searching the voices of staves 1 up to the changing staff, that starts
// exactly at t; failing that, the clef-change note.
static std::uint32_t* clefEntryNote(double t) {
  if (blk.iv > 1) {
    for (int iv = 1; iv <= blk.iv; ++iv) {
      for (int k = 1; k <= notes.nvmx[at(iv)]; ++k) {
        int ivx = notes.ivmx[at(iv)][at(k)];
        if (ivx == blk.ivx) continue;
        double start = 0.0;
        for (int ip = 1; ip <= notes.nn[at(ivx)]; ++ip) {
          if (std::fabs(start - t) < 0.001) return &notes.slurw[at(ivx)][at(ip)];
          start += notes.notedur[at(ivx)][at(ip)];
        }
      }
    }
  }
  return nextWord(notes.slurw, blk.ivx);
}

// Keeps the change in the staff's list, in time order (a later entry at
// the same time wins, as the note writers search from the last entry).
static void addClefChange(int column, double t, int clef) {
  std::size_t iv = at(blk.iv);
  int& n = cmds.nclef[iv];
  double barStart = blk.barStart;
  double barEnd = barStart + currentBarLength();
  int inBar = 0;
  for (int k = 1; k <= n; ++k)
    if (cmds.clefTime[iv][at(k)] > barStart - 0.001 && cmds.clefTime[iv][at(k)] < barEnd - 0.001) ++inBar;
  if (inBar + 1 >= limits::maxClefChangesPerBar)
    inputError(column, "Too many clef changes in one bar of a staff (limit is " +
                           std::to_string(limits::maxClefChangesPerBar - 1) + ")!");
  if (n == limits::maxClefChangesPerBlock)
    inputError(column, "Too many clef changes in one staff of an input block (limit is " +
                           std::to_string(limits::maxClefChangesPerBlock) + ")!");
  int k = ++n;
  while (k > 1 && cmds.clefTime[iv][at(k - 1)] > t + 0.001) {
    cmds.clefTime[iv][at(k)] = cmds.clefTime[iv][at(k - 1)];
    cmds.clefNumber[iv][at(k)] = cmds.clefNumber[iv][at(k - 1)];
    cmds.clefLevel[iv][at(k)] = cmds.clefLevel[iv][at(k - 1)];
    --k;
  }
  cmds.clefTime[iv][at(k)] = t;
  cmds.clefNumber[iv][at(k)] = clef;
  cmds.clefLevel[iv][at(k)] = clefMiddleLevel(clef);
}

// "C" and a clef letter or digit: the staff's clef from its next note on.
// That note gets slurw::clefChange and the clef number (the note reader sets
// them from blk.pendingClef); the staff's change list gets the time.
static void readClefChange() {
  int col = in.iccount;
  char c = nextChar();
  int clef = clefNumberOf(c);
  if (clef < 0) inputError(in.iccount, "Must have t,s,m,a,n,r,b,f or 1-7 after C!");
  expectBlank(nextChar());
  double t = notes.vtime[at(blk.ivx)];
  addClefChange(col, t, clef);
  if (std::uint32_t* w = clefEntryNote(t)) setbit(*w, slurw::clefEntry);
  blk.clefPending = true;
  blk.pendingClef = clef;
  cmds.clef[at(blk.iv)] = clef;
}

// ---- Repeats and double bars "R" -----------------------------------------

// "R" and any of l (left repeat), r (right repeat), d (double bar), D, b
// and z, marked on voice 1's next note; after voice 1's last note of the
// block they make the end-of-block symbol instead (endBlockCommands).
static void readRepeat() {
  int col = in.iccount;
  if (blk.ivx != 1) inputError(col, "Repeats can only go in voice 1!");
  char first = peekChar();
  std::uint32_t* slurw = nextWord(notes.slurw, 1);
  std::uint32_t* ornw = nextWord(notes.ornw, 1);
  char c = nextChar();
  bool heavy = false, barLine = false;  // "D"; "l", "r" or "d", which draw a line inside a bar
  do {
    base::BitFlag bit{};
    heavy = heavy || c == 'D';
    barLine = barLine || c == 'l' || c == 'r' || c == 'd';
    switch (c) {
      case 'l': bit = slurw::leftRepeat; break;
      case 'r': bit = slurw::rightRepeat; break;
      case 'd': bit = slurw::doubleBar; break;
      case 'D': bit = slurw::heavyDoubleBar; break;
      case 'b': bit = slurw::barOptionB; break;
      case 'z': bit = ornw::lineEnd; break;
      default: inputError(in.iccount, "Illegal character after \"R\" (repeat/double bar)!");
    }
    if (c == 'z') {
      if (ornw) setbit(*ornw, bit);
    } else if (slurw) {
      setbit(*slurw, bit);
    }
    c = nextChar();
  } while (c != ' ');
  // Inside a bar only a repeat or a double bar has a line to draw; a block
  // always ends at a bar line, so a voice inside its bar has notes to come.
  if (heavy && !barLine && notes.vtime[at(blk.ivx)] != blk.barStart)
    inputError(col, "\"RD\" alone is only allowed at a bar line!");
  cmds.repeatLetter = first;
  cmds.repeatIp = nextNote();
  cmds.repeatLine = in.linenum;
  cmds.repeatColumn = col + 1;
  cmds.repeatBar = barForMessage();
  cmds.repeatLineText = in.lineq;
}

// ---- Voltas "V" ------------------------------------------------------------

static void warnSecondVolta() {
  base::msgout("*******WARNING********");
  base::consoleOut("There is more than one volta in this input block.!");
  base::msgout("This may work in a score, but WILL NOT work in parts.");
  base::msgout("Safest to have only 1 volta per block, at the start of the block");
  inputWarning("There is more than one volta in this input block.!");
}

// "V" text: a volta starts at voice 1's next note.  A leading "b" or "x"
// ends the running volta there, closed or open; it may stand alone.
static void readVolta() {
  int col = in.iccount;
  if (blk.ivx != 1) inputError(col, "Voltas are only allowed in voice #1!");
  std::uint32_t* slurw = nextWord(notes.slurw, 1);
  char c = nextChar();
  if (c == 'b' || c == 'x') {
    if (slurw) {
      setbit(*slurw, slurw::voltaEnd);
      if (c == 'b') setbit(*slurw, slurw::voltaClosed);
    }
    c = nextChar();
  }
  std::string text;
  while (c != ' ') {
    text += c;
    c = nextChar();
  }
  if (text.empty()) return;
  if (++cmds.voltasInBlock > 1 && run.pass == 1) warnSecondVolta();
  if (cmds.nvolta == limits::maxVoltas)
    inputError(col, "Too many voltas in one piece (limit is " + std::to_string(limits::maxVoltas) + ")!");
  cmds.voltaText[at(++cmds.nvolta)] = text;
  if (slurw) setbit(*slurw, slurw::voltaStart);
}

// ---- "W", "B", "F" ---------------------------------------------------------

// "W" n: the minimum-space factor of the current bar.
static void readBarSpaceFactor() {
  nextChar();
  char stop = ' ';
  double x = readBodyNumber(stop);
  checkedReal(x, 0.0, maxFactor, numberColumn());
  expectBlank(stop);
  if (run.pass == 1) input::setSpacefac(currentBar(), x);
  cmds.spaceFactor[at(blk.nbarb + 1)] = x;
}

// ---- Size overrides "S" ----------------------------------------------------

// "S" n: the number of systems, then "P" n pages and "m" n the music size.
static void readSizeOverride() {
  int col = in.iccount;
  if (blk.block != 1) inputError(col, "\"S\" can only be in first input block!");
  char c = nextChar();
  if (!isDigit(c)) inputError(in.iccount, "A digit must follow \"S\"!");
  char stop = ' ';
  setup.nsyst = checkedInt(readDigits(stop), 0, limits::maxSystems, col + 1);
  while (stop != ' ') {
    char what = stop;
    if (what != 'P' && what != 'm') inputError(in.iccount, "Illegal character in \"S\" symbol!");
    c = nextChar();
    if (!isDigit(c)) inputError(in.iccount, "Must have a number here!");
    int valueCol = in.iccount;
    int value = readDigits(stop);
    if (what == 'P') setup.npages = checkedInt(value, 0, limits::maxSystems, valueCol);
    else setup.musicsize = checkedInt(value, 1, maxMusicSize, valueCol);
  }
  if (setup.npages > setup.nsyst) inputError(col, "Error in input file: npages > nsyst");
}

// ---- Dispatch and block hooks -----------------------------------------------

bool isScoreCommand(char c) { return c != ' ' && std::string_view("mCRVBPWTAKSLFhlw").find(c) != std::string_view::npos; }

void readScoreCommand() {
  switch (in.charq) {
    case 'm': readMeterChange(); break;
    case 'K': readKeyCommand(); break;
    case 'C': readClefChange(); break;
    case 'R': readRepeat(); break;
    case 'V': readVolta(); break;
    case 'W': readBarSpaceFactor(); break;
    case 'B': cmds.bassMidUp = !cmds.bassMidUp; break;
    case 'F': cmds.figuresRegistered = false; break;
    case 'S': readSizeOverride(); break;
    case 'L': readLineBreak(); break;
    case 'T': readTitle(); break;
    case 'P': readPageNumbers(); break;
    case 'A': readGlobalOptions(); break;
    default: readSizeOrText(); break;
  }
}

// The setup's instruments and clefs, kept for the movement breaks that
// choose new instruments from them.
static void takeSetup() {
  cmds.origNoinst = setup.noinst;
  int staff = 0;
  for (int i = 1; i <= setup.noinst; ++i) {
    cmds.origNsperi[at(i)] = setup.nsperi[at(i)];
    cmds.origNames[at(i)] = setup.inameq[at(i)];
    cmds.origClefs[at(i)] = setup.clefq.substr(at(staff), at(setup.nsperi[at(i)]));
    staff += setup.nsperi[at(i)];
  }
  for (int iv = 1; iv <= setup.nv; ++iv) cmds.clef[at(iv)] = clefNumberOf(setup.clefq[at(iv - 1)]);
  cmds.lastIndent = setup.fracindent;
  cmds.key = setup.isig;
}

// The volta marks of a note that move with it to the next block.
constexpr std::uint32_t voltaMarks = base::maskOf(slurw::voltaStart) | base::maskOf(slurw::voltaEnd) |
                                     base::maskOf(slurw::voltaClosed);

void beginBlockCommands() {
  resetScoreCommandsBlock();
  if (blk.block == 1) takeSetup();
  cmds.blockStartClef = cmds.clef;
  if (cmds.carryKey) {
    setbit(notes.beamw[1][1], beamw::keyChange);
    addKeyAt(1, 1, cmds.carryKeyValue);
    cmds.carryKey = false;
  }
  notes.slurw[1][1] |= cmds.carryVoltaBits & voltaMarks;
  cmds.carryVoltaBits = 0;
}

// An "R" after voice 1's last note puts its letter on the bar line that
// ends the block, which the next block's first bar draws: "D", "r", "d" and
// "b" there; before a movement break also "z".  At the end of the piece
// every letter is taken.  The first pass checks the letter once the next
// block is read and reports it where its "R" stood.
static void checkEndLetter() {
  char c = cmds.endLetter;
  if (c == ' ' || c == 'D' || c == 'r' || c == 'd' || c == 'b' || (c == 'z' && cmds.movementInBlock)) return;
  base::errshow(cmds.endLineText.data(), cmds.endColumn, cmds.endBar, cmds.endLine,
                std::string("Illegal symbol with \"R\" at end of input block:") + c);
  base::errstop();
}

// A change carried to the block's first note gives way to one read there.
bool keyChangeAt(int ip, int& key) {
  if (!testbit(notes.beamw[1][at(ip)], beamw::keyChange)) return false;
  bool found = false;
  for (int k = 1; k <= cmds.nkeyAt; ++k)
    if (cmds.keyAt[at(k)].ivx == 1 && cmds.keyAt[at(k)].ip == ip) {
      key = cmds.keyAt[at(k)].key;
      found = true;
    }
  return found;
}

// Where voice 1's bar b of the block begins (its first note).
static int barFirstNote(int b) { return b == 1 ? 1 : notes.barend[1][at(b - 1)] + 1; }

// A key change read in another voice belongs to voice 1's note that starts
// at its time, or to the next one when a note of voice 1 sounds across that
// time; after voice 1's last note it waits for the next block.  Returns
// false when it waits.
static bool keyChangeToVoiceOne(KeyChangeAt& c) {
  clearbit(notes.beamw[at(c.ivx)][at(c.ip)], beamw::keyChange);
  int time = 0;
  for (int j = 1; j < c.ip; ++j) time += notes.notedur[at(c.ivx)][at(j)];
  int ip = 1;
  for (int start = 0; ip <= notes.nn[1] && start < time; ++ip) start += notes.notedur[1][at(ip)];
  if (ip > notes.nn[1]) {
    cmds.carryKey = true;
    cmds.carryKeyValue = c.key;
    return false;
  }
  c = KeyChangeAt{1, ip, c.key};
  setbit(notes.beamw[1][at(ip)], beamw::keyChange);
  return true;
}

// A key change inside a bar of voice 1 is shown and heard from the next
// bar on, unless a repeat or double bar stands at its note: its mark moves
// to the first note of the next bar, or to the next block when the bar is
// the block's last.  The layout then counts it at that bar line, or, at a
// repeat or double bar, inside its own bar.
static void keyChangesToBarStarts() {
  int kept = 0;
  for (int k = 1; k <= cmds.nkeyAt; ++k) {
    KeyChangeAt& c = cmds.keyAt[at(k)];
    if (c.ivx != 1 && !keyChangeToVoiceOne(c)) continue;
    int b = 1;
    while (b <= blk.barsInBlock && notes.barend[1][at(b)] < c.ip) ++b;
    bool inside = b <= blk.barsInBlock && c.ip > barFirstNote(b);
    bool moves = inside;
    std::uint32_t sw = notes.slurw[1][at(c.ip)];
    for (base::BitFlag bit : {slurw::leftRepeat, slurw::rightRepeat, slurw::doubleBar, slurw::heavyDoubleBar})
      if (testbit(sw, bit)) moves = false;
    // The change read in this block is the layout's latest entry.
    if (run.pass == 1 && inside && score.nkeys > 1) {
      KeyChange& kc = score.keychange[at(score.nkeys)];
      if (moves) kc.inBar = false;
      else kc.bar = blk.barsBefore - blk.barsInBlock + b;
    }
    if (moves) {
      clearbit(notes.beamw[1][at(c.ip)], beamw::keyChange);
      if (b == blk.barsInBlock) {
        cmds.carryKey = true;
        cmds.carryKeyValue = c.key;
        continue;
      }
      c.ip = barFirstNote(b + 1);
      setbit(notes.beamw[1][at(c.ip)], beamw::keyChange);
    }
    cmds.keyAt[at(++kept)] = c;
  }
  cmds.nkeyAt = kept;
}

void endBlockCommands() {
  keyChangesToBarStarts();
  int ip = notes.nn[1] + 1;
  if (cmds.repeatIp >= ip) cmds.blockEndSymbol = cmds.repeatLetter;
  if (run.pass == 1) {
    checkEndLetter();
    bool atEnd = cmds.repeatIp >= ip;
    cmds.endLetter = atEnd ? cmds.repeatLetter : ' ';
    cmds.endLine = cmds.repeatLine;
    cmds.endColumn = cmds.repeatColumn;
    cmds.endBar = cmds.repeatBar;
    cmds.endLineText = cmds.repeatLineText;
  }
  if (ip > maxNotesPerVoice) return;
  std::uint32_t& slurw = notes.slurw[1][at(ip)];
  std::uint32_t& beamw = notes.beamw[1][at(ip)];
  for (base::BitFlag bit : {slurw::leftRepeat, slurw::rightRepeat, slurw::doubleBar, slurw::barOptionB, slurw::heavyDoubleBar})
    clearbit(slurw, bit);
  clearbit(notes.ornw[1][at(ip)], ornw::lineEnd);
  if (testbit(beamw, beamw::keyChange)) {
    cmds.carryKey = true;
    cmds.carryKeyValue = cmds.key;
    for (int k = 1; k <= cmds.nkeyAt; ++k)
      if (cmds.keyAt[at(k)].ivx == 1 && cmds.keyAt[at(k)].ip == ip) cmds.carryKeyValue = cmds.keyAt[at(k)].key;
    clearbit(beamw, beamw::keyChange);
  }
  // The key change list keeps only the block's own notes.
  int kept = 0;
  for (int k = 1; k <= cmds.nkeyAt; ++k)
    if (cmds.keyAt[at(k)].ivx != 1 || cmds.keyAt[at(k)].ip < ip) cmds.keyAt[at(++kept)] = cmds.keyAt[at(k)];
  cmds.nkeyAt = kept;
  cmds.carryVoltaBits = slurw & voltaMarks;
  slurw &= ~voltaMarks;
}

}  // namespace input
