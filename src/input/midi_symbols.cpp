// "I": the MIDI sub-commands of a block.  Each is a letter and its value
// (or one value per instrument), written together up to the blank:
//   t n    tempo, quarter notes per minute     p x    pause of x quarter notes
//   i ...  programs, 1-128 or two-letter names  v ...  velocities, 1-128
//   b ...  balance (pan), 1-128                 T ...  transpositions, +/- semitones in octaves
//   g n    gap between notes, MIDI ticks        MR n, M, MP n   MidiMacro record, end, play
// A list gives one value per instrument, numbers separated by ":" (a
// two-letter name needs none).
#include "input/midi_symbols.h"

#include <algorithm>
#include <string>

#include "base/index.h"
#include "blockstate.h"
#include "input/lexer.h"
#include "input/numbers.h"
#include "input/symbol_cursor.h"
#include "inputline.h"
#include "midiinput.h"
#include "notestore.h"
#include "runstate.h"
#include "scorecommands.h"
#include "setup.h"

MidiInput midiin;

void resetMidiInputRun() {
  midiin.twovoice.fill(false);
  resetMidiInputPass();
}

void resetMidiInputPass() {
  for (int i = 0; i <= limits::maxStaves; ++i) midiin.origStaff[base::at(i)] = midiin.origInst[base::at(i)] = i;
  midiin.midirelacc = false;
  midiin.recording = false;
  midiin.recordingMacro = 0;
  midiin.recorded = 0;
  midiin.plays = 0;
  resetMidiInputBlock();
}

void resetMidiInputBlock() {
  midiin.ncommand = 0;
  for (MidiCommand& c : midiin.command) c = MidiCommand{' ', 0.0, {}};
}

