#include "midi/midi_score.h"

#include <algorithm>
#include <cmath>

#include "barassembly.h"
#include "base/diagnostics.h"
#include "base/bit_fields.h"
#include "base/index.h"
#include "input/score_commands.h"
#include "midi/midi_events.h"
#include "midiinput.h"
#include "miditracks.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "scorecommands.h"
#include "setup.h"
#include "slurtables.h"

namespace midi {

using base::at;
using base::getbits;
using base::testbit;

constexpr double tol = 0.001;  // every comparison of score times allows this much

// ---- Meter ------------------------------------------------------------------

// The plain denominator of a meter's duration code: 4 a quarter, 8 an
// eighth, 1 and 16 a sixteenth, 3 a thirty-second, 6 a sixty-fourth, 0 a whole.
static int plainDenominator(int code) {
  switch (code) {
    case 0: return 1;
    case 1: return 16;
    case 3: return 32;
    case 6: return 64;
    default: return code > 0 ? code : 4;
  }
}

// The meter of a pickup bar: its length in beats, doubled (with the
// denominator) up to six times until it is a whole number.
static bool pickupMeter(int& num, int& den) {
  double beats = setup.xmtrnum0;
  den = plainDenominator(setup.mtrden);
  for (int k = 0; k <= 6; ++k) {
    if (std::fabs(beats - std::round(beats)) < tol) {
      num = static_cast<int>(std::lround(beats));
      return num >= 1;
    }
    beats *= 2;
    den *= 2;
  }
  return false;
}

// The meter a bar sounds in.
static void barMeter(bool pickup, int& num, int& den) {
  if (pickup && pickupMeter(num, den)) return;
  num = setup.mtrnum;
  den = plainDenominator(setup.mtrden);
}

void startPass(int key) {
  resetMidiTracksPass();
  mtracks.on = run.midiRequested && run.texon && !run.optimize;
  if (!mtracks.on) return;
  numberTracks(setup.nv);
  midievent('k', key, 0);
  mtracks.keyNext = key;
  bool pickup = setup.lenbar0 > 0;
  int num = 0, den = 0;
  if (pickup && !pickupMeter(num, den)) base::consoleOut("Problem finding meter for pickup bar");
  barMeter(pickup, num, den);
  midievent('m', num, den);
}

// ---- Blocks -------------------------------------------------------------------

void beforeBlock() { mtracks.slursBefore = slurs.nslur; }

// The tie marks of the block: tie records, and slurs without an
// identifier, which join two notes of the same pitch just as a tie does.
static void takeTieMarks() {
  mtracks.ntie = 0;
  for (int k = mtracks.slursBefore + 1; k <= slurs.nslur; ++k) {
    std::uint32_t tag = slurs.slurtag[at(k)], pos = slurs.slurpos[at(k)];
    int id = getbits(tag, slurtag::id);
    if (id != slurtag::tieId && id != slurtag::plainId && !testbit(pos, slurpos::optionT)) continue;
    int iv = getbits(tag, slurtag::staff);
    if (iv < 1 || iv > setup.nv) continue;
    int ivx = notes.ivmx[at(iv)][at(getbits(tag, slurtag::voiceInStaff) + 1)];
    mtracks.tie[at(++mtracks.ntie)] =
        MidiTieMark{ivx, getbits(tag, slurtag::note), getbits(pos, slurpos::level), testbit(tag, slurtag::opens)};
  }
}

static bool tieMark(int ivx, int ip, int level, bool opens) {
  for (int k = 1; k <= mtracks.ntie; ++k) {
    const MidiTieMark& m = mtracks.tie[at(k)];
    if (m.ivx == ivx && m.ip == ip && m.level == level && m.opens == opens) return true;
  }
  return false;
}

// The tracks of instrument i of this movement: those of the setup's
// staves of the setup's instrument it is.
template <typename F>
static void forInstrumentTracks(int i, F f) {
  int orig = midiin.origInst[at(i)];
  int first = 1;
  for (int j = 1; j < orig; ++j) first += cmds.origNsperi[at(j)];
  for (int iv = first; iv < first + cmds.origNsperi[at(orig)] && iv <= mtracks.nstaff; ++iv)
    for (int k = 1; k <= 2; ++k)
      if (mtracks.trackOf[at(iv)][at(k)] >= 0) f(mtracks.trackOf[at(iv)][at(k)]);
}

static void takeCommand(const MidiCommand& c) {
  for (int i = 1; i <= setup.noinst; ++i) {
    int v = c.perInstrument[at(i)];
    switch (c.kind) {
      case 'i': forInstrumentTracks(i, [&](int t) { setProgram(t, v); }); break;
      case 'b': forInstrumentTracks(i, [&](int t) { setPan(t, v); }); break;
      case 'v': forInstrumentTracks(i, [&](int t) { mtracks.midivel[at(t)] = v; }); break;
      case 'T': forInstrumentTracks(i, [&](int t) { mtracks.miditrans[at(t)] = v; }); break;
      default: break;
    }
  }
  int n = static_cast<int>(c.value);
  switch (c.kind) {
    case 't': midievent('t', n, 0); break;
    case 'p': pause(c.value); break;
    case 'g': mtracks.midigap = n; break;
    case 'R': startMacro(n); break;
    case 'E': endMacro(n); break;
    case 'P': playMacro(n); break;
    default: break;
  }
}

void takeBlock() {
  if (!mtracks.on) return;
  takeTieMarks();
  for (int k = 1; k <= midiin.ncommand; ++k) takeCommand(midiin.command[at(k)]);
}

// ---- Bars ----------------------------------------------------------------------

// The keys of the bar: the key it starts in (a change at its first note
// counts from its start), and a change at a repeat or double bar inside
// it from that note's time on.  A change at any other note inside the bar
// is heard from the next bar on.
struct BarKeys {
  int start;
  int inside;          // key from insideTime on
  double insideTime;   // ticks from the bar start; -1 for no change inside the bar
  int next;            // key the next bar starts in
};

static BarKeys barKeys() {
  BarKeys k{mtracks.keyNext, mtracks.keyNext, -1.0, mtracks.keyNext};
  for (int ip = barasm.firstNote[1]; ip <= barasm.lastNote[1]; ++ip) {
    int key = 0;
    if (!input::keyChangeAt(ip, key)) continue;
    if (ip == barasm.firstNote[1]) {
      k.start = k.inside = k.next = key;
      continue;
    }
    std::uint32_t sw = notes.slurw[1][at(ip)];
    bool barLine = testbit(sw, slurw::leftRepeat) || testbit(sw, slurw::rightRepeat) || testbit(sw, slurw::doubleBar);
    k.next = key;
    if (!barLine) continue;
    k.inside = key;
    for (int j = 1; j <= barasm.nev; ++j)
      if (barasm.evvoice[at(j)] == 1 && barasm.evnote[at(j)] == ip) k.insideTime = barasm.evtime[at(j)];
  }
  return k;
}

// The accidental code of a chord note, as accw::accidental holds a note's.
static int chordAccidental(std::uint32_t w) {
  return testbit(w, crdat::hasAccidental) ? getbits(w, crdat::accidental) : 0;
}

static void takeChordNotes(int t, int ivx, int ip) {
  for (int k = 1; k <= notes.ncrd; ++k) {
    std::uint32_t w = notes.crdat[at(k)];
    if (getbits(w, crdat::mainNote) != ip || getbits(w, crdat::voice) != ivx) continue;
    int level = getbits(w, crdat::level);
    chordnote(t, level, chordAccidental(w), tieMark(ivx, ip, level, false), tieMark(ivx, ip, level, true));
  }
}

void takeBar(const MidiBar& b) {
  if (!mtracks.on) return;
  mtracks.shownBar = b.shownBar;
  BarKeys keys = barKeys();
  if (keys.start != mtracks.keySent) midievent('k', keys.start, 0);
  int num = 0, den = 0;
  barMeter(b.pickup, num, den);
  if (num != mtracks.meterNumSent || den != mtracks.meterDenSent) midievent('m', num, den);
  resetMidiTracksBar();

  double barStart = mtracks.clock;
  double length = static_cast<double>(b.lenbar) * std::max(b.multibarBars, 1);
  for (int j = 1; j <= barasm.nev; ++j) {
    int ivx = barasm.evvoice[at(j)], ip = barasm.evnote[at(j)];
    int iv = barasm.staffOf[at(ivx)];
    int t = iv >= 1 ? mtracks.trackOf[at(midiin.origStaff[at(iv)])][ivx == iv ? 1 : 2] : -1;
    if (t < 0) base::internalError("A line of music without its MIDI track");
    double time = barasm.evtime[at(j)];
    restUntil(t, barStart + time);
    int key = keys.start;
    if (keys.insideTime >= 0 && time > keys.insideTime - tol) {
      key = keys.inside;
      if (mtracks.keySent != key) {
        mtracks.clock = barStart + keys.insideTime;
        midievent('k', key, 0);
      }
    }
    double dur = b.multibarBars > 0 ? length : barasm.evdur[at(j)];
    bool rest = testbit(notes.restw[at(ivx)][at(ip)], restw::rest);
    int level = notes.nolev[at(ivx)][at(ip)];
    if (!rest && testbit(notes.beamw[at(ivx)][at(ip)], beamw::chordMain)) takeChordNotes(t, ivx, ip);
    addmidi(t, level, getbits(notes.accw[at(ivx)][at(ip)], accw::accidental), key, dur, rest,
            !rest && tieMark(ivx, ip, level, false), !rest && tieMark(ivx, ip, level, true));
  }
  double end = barStart + length;
  for (int t = 0; t < mtracks.nmidi; ++t) restUntil(t, end);
  mtracks.clock = end;
  mtracks.keyNext = keys.next;
}

}  // namespace midi
