// The note store: every note, rest and chord note of the current input
// block, as fixed tables the bar writers read instead of the input text.
// Voices (ivx) and notes (ip) are 1-based; index 0 is unused.  The packed
// words are written and read only through their named fields (notewords.h)
// with the operations of base/bit_fields.h.
#pragma once

#include <array>
#include <cstdint>

#include "capacities.h"

constexpr int maxNotesPerVoice = limits::notesPerVoice;  // notes and rests of one voice in one block
constexpr int maxBarsPerBlock = limits::barsPerBlock;    // bars of one voice in one block

template <typename T>
using VoiceNotes = std::array<std::array<T, maxNotesPerVoice + 1>, limits::maxVoices + 1>;
template <typename T>
using PerVoice = std::array<T, limits::maxVoices + 1>;
template <typename T, int N>
using PerVoiceList = std::array<std::array<T, N + 1>, limits::maxVoices + 1>;

constexpr int middleCLevel = 29;  // level of middle C, the reference of a voice's first relative note
constexpr int segnoDefaultHeight = 12;  // a segno's height without "-" digits: clear above the staff

struct NoteStore {
  // Per note, [ivx][ip].
  VoiceNotes<int> nolev;             // staff level of the note (middle C 29); rests: position code (0, 2, -4, 100 + offset)
  VoiceNotes<int> notedur;           // duration in ticks; xtuplet members 0 but the last, which holds the group's total
  VoiceNotes<std::uint32_t> beamw;   // packed word 1: chord, forced-beam and grace placement flags
  VoiceNotes<std::uint32_t> accw;    // packed word 2: accidental, accidental shift, xtuplet and stem options
  VoiceNotes<std::uint32_t> slurw;   // packed word 3: slur/tie marks, stem direction, beam options, bar-line marks
  VoiceNotes<std::uint32_t> restw;   // packed word 4: rest flag, xtuplet number shifts, dot shift and other marks
  VoiceNotes<std::uint32_t> ornw;    // packed word 5: ornaments, arpeggio, caesura and breath marks
  VoiceNotes<int> chordbot;          // lowest level of the chord on a main note (beamw::chordMain), main note included
  VoiceNotes<int> chordtop;          // highest level of that chord

  // Per voice and staff.
  PerVoice<int> nn;     // nn[ivx]: notes and rests stored so far for voice ivx in this block
  PerVoice<int> vtime;  // vtime[ivx]: ticks elapsed in voice ivx since the block start
  std::array<std::array<int, maxBarsPerBlock + 1>, limits::maxVoices + 1> barend;  // barend[ivx][k]: nn when bar k of the block was completed
  std::array<int, limits::maxStaves + 1> nvmx;   // nvmx[iv]: voices on staff iv in this block, 1 or 2
  std::array<std::array<int, 3>, limits::maxStaves + 1> ivmx;  // ivmx[iv][k]: ivx of staff iv's k-th voice, 0 when none
  int lastChordNote;    // chord-table index of the chord note read last, 0 when a note or rest was read last

  // Chord notes of the block, in input order right after their main note; [1..ncrd].
  int ncrd;                                                    // chord notes stored
  std::array<std::uint32_t, limits::maxChordNotes + 1> crdat;  // main note's ip (0-7), ivx (8-11), level (12-18), accidental and options
  std::array<std::uint32_t, limits::maxChordNotes + 1> crdacc; // dot shift (0-13), accidental shifts (14-26), accidental rank (27-29)
  std::array<std::uint32_t, limits::maxChordNotes + 1> crdorn; // ornaments, in the layout of ornw::ornaments