namespace input {

using base::at;

namespace {

struct ProgramName {
  const char* name;
  int program;  // General MIDI program, 1-128
};

const ProgramName programNames[] = {
    {"pi", 1},  {"rh", 5},  {"ha", 7},  {"ma", 13}, {"or", 20}, {"gu", 25}, {"ab", 33},
    {"vl", 41}, {"va", 42}, {"vc", 43}, {"cb", 44}, {"tr", 57}, {"tb", 58}, {"tu", 59},
    {"fr", 61}, {"so", 65}, {"al", 66}, {"te", 67}, {"bs", 68}, {"ob", 69}, {"ba", 71},
    {"cl", 72}, {"fl", 74}, {"re", 75}, {"ct", 8},  {"vo", 55},
};

constexpr int digitRunLimit = 999999;  // a longer run of digits reads as this
// Tempo in quarter notes per minute: a quarter's length in microseconds
// must fit the tempo event's three bytes and be at least one.
constexpr int minMidiTempo = 4;
constexpr int maxMidiTempo = 60000000;
constexpr double maxMidiPause = 10000.0;  // quarter notes
constexpr int maxMidiTranspose = 120;     // semitones either way

// A run of digits starting at the current character: its value (held at
// 999999), with c on the character after it.
int readDigitRun(char& c) {
  int value = 0;
  c = charAt(in.iccount);
  while (isDigit(c)) {
    value = value < 100000 ? 10 * value + (c - '0') : digitRunLimit;
    c = nextChar();
  }
  return value;
}

MidiCommand& newCommand(char kind, int column) {
  if (midiin.ncommand == limits::maxMidiCommands)
    inputError(column, "Too many MIDI sub-commands in one input block (limit is " +
                           std::to_string(limits::maxMidiCommands) + ")!");
  MidiCommand& cmd = midiin.command[at(++midiin.ncommand)];
  cmd = MidiCommand{kind, 0.0, {}};
  return cmd;
}

// A value of 1 to 128 for each instrument, kept as 0 to 127.
void readRangeList(MidiCommand& cmd, char& c, const char* expected, const char* range) {
  c = nextChar();
  for (int i = 1; i <= setup.noinst; ++i) {
    if (i > 1 && c == ':') c = nextChar();
    int col = in.iccount;
    if (!isDigit(c)) inputError(col, expected);
    int n = readDigitRun(c);
    if (n < 1 || n > 128) inputError(col, range);
    cmd.perInstrument[at(i)] = n - 1;
  }
}

// Programs: numbers 1 to 128 or two-letter names, kept as 0 to 127.
void readPrograms(MidiCommand& cmd, char& c) {
  c = nextChar();
  for (int i = 1; i <= setup.noinst; ++i) {
    if (i > 1 && c == ':') c = nextChar();
    int col = in.iccount;
    int program = 0;
    if (isDigit(c)) {
      program = readDigitRun(c);
      if (program < 1 || program > 128) inputError(col, "Midi instrument number must be in range 1-128!");
    } else if (c >= 'a' && c <= 'z') {
      char second = nextChar();
      program = programOfName(c, second);
      if (program == 0) inputError(col, "Unrecognized 2-letter midi instrument name!");
      c = nextChar();
    } else {
      inputError(col, "Expected a midi instrument number here!");
    }
    cmd.perInstrument[at(i)] = program - 1;
  }
}

// Transpositions: a sign and a number of semitones, a whole number of
// octaves, for each instrument.
void readTranspositions(MidiCommand& cmd, char& c) {
  c = nextChar();
  for (int i = 1; i <= setup.noinst; ++i) {
    if (i > 1 && c == ':') c = nextChar();
    if (c != '+' && c != '-') inputError(in.iccount, "Expected \"+\" or \"-\" for midi transposition here!");
    int sign = signOf(c);
    c = nextChar();
    int col = in.iccount;
    if (!isDigit(c)) inputError(col, "Expected a number here!");
    // No note moved further than ten octaves has a MIDI pitch.
    int n = checkedInt(readDigitRun(c), 0, maxMidiTranspose, col);
    if (n % 12 != 0) inputError(col, "Midi transposition limited to multiples of 12!");
    cmd.perInstrument[at(i)] = sign * n;
  }
}

// A MidiMacro number after "MR" or "MP": 1 to 20, its first digit 1-9;
// col receives its column.
int readMacroNumber(char& c, int& col) {
  c = nextChar();
  col = in.iccount;
  if (c < '1' || c > '9') inputError(col, "Expected MidiMacro ID number here!");
  int n = readDigitRun(c);
  if (n > limits::maxMidiMacros) inputError(col, "MidiMacro ID cannot exceed 20!");
  return n;
}

// "M" and what follows it: "R" n records MidiMacro n, "P" n plays it, any
// other character but a digit ends the recording and is read on as the
// next sub-command.
void readMidiMacro(char& c) {
  int mcol = in.iccount;
  c = nextChar();
  if (c == 'R') {
    if (midiin.recording) inputError(in.iccount, "You tried to record a MidiMacro while already recording!");
    int col = 0;
    int n = readMacroNumber(c, col);
    midiin.recording = true;
    midiin.recordingMacro = n;
    newCommand('R', mcol).value = n;
  } else if (c == 'P') {
    int col = 0;
    int n = readMacroNumber(c, col);
    if (midiin.recording) inputError(col, "You tried to play a MidiMacro before ending recording!");
    if ((midiin.recorded & (1u << n)) == 0) inputError(col, "Cannot play a MIDI macro before recording it!");
    if (midiin.plays == limits::maxMidiPlays)
      inputError(col, "Too many MidiMacros played in one piece (limit is " + std::to_string(limits::maxMidiPlays) +
                          ")!");
    ++midiin.plays;
    newCommand('P', mcol).value = n;
  } else if (isDigit(c)) {
    inputError(in.iccount, "Illegal character in MidiMacro sub-command!");
  } else {
    if (!midiin.recording) inputError(mcol, "You tried to end a MidiMacro before starting one!");
    midiin.recording = false;
    midiin.recorded |= 1u << midiin.recordingMacro;
    newCommand('E', mcol).value = midiin.recordingMacro;
  }
}

}  // namespace

void takeMovementInstruments(int noinst, const std::array<int, limits::maxStaves + 1>& inst) {
  int iv = 0;
  for (int i = 1; i <= noinst; ++i) {
    int orig = inst[at(i)];
    midiin.origInst[at(i)] = orig;
    int first = 1;
    for (int j = 1; j < orig; ++j) first += cmds.origNsperi[at(j)];
    for (int k = 0; k < cmds.origNsperi[at(orig)] && iv < limits::maxStaves; ++k) midiin.origStaff[at(++iv)] = first + k;
  }
}

int programOfName(char first, char second) {
  for (const ProgramName& p : programNames)
    if (p.name[0] == first && p.name[1] == second) return p.program;
  return 0;
}

void readMidiSymbol() {
  int icol = in.iccount;
  if (blk.ivx != 1 || notes.nn[1] != 0) inputError(icol, "MIDI stuff only allowed at start of block!");
  if (run.pass == 1) run.midiRequested = true;
  char c = nextChar();
  while (c != ' ') {
    int col = in.iccount;
    switch (c) {
      case 't': {
        if (midiin.recording) inputError(col, "Cannot change MIDI tempo while recording a MidiMacro!");
        nextChar();
        // A quarter lasts 60000000 / tempo microseconds, kept in three bytes
        // and at least one microsecond.
        int tempo = checkedInt(readBodyNumber(c), minMidiTempo, maxMidiTempo, col + 1);
        newCommand('t', col).value = tempo;
        break;
      }
      case 'p': {
        c = nextChar();
        if (!startsNumber(c)) inputError(in.iccount, "Expected a number here for the pause!");
        double x = checkedReal(readBodyNumber(c), 0.0, maxMidiPause, col + 1);
        newCommand('p', col).value = x;
        break;
      }
      case 'i': readPrograms(newCommand('i', col), c); break;
      case 'v': {
        MidiCommand& cmd = newCommand('v', col);
        readRangeList(cmd, c, "Expected a midi velocity number here!", "Midi velocity must be in range 1-128!");
        // A note-on of velocity 0 would silence the note: 1 is the softest.
        for (int& v : cmd.perInstrument) v = std::max(v, 1);
        break;
      }
      case 'b':
        readRangeList(newCommand('b', col), c, "Expected a balance number here!", "Midi balance must be in range 1-128!");
        break;
      case 'T': readTranspositions(newCommand('T', col), c); break;
      case 'g': {
        c = nextChar();
        if (!isDigit(c)) inputError(in.iccount, "Expected an integer here for the midi gap!");
        int gcol = in.iccount;
        newCommand('g', col).value = checkedInt(readDigitRun(c), 0, maxDigitsValue, gcol);
        break;
      }
      case 'M': readMidiMacro(c); break;
      default: inputError(col, "Illegal character in MIDI input data!");
    }
  }
}

}  // namespace input
