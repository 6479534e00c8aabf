// What the score-level commands of the body leave for the second pass and
// the writers: the key and meter in force, the end-of-block bar symbol, a
// pending movement break, voltas, titles, headers and page numbers, the
// global options, and per staff the clef in force and the clef changes of
// the block.  The first pass puts what the layout needs into the tables of
// scorelayout.h instead; both passes read every command the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "capacities.h"

// The accidental fit margin of "As": no accidental ever fits before its note.
constexpr double accfitNever = 1000000.0;

// Texts of a title block or header: at most this many characters are kept.
constexpr int titleTextLength = 120;
constexpr int headerTextLength = 80;

// A movement break ("L" n "M"...), from the reading of its block until the
// second-pass driver writes it at the start of its system.
struct MovementRequest {
  bool pending;       // read and not yet written
  int number;         // movement number after "+", 0 when none
  double indent;      // indentation of its first system, fraction of the line width (below -0.1: keep the current one)
  bool continueBars;  // "c": the bar numbers go on from the previous movement instead of starting again
  int names;          // "r": 1 names shown ("+", or "n"), 0 not shown ("-"), -1 left as they are
  int newNoinst;      // "n" k: instruments of the new movement, 0 when the instruments stay
  std::array<int, limits::maxStaves + 1> newInst;  // newInst[1..k]: their numbers in the setup's list
};

// A key change of the block: the note it takes effect at and the new key.
struct KeyChangeAt {
  int ivx;  // voice of the note (1-based)
  int ip;   // the note (1-based within the block)
  int key;  // the key from that note on: sharps > 0, flats < 0
};
// One key change may be read per block; one more may be carried to its
// first note from the end of the block before.
constexpr int maxKeyChangesPerBlock = 2;

struct ScoreCommands {
  // Key and meter.
  int key;            // key in force after the changes read so far: sharps > 0, flats < 0
  int keyOffset;      // transposed key less the setup's key, added to every key change ("K")

  // Bar lines, voltas and breaks.
  MovementRequest movement;  // the movement break read last
  double lastIndent;    // indentation a movement break without "i" takes: the setup's, then the last movement's
  int nvolta;           // voltas with a text read so far in the pass
  std::array<std::string, limits::maxVoltas + 1> voltaText;  // voltaText[1..nvolta]: their texts, in reading order

  // Titles and headers (written by the title writer).
  std::string instrumentTitle;  // "Ti": the instrument line of the title block, at most 120 characters
  std::string title;            // "Tt": the title of the piece
  std::string composer;         // "Tc": the composer line
  bool titlesPending;           // a "T" line was read and the title block is not yet written
  int titleShift;               // the signed number after "Tt": levels the title block moves up, 0 when none
  std::string headerText;       // "h": the header text, at most 80 characters
  int headerOffset;             // its vertical offset, the signed number after "h"
  bool headerPending;           // a header was read and not yet written
  std::string textLine;         // "l": the text line
  bool textLinePending;         // a text line was read and not yet written
  bool pageNumbers;             // a "P" was read and its page numbers are not yet written
  int firstPageNumber;          // number of the page where "P" stands, 1 when none or 0 was given
  char pageSide;                // 'l' or 'r': that page is a left-hand or right-hand page; ' ' when not said
  int pageHeaderMode;           // centred header after "c": 0 none, 1 the text below, 2 the title
  std::string pageHeaderText;   // that header text

  // Global options ("A", "B", "F").
  bool largeFormAllowed;   // a page may end in the large staff-distance form; "Av" toggles it
  bool postscriptSlurs;    // "Ap": slurs and hairpins are drawn by the postscript macros
  bool breakTies;          // "Apl": ties open at a system break are ended and started again
  double accfit;           // margin of the accidental fit test in note-head widths; 0.9, "As" 1,000,000
  double accwidth;         // accidental width of the bar writer's space pass; 0.7, "Ab" makes it accfit
  bool dotsMoved;          // "Ad": dots of a two-voice staff's first voice are moved
  bool eqMarks;            // "Ae": the driver writes "\starteq" and "\endeq" around each page's systems
  bool figuresRegistered;  // figures count for the layout; "F" clears it
  bool bassMidUp;          // "B" toggles it: a one-voice group on the bass middle line takes its stem up
  std::array<bool, limits::maxStaves + 1> fullSize;  // fullSize[iv]: staff iv is drawn at full size; "AS" "-" clears it

  // Clefs, per staff [iv].
  std::array<int, limits::maxStaves + 1> clef;            // clef number in force (0 t ... 6 b, 7 f) after what was read
  std::array<int, limits::maxStaves + 1> blockStartClef;  // the clef number at the start of the current block

  // The setup's own instruments, which "n" of a movement break chooses from.
  int origNoinst;                                              // instruments of the setup
  std::array<int, limits::maxStaves + 1> origNsperi;           // origNsperi[i]: staves of instrument i
  std::array<std::string, limits::maxStaves + 1> origNames;    // origNames[i]: its name
  std::array<std::string, limits::maxStaves + 1> origClefs;    // origClefs[i]: the clef letters of its staves

  // Carried from the end of one block to voice 1's first note of the next:
  // marks read after voice 1's last note (key change, volta start and end).
  bool carryKey;        // beamw::keyChange, with the key below
  int carryKeyValue;    // the key it brings
  std::uint32_t carryVoltaBits;  // slurw::voltaStart, 9 and 10 as they were set
  // First pass: the end-of-block letter of the block before, still to be
  // checked against this block (' ' when none), and where its "R" was read.
  char endLetter;
  int endLine;           // input line (linenum)
  int endColumn;         // column of the letter
  int endBar;            // bar number of the error report
  std::array<char, limits::lineLength + 1> endLineText;  // the line as read, [1..128]

  // The block just read.
  char blockEndSymbol;   // the letter after an "R" that followed voice 1's last note, 'E' when none
  char repeatLetter;     // first letter of the last "R" read, ' ' when none
  int repeatIp;          // the note of voice 1 it marks (1-based); past voice 1's last note: the block's end
  int repeatLine;        // input line of that "R" (linenum)
  int repeatColumn;      // column of its first letter
  int repeatBar;         // bar number of the error report there
  std::array<char, limits::lineLength + 1> repeatLineText;  // its line as read, [1..128]
  bool movementInBlock;  // a movement break was read in the block
  int voltasInBlock;     // voltas with a text read in the block
  int keyChangesRead;    // key changes read in the block (at most one)
  bool meterChanged;     // a meter change was read in the block
  int nkeyAt;            // entries of keyAt
  std::array<KeyChangeAt, maxKeyChangesPerBlock + 1> keyAt;  // keyAt[1..nkeyAt]
  std::array<double, limits::barsPerBlock + 2> spaceFactor;   // spaceFactor[k]: "W" number of bar k of the block, -1 none
  // Clef changes of the block per staff [iv][1..nclef], in time order.
  std::array<int, limits::maxStaves + 1> nclef;
  std::array<std::array<double, limits::maxClefChangesPerBlock + 1>, limits::maxStaves + 1> clefTime;  // ticks from the block start
  std::array<std::array<int, limits::maxClefChangesPerBlock + 1>, limits::maxStaves + 1> clefNumber;  // the new clef, 0-7
  std::array<std::array<int, limits::maxClefChangesPerBlock + 1>, limits::maxStaves + 1> clefLevel;   // its middle-line level
};

extern ScoreCommands cmds;

// Per pass: every option at its default, nothing pending or carried.  The
// fields that come from the setup are set at the first block.
void resetScoreCommandsPass();
// Per block: the block's own fields.
void resetScoreCommandsBlock();