  // Grace groups of the block [1..ngrace] and their notes [1..].
  int ngrace;                                              // grace groups stored
  std::array<int, limits::maxGraceGroups + 1> grv;         // voice of the group
  std::array<int, limits::maxGraceGroups + 1> grp;         // ip of the note the group is attached to
  std::array<bool, limits::maxGraceGroups + 1> grafter;    // it follows that note ("A", "W"); else it precedes it
  std::array<int, limits::maxGraceGroups + 1> grn;         // grace notes of the group (default 1)
  std::array<int, limits::maxGraceGroups + 1> grfirst;     // index of its first note in grlev/gracc
  std::array<int, limits::maxGraceGroups + 1> grmult;      // beam multiplicity (default 1)
  std::array<bool, limits::maxGraceGroups + 1> grup;       // stems up (default true)
  std::array<bool, limits::maxGraceGroups + 1> grslur;     // slurred to its main note
  std::array<bool, limits::maxGraceGroups + 1> grx;        // the "x" flag of the group
  int ngracenotes;                                         // grace notes stored, all groups
  std::array<int, limits::maxGraceNotes + 1> grlev;        // level of the grace note
  std::array<int, limits::maxGraceNotes + 1> gracc;        // accidental: 0 none, 1 flat, 2 sharp, 3 natural, + 4 doubled

  // Forced beams, per voice [ivx][1..fbcount].
  PerVoice<int> fbcount;                                   // forced beams of the voice in this block
  PerVoiceList<char, limits::maxForcedBeams> fbdir;        // 'x' none given, 'u', 'l' or 'f'
  PerVoiceList<double, limits::maxForcedBeams> fbstart;    // start time, ticks from the block start
  PerVoiceList<double, limits::maxForcedBeams> fbend;      // end time, ticks from the block start

  // Trills of the block [1..ntrill].
  int ntrill;                                              // trills stored
  std::array<int, limits::maxTrills + 1> trillIvx;         // voice of the trilled note
  std::array<int, limits::maxTrills + 1> trillIp;          // its ip
  std::array<double, limits::maxTrills + 1> trillLength;   // length of the wavy line, 0 for a plain "tr"

  // Shifted dots, per voice [ivx][1..ndotmv], in note order (restw::dotShift marks the notes).
  PerVoice<int> ndotmv;                                    // shifted dots of the voice in this block
  PerVoiceList<double, limits::maxDotShifts> dotxshift;    // horizontal dot shift, note-head widths
  PerVoiceList<double, limits::maxDotShifts> dotyshift;    // vertical dot shift, levels; 0 when only one number was given

  // Shifted ornaments and caesura/breath marks of the block, one packed word each.
  int nornshift;                                                  // shifted ornaments stored
  // One word per shifted ornament, fields ornshift:: of notewords.h.
  std::array<std::uint32_t, limits::maxOrnamentShifts + 1> ornshift;
  int ncaesura;                                                   // caesura and breath marks stored
  // One word per caesura or breath mark, fields caesura:: of notewords.h.
  std::array<std::uint32_t, limits::maxCaesuras + 1> caesura;
  int segnoHeight;  // height of the block's segno ("og"), levels above the bottom line of the staff

  // User-defined shifts, per voice [ivx][1..nushift] (restw::userShiftS, groupShiftStart and groupShiftEnd mark the notes).
  PerVoice<int> nushift;                                   // user-defined shifts of the voice in this block
  PerVoiceList<double, limits::maxUserShifts> ushift;      // shift amount, points

  // Single user-defined shifts, per voice [ivx][1..nsingle] (ornw::shiftBefore of the note after
  // the shift, or restw::shiftAfter of the note before it at a bar line or voice end).
  PerVoice<int> nsingle;                                       // single shifts of the voice in this block
  PerVoiceList<double, limits::maxSingleShifts> singleShift;   // shift amount, points
  PerVoiceList<double, limits::maxSingleShifts> singleTime;    // where it stands, ticks from the block start

  // Kept from block to block.
  int lastlev;          // level of the note read last: the reference of relative octaves
  std::array<std::array<int, 3>, limits::maxStaves + 1> lastlevs;  // lastlevs[iv][k]: lastlev at the end of staff iv's k-th voice's previous block
  std::array<bool, limits::maxStaves + 1> secondVoiceSeen;  // staff iv had a second voice since its first voice last ended
  int levelTranspose;   // t: levels added to every note by a transposition ("K"), 0 for none
};

extern NoteStore notes;

// Per pass: an empty store, every lastlevs at middle C, no transposition.
void resetNoteStorePass();
// Per block: empty voices and lists; lastlevs and the transposition stay.
void resetNoteStoreBlock();
