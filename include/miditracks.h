// The MIDI collector's tables: the event bytes of every track, already
// encoded as the MIDI file holds them, and what the collector needs to go
// on storing: where each track stands in time, its settings, the notes a
// tie holds on, the accidentals of the bar, the MidiMacros and the sections
// the file is copied from.  Filled by the final second pass, read by the
// MIDI file writer.
//
// Tracks 0 .. nmidi-1 are the voice tracks, track nmidi the conductor
// track (tempo, meter and key).  Times are kept twice: the score time a
// track has reached, in 64ths (a real number, for xtuplets), and the file
// time of its last event, in MIDI ticks (240 per quarter note).  A MIDI
// tick time is the score time x 15 rounded, plus the ticks of the
// MidiMacros replayed before it.
#pragma once

#include <array>
#include <cstdint>

#include "capacities.h"

constexpr int midiTicksPer64th = 15;     // MIDI ticks of a 64th note: 240 per quarter
constexpr int midiLevelBase = 64;        // barShift index of level 0
constexpr int midiLevelSlots = 256;      // levels -64 .. 191 have a barShift entry
constexpr int noShift = 99;              // barShift: no accidental remembered for the level

// A note of a voice track that a tie holds on into the track's next note:
// its note-on is stored, its note-off waits.
struct HeldNote {
  int level;    // staff level of the tied note
  int pitch;    // MIDI pitch sounding
  double end;   // score time at which its written value ends, 64ths
  long onTick;  // file time of its note-on, ticks
};

// A chord note handed to the collector before its main note (addmidi).
struct MidiChordNote {
  int level;    // staff level
  int acc;      // accidental code as in accw bits 0-2 (0 none)
  bool tieIn;   // a tie from the track's previous note ends at this level
  bool tieOut;  // a tie to the track's next note starts at this level
};

// A tie mark of the block, for the notes it joins.
struct MidiTieMark {
  int ivx;     // voice of the note
  int ip;      // the note (1-based within the block)
  int level;   // staff level of the note or chord note the mark is on
  bool opens;  // the mark starts the tie (clear: it ends one)
};

template <typename T>
using PerMidiTrack = std::array<T, limits::maxMidiTracks>;

struct MidiTracks {
  bool on;         // the final second pass collects MIDI events
  int shownBar;    // the bar being collected, as the score shows it (for messages)
  int nmidi;       // voice tracks; the conductor track is track nmidi
  int nstaff;      // the setup's staves, which the tracks belong to
  std::array<std::array<int, 3>, limits::maxStaves + 1> trackOf;  // trackOf[iv][k]: track of staff iv's k-th line of music

  // Every track, [0..nmidi].
  PerMidiTrack<std::array<std::uint8_t, limits::midiTrackBytes + 1>> mmidi;  // mmidi[t][1..lastbyte[t]]: event bytes
  PerMidiTrack<int> lastbyte;      // bytes stored in the track
  PerMidiTrack<long> lastTick;     // file time of the track's last stored event, ticks

  // Voice tracks, [0..nmidi-1].
  PerMidiTrack<int> channel;       // MIDI channel 0-15; 9, the percussion channel, is never used
  PerMidiTrack<int> midiprog;      // program 0-127 the track starts with
  PerMidiTrack<int> midipan;       // pan 0-127 the track starts with
  PerMidiTrack<int> midiprogNow;   // program in force
  PerMidiTrack<int> midipanNow;    // pan in force
  PerMidiTrack<int> midivel;       // note-on velocity 1-127
  PerMidiTrack<int> miditrans;     // semitones added to every pitch
  PerMidiTrack<bool> sounded;      // a note has been stored
  PerMidiTrack<double> time;       // score time the track has reached, 64ths from the piece start
  PerMidiTrack<std::array<int, midiLevelSlots>> barShift;  // barShift[t][level + 64]: semitones of the bar's accidental, noShift for none
  PerMidiTrack<int> nheld;                                                // notes held by a tie
  PerMidiTrack<std::array<HeldNote, limits::maxMidiChordNotes + 2>> held;  // held[t][1..nheld]
  PerMidiTrack<int> nchord;                                                // chord notes collected
  PerMidiTrack<std::array<MidiChordNote, limits::maxMidiChordNotes + 1>> chord;  // chord[t][1..nchord]

  // The conductor track and the whole file.
  int midigap;         // ticks by which a note ends before its time (and the next starts after it)
  double clock;        // score time of the conductor track, 64ths from the piece start
  long replayTicks;    // ticks of the MidiMacros replayed so far
  int keySent;         // key of the last key event: sharps > 0, flats < 0
  int keyNext;         // key the next bar starts in
  int meterNumSent;    // meter of the last meter event: numerator
  int meterDenSent;    // and denominator (1, 2, 4, 8, ...), 0 before the first
  int nmidsec;                                                          // sections of the file
  std::array<PerMidiTrack<int>, limits::maxMidiSections + 1> secFirst;  // secFirst[s][t]: first byte of section s of track t
  std::array<PerMidiTrack<int>, limits::maxMidiSections + 1> secLast;   // secLast[s][t]: its last byte (below secFirst: empty)

  // MidiMacros [1..20].
  std::array<PerMidiTrack<int>, limits::maxMidiMacros + 1> macFirst;  // macFirst[n][t]: first byte of MidiMacro n in track t
  std::array<PerMidiTrack<int>, limits::maxMidiMacros + 1> macLast;   // macLast[n][t]: its last byte
  std::array<double, limits::maxMidiMacros + 1> macStart;            // score time at which its recording began, 64ths
  std::array<long, limits::maxMidiMacros + 1> macTicks;              // its length, ticks

  // Tie marks of the block being written.
  int ntie;                                                      // marks of the block
  std::array<MidiTieMark, limits::maxSlurRecords + 1> tie;       // tie[1..ntie]
  int slursBefore;                                               // slur records there were before the block was read
};

extern MidiTracks mtracks;

// Per pass: no track, nothing collected, MIDI's defaults (gap 10).
void resetMidiTracksPass();
// Per bar: no accidental remembered in any track.
void resetMidiTracksBar();
