#include "midi/midi_events.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "base/index.h"
#include "midiinput.h"
#include "miditracks.h"

MidiTracks mtracks;

void resetMidiTracksPass() {
  mtracks.on = false;
  mtracks.shownBar = 0;
  mtracks.nmidi = 0;
  mtracks.nstaff = 0;
  for (auto& staff : mtracks.trackOf) staff.fill(-1);
  for (auto& bytes : mtracks.mmidi) bytes.fill(0);
  mtracks.lastbyte.fill(0);
  mtracks.lastTick.fill(0);
  mtracks.channel.fill(0);
  mtracks.midiprog.fill(6);
  mtracks.midipan.fill(64);
  mtracks.midiprogNow.fill(6);
  mtracks.midipanNow.fill(64);
  mtracks.midivel.fill(127);
  mtracks.miditrans.fill(0);
  mtracks.sounded.fill(false);
  mtracks.time.fill(0.0);
  for (auto& shifts : mtracks.barShift) shifts.fill(noShift);
  mtracks.nheld.fill(0);
  for (auto& held : mtracks.held) held.fill(HeldNote{0, 0, 0.0, 0});
  mtracks.nchord.fill(0);
  for (auto& chord : mtracks.chord) chord.fill(MidiChordNote{0, 0, false, false});
  mtracks.midigap = 10;
  mtracks.clock = 0.0;
  mtracks.replayTicks = 0;
  mtracks.keySent = 0;
  mtracks.keyNext = 0;
  mtracks.meterNumSent = 0;
  mtracks.meterDenSent = 0;
  mtracks.nmidsec = 1;
  for (auto& s : mtracks.secFirst) s.fill(1);
  for (auto& s : mtracks.secLast) s.fill(0);
  for (auto& m : mtracks.macFirst) m.fill(1);
  for (auto& m : mtracks.macLast) m.fill(0);
  mtracks.macStart.fill(0.0);
  mtracks.macTicks.fill(0);
  mtracks.ntie = 0;
  mtracks.tie.fill(MidiTieMark{0, 0, 0, false});
  mtracks.slursBefore = 0;
}

void resetMidiTracksBar() {
  for (auto& shifts : mtracks.barShift) shifts.fill(noShift);
}

