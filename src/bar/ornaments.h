// The marks attached to a note: ornaments and articulations with their
// places above or below it, trills with their wavy line, arpeggios,
// caesuras and breath marks, moved augmentation dots and user-defined
// horizontal shifts.  Each writer builds a short TeX text; the bar writer
// and the chord-note writer put it in front of the note's own macro.
#pragma once

#include <cstdint>
#include <string>

namespace bar {

// Where an ornamented note (or chord note) stands.
struct OrnamentPlace {
  int ivx, ip;        // the note (for a chord note: its main note)
  int level;          // level of the note or chord note
  int middle;         // middle line of the staff
  char side;          // stem side: 'u' up, 'l' down (the beam's side in a drawn beam)
  int duration;       // written value in ticks (a stem below 64, a long fermata from 48)
  bool rest;          // the note is a rest
  bool chordLowest;   // the lowest note of a chord
  bool chordHighest;  // the highest note of a chord
  bool inChord;       // the note belongs to a chord
  int chordLevel;     // 0 for a main note, the chord note's level for a chord note (key of its shifts)
  int floor;          // ornaments other than parentheses and articulations stay 3 levels above it; 0 none
};

// The text of every ornament of word (ornw::ornaments, the segno excepted),
// highest bit first, each as its macro and the pitch letter of its level.
// reads: notes (ornament shifts, trills), beams (beam-side levels)
std::string ornamentText(std::uint32_t word, const OrnamentPlace& p);

// A trill on note ip of voice ivx whose ornament bits are word: a plain "tr"
// for length 0, else "\Trille" ("\trille" for "Tt") with its wavy line over
// that many note skips.  pitch: the letter of its level.
// reads: notes (trill list)
std::string dotrill(int ivx, int ip, std::uint32_t word, const std::string& pitch);

// One end of an arpeggio at time (ticks from the bar start) on staff iv:
// the first end met is kept and nothing is written; the second writes the
// arpeggio from the lower end to the upper.
// reads, writes: barmarks
std::string arpeggioText(double time, int iv, int level, int middle);

// The caesura or breath mark of note ip of voice ivx (caesura list).
// reads: notes
std::string putbc(int ivx, int ip);

// A dot (d 0) or double dot (d 1) of the next note moved x note heads right
// and y levels up.
std::string dotText(double x, double y, int d);

// A user shift before (after false) or after note ip of voice ivx, which
// starts or ends one: "\off" by its points, back again after it.
// reads: notes
std::string userShiftText(bool after, int ivx, int ip);

// The marks of chord note k of main note ip of voice ivx, written before
// its head: its moved dot (dotMovedDown: the "Ad" move of a dot on a line),
// its ornaments and an arpeggio end at it.
// reads: notes, barmarks.note; writes: the output line, barmarks
void writeChordNoteMarks(int ivx, int ip, int k, bool dotMovedDown);

}  // namespace bar
