// The macros the second pass writes around the bars: bar counts, bar-line
// kinds, voltas, system and page breaks with their meter and key change
// forms, movement breaks, and the end of the piece.  Each function writes
// (when texon) and returns what the driver must keep; the driver decides
// when each is due.
#pragma once

#include <string>

#include "scorecommands.h"

namespace tex {

// "% Bar count" and the bar's shown number.
void writeBarCount(int shownNumber);

// Bar-line marks on voice 1's first note of a bar, with the end-of-block
// symbol of the previous block already added.
struct BarLineMarks {
  bool heavyDouble;  // "D"
  bool lineEnd;      // "z": the system may end here without a bar rule
  bool doubleBar;    // "d"
  bool leftRepeat;   // "l"
  bool rightRepeat;  // "r"
};

// Adds the end-of-block symbol of the previous block ("D", "r", "d", "b" or
// "E" for none) to the marks; any other letter stops the run.
void addEndSymbol(char symbol, BarLineMarks& marks);

// The bar-line kind at the start of a bar.  Returns the extra fixed width
// in points it costs the system.  With a movement break pending the line-end
// mark writes nothing and becomes the end symbol "z" instead.
double writeBarLine(const BarLineMarks& marks, bool systemStart, bool movementPending, double headwidth,
                    char& endSymbol);

// "\endvoltabox" for a closed volta end, "\endvolta" for an open one.
void writeVoltaEnd(bool closed);
// "\Setvolta{" and the volta's text up to its first blank.
void writeVoltaStart(const std::string& text);

// The bar after a multibar rest that opens with a clef change: the rest's
// next-bar text runs once with room for the clef (0.55 x musicsize points).
void writeAfterMultibarRest(int musicsize);

// A left repeat at the first bar of a system.
void writeSystemStartLeftRepeat();

// "\starteq%" at the first system of a page, "\endeq%" at the system before
// a page's last one (option "e").
void writeEqMark(bool firstOfPage, bool beforeLastOfPage);

// The hard space after a bar whose last notes carry a user shift of s points.
void writeUserShiftSpace(double s);


// Base raise of the bar numbers in internotes less one half: 4 when the key
// of bar 1 has three sharps and the top staff's clef letter is "t", else 3.
int barNumberBase(int key, char topClef);

// The slur tables need a look only when an upward slur of the top staff is
// open and the bar's shown number is at least as long as the key is wide.
bool needsTopSlurLookup(int shownNumber, int topSlurLevel, int keyAccidentals);

// The raise of the bar number over an open top slur: topSlurLevel less the
// top staff's middle line, the base and 1, at least 0.  When it is 1 or
// more, writes the new "\raisebarno".  Returns the raise.
int writeBarNumberRaise(int topSlurLevel, int topMiddle, int rbase);
// Back to the base raise after a system start that raised it.
void writeRaiseReset(int rbase);

// The end code of a movement: 1 heavy double bar, 2 double bar, 3 right
// repeat, 4 plain bar, 5 no bar rule, from voice 1's first note of the bar
// and the end-of-block symbol ("Ddrbz", "E" counting as "D").  The symbol
// returns to "E".  A symbol outside the list stops the run.
int movementEndCode(bool doubleBarMark, bool rightRepeatMark, char& endSymbol);

// The movement break lines of m (its number, indentation and "c"): the
// bar-number restart for "c", "\newmovement", the meter of the new
// movement, its key when it changes at this bar and its indentation (none
// when it is below -0.1).
void writeMovementBreak(const MovementRequest& m, int endCode, int meterNum, int meterDen, bool keyChange, int key,
                        double linewidth);

// What changes where a new system starts.
struct SystemChange {
  bool newPage;          // the system begins a new page
  bool keyChange;        // the key changes at its first bar
  int key;               // the key from this bar: sharps > 0, flats < 0
  bool meterChange;      // a meter change is pending
  int meterNum;          // the new printed meter
  int meterDen;          //   (denominator 0: not printed)
  bool movementPending;  // a movement break was written at this system start
};

// What a page break needs of the page that ends and the page that begins.
struct PageChange {
  double endingSysgap;   // sysgap of the page that ends
  bool largeInForce;     // the ending page is in the large staff-distance form
  double newStaffdist;   // staff distance of the new page
  bool largeAllowed;     // the large form is permitted now (toggled by "Av")
};

// The system or page break with the change forms that the change needs.
// Returns whether the new page is in the large staff-distance form (for a
// break within a page, whether the current one still is: largeInForce).
bool writeSystemBreak(const SystemChange& c, const PageChange& p);

// The change forms at a bar inside a system (meter and key changes there).
void writeBarChange(bool keyChange, int key, bool meterChange, int meterNum, int meterDen);

// Where a bar stands in its system, for the change forms at it.
enum class BreakKind { InsideSystem, SystemStart, PageStart };

// The third argument of a multibar rest at its bar, in points: room for what
// stands at the bar's start.  firstBar: the first bar of the piece without a
// left repeat; oldKey/newKey: the keys before and after a key change there.
double multibarRestOffset(BreakKind where, bool firstBar, bool keyChange, bool meterChange, bool meterPrinted,
                          int oldKey, int newKey, int musicsize);

// The end of the piece: an open volta is closed, then the final bar by the
// end symbol ("r", "d", "b", "z", "E"), the page end and "\bye".  A trial
// pass writes and prints nothing.
void writeEndOfPiece(bool voltaOpen, char endSymbol, double sysgap, bool largeInForce);

// The length of a page end in interlines: 0.25 x the page's gap before it
// was halved, with one decimal in 3 columns (4 from 9.95).
std::string pageEndLength(double sysgap);

}  // namespace tex
