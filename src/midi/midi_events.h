// The MIDI event collector: notes, rests and chords of the voice tracks,
// the tempo, meter and key events of the conductor track, program and pan
// changes, pauses and MidiMacros, stored as the bytes the MIDI file holds
// (miditracks.h).  Every operation here works on the tables alone, so it
// can be driven directly; the second pass drives it through midi_score.h.
#pragma once

#include <cstdint>

namespace midi {

// Gives every staff one track per line of music, walking the staves from
// the last to the first, a staff with two lines its second line first; the
// tracks get the channels 0, 1, ... with the percussion channel (9, counted
// from 0) left out, and the default program 6, pan 64, velocity 127 and no
// transposition.  More lines than channels stop the run.
// reads: midiin.twovoice; writes: mtracks.nmidi, trackOf, channel, settings
void numberTracks(int nv);

// The variable-length form of value (MIDI's seven bits per byte, every
// byte but the last with its top bit set), packed with the last byte to be
// written as the least significant; nbytes receives the byte count (1-4).
std::uint32_t isetvarlen(long value, int& nbytes);

// MIDI pitch of a note at level with accidental code acc (accw bits 0-2)
// in key (sharps > 0, flats < 0) on track t.  An accidental holds for its
// level to the end of the bar; a note without one ending a tie takes the
// pitch of the note tied to it (tiedPitch, -1 for none).  The track's
// transposition is added.
int notePitch(int t, int level, int acc, int key, int tiedPitch);

// A chord note of the main note that the next addmidi stores.
void chordnote(int t, int level, int acc, bool tieIn, bool tieOut);

// One note (with the chord notes collected before it) or rest of track t,
// dur 64ths long, starting where the track stands.  A rest only moves the
// track on.  A note sounds its written time less the gap; a tie into the
// next note (tieOut) holds it on, and a note ending a tie (tieIn) at the
// pitch held goes on sounding instead of being struck again.
// reads and writes: mtracks
void addmidi(int t, int level, int acc, int key, double dur, bool rest, bool tieIn, bool tieOut);

// Moves track t on to score time (64ths) as a rest, when it stands before it.
void restUntil(int t, double time);

// A conductor event at the conductor's time: kind 't' tempo (v1 quarter
// notes per minute), 'm' meter (v1 over v2, v2 the plain denominator 1, 2,
// 4, 8, ...), 'k' key (v1 sharps > 0, flats < 0).
void midievent(char kind, int v1, int v2);

// Program and pan of track t from its time on: the track starts with them
// when it has not sounded yet, else they are changed there.
void setProgram(int t, int program);
void setPan(int t, int pan);

// A pause of the given quarter notes on every track, shown in the
// conductor as a meter of that many sixteenths for its time.
void pause(double quarters);

// MidiMacro n: its recording starts here, ends here, or it is played
// here, every track taking the bytes recorded in it again.
void startMacro(int n);
void endMacro(int n);
void playMacro(int n);

// The end of the music: notes still held by a tie end where their value does.
void finishTracks();

}  // namespace midi
