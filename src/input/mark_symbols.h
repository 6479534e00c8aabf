// The symbols that decorate the notes around them: ornaments and the
// arpeggio, slurs and ties, dynamics, forced beams, grace groups, figures
// and user shifts.  Every reader is called with charq on the symbol's
// first character and leaves iccount on the blank that ends the symbol.
// Both passes read them the same way; the first pass only for the checks,
// except that the slur tables and the hairpins are kept by the second.
#pragma once

namespace input {

// Dispatch: reads the symbol when c starts one of these marks and returns
// true; false for any other character.
// reads: in, setup, blk, notes; writes: notes, blk, slurs, dyns, figs
bool readMarkSymbol(char c);

// Where a mark reader stands: inside an xtuplet the grammar of some marks
// is narrower and some messages differ.
struct MarkContext {
  bool inXtuplet = false;
  bool onFirstXtupletNote = false;  // only the xtuplet's first note has been read
};

// "o" + letter: an ornament of the last note or chord note read.
void readOrnament(const MarkContext& ctx);
// "?": one end of an arpeggio at the last note or chord note read.
void readArpeggio();
// "s", "t", "(", ")": a slur or tie mark.
void readSlur(const MarkContext& ctx);
// "D": a dynamic mark, a text dynamic or a hairpin end.
void readDynamic();
// "[" and "]": a forced beam starts at the next note, ends at the last one.
void readBeamStart();
void readBeamEnd();
// "G": a grace group, with its grace notes.
void readGraceGroup();
// A digit, "#", "-", "n", "x" or "_": a figure of the figured bass.
void readFigure(const MarkContext& ctx);
// "X": a user-defined shift.
void readShift();

// Hook of the note reader, once note ip's level and duration are stored:
// slurs opened with "(" get their level, and a group shift restarts at a
// change of note value.
void noteStored(int ip);
// Its two parts, in the slur and shift readers.
void completeSlurStarts(int ip);
// At a block start, before its first note: slurs opened with "(" at the end
// of a voice in the block before wait for the voice's first note.
void carrySlurStarts();
void continueGroupShift(int ip);

// The notes of an xtuplet after its first (the first note's reader calls
// it): members and the marks allowed between them, until notes worth count
// are read (filled so far by the first).  Every member gets duration 0 but
// the last, which gets groupDur, the whole group's.
void readXtupletGroup(int count, int filled, int groupDur);

}  // namespace input