namespace midi {

using base::at;

constexpr long maxVarlen = 0x0FFFFFFF;  // the largest delta four bytes hold

// ---- Bytes and times --------------------------------------------------------

static void putByte(int t, int value) {
  int& n = mtracks.lastbyte[at(t)];
  if (n == limits::midiTrackBytes) {
    base::msgout("Too many MIDI events in one track (limit is " + std::to_string(limits::midiTrackBytes) +
                   " bytes)!");
    base::msgout("The bar is bar " + std::to_string(mtracks.shownBar) + ".");
    base::errstop();
  }
  mtracks.mmidi[at(t)][at(++n)] = static_cast<std::uint8_t>(value & 0xFF);
}

std::uint32_t isetvarlen(long value, int& nbytes) {
  if (value < 0 || value > maxVarlen) base::internalError("Problem in function isetvarlen");
  std::uint32_t packed = static_cast<std::uint32_t>(value & 0x7F);
  nbytes = 1;
  for (long rest = value >> 7; rest > 0; rest >>= 7) {
    packed |= (0x80u | static_cast<std::uint32_t>(rest & 0x7F)) << (8 * nbytes);
    ++nbytes;
  }
  return packed;
}

static void putVarlen(int t, long value) {
  int nbytes = 0;
  std::uint32_t packed = isetvarlen(value, nbytes);
  for (int k = nbytes - 1; k >= 0; --k) putByte(t, static_cast<int>((packed >> (8 * k)) & 0xFF));
}

// An empty text event: it carries time where the track has nothing else
// to say (before a MidiMacro boundary, or in a gap longer than four bytes
// of delta hold).
static void putCarrierBytes(int t) {
  putByte(t, 0xFF);
  putByte(t, 0x01);
  putByte(t, 0x00);
}

// The delta that puts the next event of track t at file time tick.
static void putDelta(int t, long tick) {
  long delta = tick - mtracks.lastTick[at(t)];
  if (delta < 0) base::internalError("MIDI events of a track out of time order");
  for (; delta > maxVarlen; delta -= maxVarlen) {
    putVarlen(t, maxVarlen);
    putCarrierBytes(t);
  }
  putVarlen(t, delta);
  mtracks.lastTick[at(t)] = tick;
}

// Score time in 64ths to MIDI ticks: 15 a 64th, the nearest integer
// (halves away from zero), rounded at every event's own time, so that the
// notes of an xtuplet share out its ticks instead of losing them.
static long scoreTicks(double time) { return std::lround(midiTicksPer64th * time + 1e-7); }
static long fileTicks(double time) { return scoreTicks(time) + mtracks.replayTicks; }

static void putCarrier(int t, long tick) {
  putDelta(t, tick);
  putCarrierBytes(t);
}

// A note sounds to its end less the gap; a note shorter than the gap keeps
// at least one tick.
static long noteOffTick(long onTick, double end) {
  long e = fileTicks(end);
  long gap = std::max(0L, std::min(static_cast<long>(mtracks.midigap), e - onTick - 1));
  return e - gap;
}

static void noteOff(int t, int pitch, long tick) {
  putDelta(t, tick);
  putByte(t, 0x80 + mtracks.channel[at(t)]);
  putByte(t, pitch);
  putByte(t, 0);
}

// The notes a tie was holding end where their values end.
static void releaseHeld(int t) {
  std::size_t k = at(t);
  for (int i = 1; i <= mtracks.nheld[k]; ++i) {
    const HeldNote& h = mtracks.held[k][at(i)];
    noteOff(t, h.pitch, noteOffTick(h.onTick, h.end));
  }
  mtracks.nheld[k] = 0;
}

// ---- Tracks and channels ----------------------------------------------------

void numberTracks(int nv) {
  int t = 0;
  for (int iv = nv; iv >= 1; --iv) {
    if (midiin.twovoice[at(iv)]) mtracks.trackOf[at(iv)][2] = t++;
    mtracks.trackOf[at(iv)][1] = t++;
  }
  if (t > limits::maxMidiVoiceTracks) {
    base::msgout("Too many lines of music for one MIDI file (limit is " +
                   std::to_string(limits::maxMidiVoiceTracks) + ")!");
    base::errstop();
  }
  mtracks.nmidi = t;
  mtracks.nstaff = nv;
  for (int k = 0; k < t; ++k) {
    mtracks.channel[at(k)] = k < 9 ? k : k + 1;
    mtracks.midiprog[at(k)] = mtracks.midiprogNow[at(k)] = 6;
    mtracks.midipan[at(k)] = mtracks.midipanNow[at(k)] = 64;
    mtracks.midivel[at(k)] = 127;
    mtracks.miditrans[at(k)] = 0;
  }
}

// ---- Pitch ---------------------------------------------------------------------

static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Position (1-based) of the level's letter in the order in which a key
// signature takes it: sharps f c g d a e b, flats b e a d g c f.  The
// letters are counted as level mod 7: c 1, d 2, ... a 6, b 0.
static int keyOrder(std::string_view order, int level) {
  char c = static_cast<char>('0' + ((level % 7) + 7) % 7);
  return static_cast<int>(order.find(c)) + 1;
}

int notePitch(int t, int level, int acc, int key, int tiedPitch) {
  static const int semitones[8] = {0, -1, 1, 0, 0, -2, 2, 0};
  std::size_t k = at(t);
  int plain = floorDiv(level * 12, 7) + 11;  // C major: middle C, level 29, is 60
  int keyed = plain;
  if (key > 0 && key >= keyOrder("4152630", level)) keyed = plain + 1;
  else if (key < 0 && -key >= keyOrder("0362514", level)) keyed = plain - 1;
  int slot = level + midiLevelBase;
  bool listed = slot >= 0 && slot < midiLevelSlots;
  auto offsetOf = [&](int s) { return midiin.midirelacc ? s : plain + s - keyed; };
  int offset = 0;
  if (acc > 0) {
    int s = semitones[acc & 7];
    if (listed) mtracks.barShift[k][at(slot)] = s;
    offset = offsetOf(s);
  } else if (listed && mtracks.barShift[k][at(slot)] != noShift) {
    offset = offsetOf(mtracks.barShift[k][at(slot)]);
  } else if (tiedPitch >= 0) {
    return tiedPitch;
  }
  return keyed + offset + mtracks.miditrans[k];
}

// ---- Notes -----------------------------------------------------------------------

void chordnote(int t, int level, int acc, bool tieIn, bool tieOut) {
  int& n = mtracks.nchord[at(t)];
  if (n == limits::maxMidiChordNotes) {
    base::msgout("");
    base::msgout(std::to_string(limits::maxMidiChordNotes + 1) + " chord notes is too many for midi processor");
    base::errstop();
  }
  mtracks.chord[at(t)][at(++n)] = MidiChordNote{level, acc, tieIn, tieOut};
}

// One head of a note or chord: the main note or a chord note.
struct Head {
  int level;
  int pitch;
  bool tieIn, tieOut;
  int continues;  // the held note (1-based) it sounds on from, 0 when struck
};

static int heldPitchAt(int t, int level) {
  for (int i = 1; i <= mtracks.nheld[at(t)]; ++i)
    if (mtracks.held[at(t)][at(i)].level == level) return mtracks.held[at(t)][at(i)].pitch;
  return -1;
}

static void checkPitch(int pitch) {
  if (pitch >= 0 && pitch <= 127) return;
  base::msgout("A note of bar " + std::to_string(mtracks.shownBar) + " has the MIDI pitch " +
                 std::to_string(pitch) + ", outside 0-127!");
  base::errstop();
}

void addmidi(int t, int level, int acc, int key, double dur, bool rest, bool tieIn, bool tieOut) {
  std::size_t k = at(t);
  double start = mtracks.time[k];
  double end = start + dur;
  int channel = mtracks.channel[k];

  std::array<Head, limits::maxMidiChordNotes + 2> heads{};
  int nheads = 0;
  if (!rest) {
    heads[at(++nheads)] = Head{level, 0, tieIn, tieOut, 0};
    heads[at(nheads)].pitch = notePitch(t, level, acc, key, tieIn ? heldPitchAt(t, level) : -1);
    for (int i = 1; i <= mtracks.nchord[k]; ++i) {
      const MidiChordNote& c = mtracks.chord[k][at(i)];
      int pitch = notePitch(t, c.level, c.acc, key, c.tieIn ? heldPitchAt(t, c.level) : -1);
      heads[at(++nheads)] = Head{c.level, pitch, c.tieIn, c.tieOut, 0};
    }
  }
  mtracks.nchord[k] = 0;
  for (int h = 1; h <= nheads; ++h) checkPitch(heads[at(h)].pitch);

  // A held note goes on sounding in the head that ends its tie at its
  // level and pitch; the others end where their values end.
  std::array<bool, limits::maxMidiChordNotes + 2> goesOn{};
  for (int h = 1; h <= nheads; ++h) {
    Head& head = heads[at(h)];
    if (!head.tieIn) continue;
    for (int i = 1; i <= mtracks.nheld[k]; ++i) {
      const HeldNote& held = mtracks.held[k][at(i)];
      if (!goesOn[at(i)] && held.level == head.level && held.pitch == head.pitch) {
        goesOn[at(i)] = true;
        head.continues = i;
        break;
      }
    }
  }
  std::array<HeldNote, limits::maxMidiChordNotes + 2> was = mtracks.held[k];
  int nwas = mtracks.nheld[k];
  for (int i = 1; i <= nwas; ++i)
    if (!goesOn[at(i)]) noteOff(t, was[at(i)].pitch, noteOffTick(was[at(i)].onTick, was[at(i)].end));

  long onTick = fileTicks(start);
  for (int h = 1; h <= nheads; ++h) {
    const Head& head = heads[at(h)];
    if (head.continues > 0) continue;
    putDelta(t, onTick);
    putByte(t, 0x90 + channel);
    putByte(t, head.pitch);
    putByte(t, mtracks.midivel[k]);
  }

  // Note-offs in the order of the heads; a head tied on is held instead.
  int nheld = 0;
  for (int h = 1; h <= nheads; ++h) {
    const Head& head = heads[at(h)];
    long from = head.continues > 0 ? was[at(head.continues)].onTick : onTick;
    if (head.tieOut) mtracks.held[k][at(++nheld)] = HeldNote{head.level, head.pitch, end, from};
    else noteOff(t, head.pitch, noteOffTick(from, end));
  }
  mtracks.nheld[k] = nheld;
  if (nheads > 0) mtracks.sounded[k] = true;
  mtracks.time[k] = end;
}

void restUntil(int t, double time) {
  double& now = mtracks.time[at(t)];
  if (time - now > 1e-6) addmidi(t, 0, 0, 0, time - now, true, false, false);
  else now = std::max(now, time);
}

// ---- Conductor events -------------------------------------------------------

// Integer part of log2(n) (+ 0.0001), 0 for n below 1: the meter event's
// denominator as a power of two.
static int log2of(int n) { return n > 0 ? static_cast<int>(std::log(n) / 0.6931472 + 0.0001) : 0; }

void midievent(char kind, int v1, int v2) {
  if (kind != 't' && kind != 'm' && kind != 'k') {
    base::internalError("Program flameout in midievent");
  }
  int t = mtracks.nmidi;
  putDelta(t, fileTicks(mtracks.clock));
  putByte(t, 0xFF);
  if (kind == 't') {
    long us = std::clamp(std::lround(60000000.0 / std::max(v1, 1)), 1L, 0xFFFFFFL);
    putByte(t, 0x51);
    putByte(t, 3);
    for (int shift : {16, 8, 0}) putByte(t, static_cast<int>((us >> shift) & 0xFF));
  } else if (kind == 'm') {
    putByte(t, 0x58);
    putByte(t, 4);
    putByte(t, std::clamp(v1, 0, 255));
    putByte(t, log2of(v2));
    putByte(t, 0x18);
    putByte(t, 0x08);
    mtracks.meterNumSent = v1;
    mtracks.meterDenSent = v2;
  } else {
    putByte(t, 0x59);
    putByte(t, 2);
    putByte(t, (v1 + 256) % 256);
    putByte(t, 0);
    mtracks.keySent = v1;
  }
}

// ---- Settings that change inside a track ----------------------------------

// An event of a voice track at the track's own time: a note a tie holds
// does not go on past it.
static void trackEventAtNow(int t) {
  releaseHeld(t);
  putDelta(t, fileTicks(mtracks.time[at(t)]));
}

// A setting of track t from its time on: the track starts with it
// (start) when it has not sounded yet; else a change is sent as an event
// of the status byte, the controller number when there is one (>= 0), and
// the value.  now is the value in force.
static void setTrackValue(int t, PerMidiTrack<int>& start, PerMidiTrack<int>& now, int value, int status,
                          int controller) {
  std::size_t k = at(t);
  if (!mtracks.sounded[k]) {
    start[k] = now[k] = value;
    return;
  }
  if (value == now[k]) return;
  trackEventAtNow(t);
  putByte(t, status + mtracks.channel[k]);
  if (controller >= 0) putByte(t, controller);
  putByte(t, value);
  now[k] = value;
}

void setProgram(int t, int program) { setTrackValue(t, mtracks.midiprog, mtracks.midiprogNow, program, 0xC0, -1); }

void setPan(int t, int pan) { setTrackValue(t, mtracks.midipan, mtracks.midipanNow, pan, 0xB0, 0x0A); }

// ---- Pauses and MidiMacros --------------------------------------------------

void pause(double quarters) {
  int sixteenths = static_cast<int>(std::lround(4.0 * quarters));
  int num = mtracks.meterNumSent, den = mtracks.meterDenSent;
  bool shown = sixteenths >= 1 && sixteenths <= 255;
  if (shown) midievent('m', sixteenths, 16);
  double end = mtracks.clock + 16.0 * quarters;
  for (int t = 0; t < mtracks.nmidi; ++t) {
    releaseHeld(t);
    restUntil(t, end);
  }
  mtracks.clock = end;
  if (shown && den > 0) midievent('m', num, den);
}

// Every track stands at the conductor's time with an event of its own, so
// a stretch of bytes that starts or ends here starts or ends at this time
// wherever it is played; no tie goes on across it.
static void alignTracks() {
  for (int t = 0; t < mtracks.nmidi; ++t) {
    releaseHeld(t);
    restUntil(t, mtracks.clock);
    long now = fileTicks(mtracks.time[at(t)]);
    if (now > mtracks.lastTick[at(t)]) putCarrier(t, now);
  }
  long now = fileTicks(mtracks.clock);
  if (now > mtracks.lastTick[at(mtracks.nmidi)]) putCarrier(mtracks.nmidi, now);
}

void startMacro(int n) {
  alignTracks();
  for (int t = 0; t <= mtracks.nmidi; ++t) {
    mtracks.macFirst[at(n)][at(t)] = mtracks.lastbyte[at(t)] + 1;
    mtracks.macLast[at(n)][at(t)] = mtracks.lastbyte[at(t)];
  }
  mtracks.macStart[at(n)] = mtracks.clock;
  mtracks.macTicks[at(n)] = 0;
}

void endMacro(int n) {
  alignTracks();
  for (int t = 0; t <= mtracks.nmidi; ++t) mtracks.macLast[at(n)][at(t)] = mtracks.lastbyte[at(t)];
  mtracks.macTicks[at(n)] = scoreTicks(mtracks.clock) - scoreTicks(mtracks.macStart[at(n)]);
}

// The section in progress ends here; the MidiMacro's bytes are the next
// section of every track, and a new one starts after them.
void playMacro(int n) {
  alignTracks();
  if (mtracks.nmidsec + 2 > limits::maxMidiSections)
    base::internalError("Too many MIDI sections for the MidiMacros played");
  int s = mtracks.nmidsec;
  for (int t = 0; t <= mtracks.nmidi; ++t) {
    std::size_t k = at(t);
    mtracks.secLast[at(s)][k] = mtracks.lastbyte[k];
    mtracks.secFirst[at(s + 1)][k] = mtracks.macFirst[at(n)][k];
    mtracks.secLast[at(s + 1)][k] = mtracks.macLast[at(n)][k];
    mtracks.secFirst[at(s + 2)][k] = mtracks.lastbyte[k] + 1;
    mtracks.secLast[at(s + 2)][k] = mtracks.lastbyte[k];
    mtracks.lastTick[k] += mtracks.macTicks[at(n)];
  }
  mtracks.nmidsec = s + 2;
  mtracks.replayTicks += mtracks.macTicks[at(n)];
}

void finishTracks() {
  for (int t = 0; t < mtracks.nmidi; ++t) releaseHeld(t);
}

}  // namespace midi
