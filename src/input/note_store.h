// Procedures on the note store: the level and duration encodings, the
// checked additions to its lists, and the changes at a voice switch.
#pragma once

namespace input {

// Level of a note letter a-g in an octave (4 is the octave from middle C):
// pitch class (c 0 ... b 6) + 7 x octave + transposition + 1.
int letterLevel(char letter, int octave);
// Level of a letter given without an octave: the one nearest to ref, from
// three steps below to three steps above it (four steps up resolve down).
int relativeLevel(char letter, int ref);
// Ticks of a duration digit (0 whole 64, 2 half 32, 4 quarter 16, 8 eighth 8,
// 1 sixteenth 4, 3 32nd 2, 6 64th 1, 9 breve 128), x3/2 rounded down when
// dotted; 0 for a digit that stands for no duration (5, 7).
int noteTicks(int digit, bool dotted);
// The duration digit whose plain value is ticks, or -1 when there is none.
int digitOfTicks(int ticks);

// Checked additions to the lists of the block; each returns the new entry's
// index, or stops with "Too many ... (limit is n)!" reported at column.
int newChordNote(int column);
int newGraceGroup(int column);
int newGraceNotes(int count, int column);  // index of the first of count new grace notes
int newForcedBeam(int ivx, int column);
int newTrill(int column);
int newDotShift(int ivx, int column);
int newOrnamentShift(int column);
int newCaesura(int column);
int newUserShift(int ivx, int column);
int newSingleShift(int ivx, int column);
int newSlurRecord(int column);     // the slur tables
int newDynamic(int column);        // the dynamics list
int newDynamicText(int column);    // its texts
int newFigure(int column);         // the figure list

// Empties the five packed words of every note of voice ivx.
void clearVoiceWords(int ivx);
// A second voice begins on staff iv: the first voice's rests at the default
// level (0) move up to -4 to make room for it.
void moveRestsForSecondVoice(int iv);

}  // namespace input
