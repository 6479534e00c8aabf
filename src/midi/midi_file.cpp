#include "midi/midi_file.h"

#include <cstdio>
#include <string>

#include "base/diagnostics.h"
#include "base/index.h"
#include "base/output_file.h"
#include "base/fixed_format.h"
#include "midi/midi_events.h"
#include "miditracks.h"
#include "scorecommands.h"

namespace midi {

using base::at;

static void putByte(std::string& out, int value) { out.push_back(static_cast<char>(value & 0xFF)); }

static void putLength(std::string& out, long n) {
  for (int shift : {24, 16, 8, 0}) putByte(out, static_cast<int>((n >> shift) & 0xFF));
}

static void putText(std::string& out, const std::string& text) { out += text; }

// Event bytes of track t over all sections.
static long sectionBytes(int t) {
  long n = 0;
  for (int s = 1; s <= mtracks.nmidsec; ++s) {
    int first = mtracks.secFirst[at(s)][at(t)];
    int last = s == mtracks.nmidsec ? mtracks.lastbyte[at(t)] : mtracks.secLast[at(s)][at(t)];
    if (last >= first) n += last - first + 1;
  }
  return n;
}

static void putSections(std::string& out, int t) {
  for (int s = 1; s <= mtracks.nmidsec; ++s) {
    int first = mtracks.secFirst[at(s)][at(t)];
    int last = s == mtracks.nmidsec ? mtracks.lastbyte[at(t)] : mtracks.secLast[at(s)][at(t)];
    for (int i = first; i <= last; ++i) putByte(out, mtracks.mmidi[at(t)][at(i)]);
  }
}

static void putEndOfTrack(std::string& out) {
  for (int b : {0x00, 0xFF, 0x2F, 0x00}) putByte(out, b);
}

// The setup's instrument of each of the setup's staves: instruments take
// their staves in order, staff 1 upwards.
static std::array<int, limits::maxStaves + 1> staffInstruments() {
  std::array<int, limits::maxStaves + 1> inst{};
  int iv = 0;
  for (int i = 1; i <= cmds.origNoinst; ++i)
    for (int k = 1; k <= cmds.origNsperi[at(i)] && iv < limits::maxStaves; ++k) inst[at(++iv)] = i;
  if (iv != mtracks.nstaff) {
    base::internalError("Screwup!");
  }
  return inst;
}

// The staff whose line of music track t plays.
static int staffOfTrack(int t) {
  for (int iv = 1; iv <= mtracks.nstaff; ++iv)
    if (mtracks.trackOf[at(iv)][1] == t || mtracks.trackOf[at(iv)][2] == t) return iv;
  base::internalError("A MIDI track without its staff");
}

std::string midiFileBytes(const std::string& jobname) {
  std::string out;
  int nmidi = mtracks.nmidi;
  putText(out, "MThd");
  putLength(out, 6);
  for (int b : {0x00, 0x01, (nmidi + 1) >> 8, nmidi + 1, 0x00, 0xF0}) putByte(out, b);

  const std::string text = jobname + ".mid, produced by ZUB 2.30";
  putText(out, "MTrk");
  putLength(out, sectionBytes(nmidi) + static_cast<long>(jobname.size()) + 34);
  for (int b : {0x00, 0xFF, 0x01}) putByte(out, b);
  putByte(out, static_cast<int>(text.size()));
  putText(out, text);
  putSections(out, nmidi);
  putEndOfTrack(out);

  std::array<int, limits::maxStaves + 1> inst = staffInstruments();
  for (int t = 0; t < nmidi; ++t) {
    const std::string& name = cmds.origNames[at(inst[at(staffOfTrack(t))])];
    int ch = mtracks.channel[at(t)];
    long length = sectionBytes(t) + 11 + (name.empty() ? 0 : 4 + static_cast<long>(name.size()));
    putText(out, "MTrk");
    putLength(out, length);
    for (int b : {0x00, 0xC0 + ch, mtracks.midiprog[at(t)]}) putByte(out, b);
    for (int b : {0x00, 0xB0 + ch, 0x0A, mtracks.midipan[at(t)]}) putByte(out, b);
    if (!name.empty()) {
      for (int b : {0x00, 0xFF, 0x03}) putByte(out, b);
      putByte(out, static_cast<int>(name.size()));
      putText(out, name);
    }
    putSections(out, t);
    putEndOfTrack(out);
  }
  return out;
}

// "Bytes used:" and the bytes of every track, ten to a line.
static void reportBytes() {
  std::string line = " Bytes used:";
  int onLine = 0;
  for (int t = 0; t <= mtracks.nmidi; ++t) {
    if (onLine == 10) {
      base::consoleRaw(line);
      base::logRaw(line);
      line.clear();
      onLine = 0;
    }
    line += fmt::fixedInt(mtracks.lastbyte[at(t)], 6);
    ++onLine;
  }
  base::consoleRaw(line);
  base::logRaw(line);
}

void writemidi(const std::string& name, const std::string& jobname) {
  finishTracks();
  std::string bytes = midiFileBytes(jobname);
  for (int t = 0; t < mtracks.nmidi; ++t)
    base::msgout("MIDI instrument " + fmt::fixedInt(t, 2) + " is " + fmt::fixedInt(mtracks.midiprog[at(t)], 3));
  reportBytes();
  base::OutputResult result = base::writeWholeFile(name, bytes);
  if (result != base::OutputResult::Written) {
    base::msgout(base::outputFailure(result, "MIDI file", name));
    base::errstop();
  }
}

}  // namespace midi
