// Small operations every note writer shares: pitch letters with relative
// octave marks, integer macro arguments, the middle staff line at a note,
// the duration index, the dotted-note test, stem directions and the printed
// level of a rest.
#pragma once

#include <cstdint>
#include <string>

namespace tex {

// The octave marks in force for pitch letters (MusiXTeX's own octave shift
// since the start of the staff's part of the note section); the bar writer
// resets it wherever MusiXTeX does: at every staff, "\nextvoice" and section.
extern int lastOctave;

// The pitch letter of a level: the letter alone when its octave is the one
// in force, else "{", the octave marks (' up, ` down), the letter and "}".
// On a staff whose middle line is 23 (bass) the letter is upper case, and
// its octave marks count from MusiXTeX's upper-case octave.
std::string noteLetter(int level, int middleLine);
// A pitch letter standing right after a macro name: a lone letter gets a
// blank in front, or TeX would read it as part of the name.
std::string afterMacroName(const std::string& pitch);
// noteLetter in that form.
std::string noteLetterAfterMacro(int level, int middleLine);
// The separator in front of staff iv (2 and up) in a note section: "|"
// after a staff of the same instrument, "&" after an instrument's last staff.
std::string separatorBefore(int iv);
// The separators that lead a note section from staff 1 to staff iv.
std::string separatorsTo(int iv);
// The middle-line level of staff iv at the time (ticks from the bar start)
// of a note, from the clef changes of the bar.
int ncmid(int iv, double time);
// Integer part of log2(ticks) (+ 0.0001): 16 -> 4, 24 -> 4, 64 -> 6.
int log2dur(int ticks);
// A note whose duration is not a power of two (xtuplet members excluded).
bool isDotted(int ivx, int ip);
// Stem of a one-voice group: down when the mean level is on or above the
// middle line, up otherwise; up on the bass middle line with the "B" toggle
// (cmds.bassMidUp) on.
char stemDir(double meanLevel, int middleLine);
// Stem of a single note: forced, else by level on a one-voice staff, else
// up for a staff's second voice and down for its first.
char noteStemDir(int level, int middleLine, std::uint32_t slurw, int voicesOnStaff, int ivx, int nv);
// The printed level of a note or rest; a rest sits at its own offset from
// the middle line, moved by side and the beam multiplicity next to it.
int restLevel(int level, std::uint32_t restw, int side, int middleLine, int multiplicity);

// The last stem direction a note writer chose ('u' or 'l').
extern char lastStemDir;

}  // namespace tex
