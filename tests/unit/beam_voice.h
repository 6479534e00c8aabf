// Scores read into the note store by the second pass's readers, one bar
// assembled, and one voice's notes written the way the bar writer calls
// the beam, chord and single-note writers: the text those writers give.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bar/accidentals.h"
#include "bar/bar_assembly.h"
#include "bar/chords.h"
#include "barassembly.h"
#include "barclefs.h"
#include "base/note_queries.h"
#include "beamstate.h"
#include "blockstate.h"
#include "base/bit_fields.h"
#include "input/block_reader.h"
#include "input/setup_reader.h"
#include "inputline.h"
#include "linestore.h"
#include "load_input.h"
#include "pass_start.h"
#include "macros.h"
#include "marks/beam_writer.h"
#include "marks/single_notes.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "secondpass.h"
#include "setup.h"
#include "tex/note_helpers.h"
#include "texout.h"

namespace beamtest {

inline const char* oneStaff = "1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n./\n";
inline const char* twoStaves = "2 1 4 4 4 4 0 0 1 1 20 0\nPiano\ntt\n./\n";
inline const char* sixEight = "1 1 6 8 6 8 0 0 1 1 20 0\nPiano\nt\n./\n";

// Reads a one-block score in the final second pass.
inline void readScore(const std::string& setupLines, const std::string& body) {
  startSecondPass(setupLines + body);
  ASSERT_EQ(input::readBlock(), input::BlockResult::Block);
}

// A forced beam of voice ivx from start to end (ticks from the block start).
inline void addForcedBeam(int ivx, double start, double end, char kind) {
  int k = ++notes.fbcount[ivx];
  notes.fbstart[ivx][k] = start;
  notes.fbend[ivx][k] = end;
  notes.fbdir[ivx][k] = kind;
}

// Assembles bar k with treble middle lines (bass on staves whose clef is
// "b"), unsqueezed, and sets the system's slope factor.
inline void assembleBar(int k, double slopeFactor = 6.0) {
  std::array<int, limits::maxStaves + 1> middle{};
  middle.fill(35);
  for (int iv = 1; iv <= setup.nv; ++iv)
    if (setup.clefq[static_cast<std::size_t>(iv - 1)] == 'b') middle[static_cast<std::size_t>(iv)] = 23;
  resetBarClefsBar(middle);
  int len = k == 1 && setup.lenbar0 > 0 ? setup.lenbar0 : setup.lenbar;
  bar::assemble(BarFrame{k, k, len, setup.lenbar, setup.lenbar0, bar::beatGrouping(setup.mtrnum, setup.mtrden),
                         0.0, 1.0});
  sp.slopeFactor = slopeFactor;
  resetBeamWriterBar();
}

inline int middleOf(int ivx, int ip) {
  return tex::ncmid(barasm.staffOf[ivx], barasm.evtime[base::eventOf(ivx, ip)]);
}

// Where a voice stands in its beams while the bar is written.
struct VoiceWalk {
  int ib = 1;           // the voice's beam group being written (the bar writer's curBeam)
  bool inBeam = false;  // between a group's first and last note
};

// The text of note ip of voice ivx, from the writers the bar writer calls
// for it, in its order: the beam start, the chord notes, the main note's
// accidental, and the note through beamn1, the middle writer, beamend or
// the single-note writer.
inline std::string notePiece(int ivx, int ip, VoiceWalk& w) {
  std::string piece;
  bool started = false;
  std::uint32_t accw = notes.accw[ivx][ip];
  if (w.ib <= barasm.nbeam[ivx] && (ip == barasm.beamfirst[ivx][w.ib] || (w.inBeam && base::testbit(accw, accw::beamRestart)))) {
    if (base::testbit(notes.restw[ivx][ip], restw::beamJumpStart)) marks::pickUpJumpedBeam(ivx);
    else piece += marks::writeBeamStart(ivx, ip, w.ib, marks::BracketSpacing{1.0, 8.0, 1});
    if (beams.beamState[ivx] == 1 || beams.beamState[ivx] == 2) return piece;
    w.inBeam = true;
    started = true;
  }
  int mid = middleOf(ivx, ip);
  if (base::testbit(notes.beamw[ivx][ip], beamw::chordMain)) {
    char side = w.inBeam ? barasm.beamside[ivx][w.ib]
                         : tex::noteStemDir(notes.nolev[ivx][ip], mid, notes.slurw[ivx][ip],
                                            notes.nvmx[barasm.staffOf[ivx]], ivx, setup.nv);
    bar::prepareChord(ivx, ip, side, true);
    std::string before = texout.outbuf;
    texout.outbuf.clear();
    std::size_t lines = texout.work.size();
    bar::writeChordNotes(ivx, ip, bar::writtenDuration(ivx, ip), mid);
    for (std::size_t i = lines; i < texout.work.size(); ++i) piece += texout.work[i].substr(0, texout.work[i].size() - 1);
    texout.work.resize(lines);
    piece += texout.outbuf;
    texout.outbuf = before;
  }
  accw = notes.accw[ivx][ip];
  if (base::getbits(accw, accw::accidental) != 0 && !base::testbit(accw, accw::accidentalHidden)) {
    int field = base::getbits(accw, accw::accidentalHShift);
    piece += bar::accidentalText(field != 0 ? field - 107 : 0, base::getbits(accw, accw::accidentalVShift), accw & 15u,
                                 notes.nolev[ivx][ip], mid, false);
  }
  if (w.inBeam) {
    if (ip == barasm.beamlast[ivx][w.ib] || base::testbit(accw, accw::beamBreak)) {
      piece += marks::beamend(ivx, ip, w.ib);
      if (!base::testbit(accw, accw::beamBreak)) {
        marks::endBeamGroup(ivx);
        ++w.ib;
        w.inBeam = false;
      }
    } else if (started) {
      piece += marks::beamn1(ivx, ip, w.ib);
    } else {
      piece += marks::writeBeamMiddle(ivx, ip, w.ib);
    }
  } else {
    piece += marks::writenote(ivx, ip, mid, notes.nvmx[barasm.staffOf[ivx]], setup.nv);
  }
  return piece;
}

// Voice ivx's notes of the bar joined by blanks, the octave of the pitch
// letters starting afresh at the voice's start.
inline std::string voiceText(int ivx) {
  std::string out;
  VoiceWalk w;
  tex::lastOctave = 0;
  for (int ip = barasm.firstNote[ivx]; ip <= barasm.lastNote[ivx]; ++ip)
    out += (out.empty() ? "" : " ") + notePiece(ivx, ip, w);
  return out;
}

}  // namespace beamtest
