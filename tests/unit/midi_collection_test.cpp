// The MIDI events of scores read by the second pass's readers and put
// together bar by bar as the second pass does, for the music the TeX
// writers of this tree do not typeset yet (ties, xtuplets), and the
// collector's own rules: the pitch of a note, ties held on, rounding of
// xtuplet notes, variable-length deltas.  The files are read back by
// midicsv.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../midicsv_reader.h"
#include "bar/bar_assembly.h"
#include "barclefs.h"
#include "blockstate.h"
#include "input/block_reader.h"
#include "input/setup_reader.h"
#include "linestore.h"
#include "load_input.h"
#include "midi/midi_events.h"
#include "midi/midi_file.h"
#include "midi/midi_score.h"
#include "midiinput.h"
#include "miditracks.h"
#include "pass_start.h"
#include "runstate.h"
#include "setup.h"
#include "texout.h"

namespace {

const char* oneStaff = "1 1 4 4 4 4 0 0 1 1 20 0\nPiano\nt\n./\n";

// Reads every block of a score with MIDI on and collects its bars; the
// file's bytes.
std::string collect(const std::string& score) {
  // Which staves hold two voices is learnt in the first pass; a second pass
  // alone starts from none.
  resetMidiInputRun();
  startSecondPass(score);
  run.midiRequested = true;
  midi::startPass(setup.isig);
  int shown = 0;
  for (;;) {
    midi::beforeBlock();
    if (input::readBlock() != input::BlockResult::Block) break;
    midi::takeBlock();
    for (int k = 1; k <= blk.barsInBlock; ++k) {
      std::array<int, limits::maxStaves + 1> middle{};
      middle.fill(35);
      resetBarClefsBar(middle);
      bool pickup = blk.block == 1 && k == 1 && setup.lenbar0 > 0;
      int len = pickup ? setup.lenbar0 : setup.lenbar;
      bar::assemble(BarFrame{k, ++shown, len, setup.lenbar, blk.block == 1 ? setup.lenbar0 : 0,
                             bar::beatGrouping(setup.mtrnum, setup.mtrden), 0.0, 1.0});
      midi::takeBar(midi::MidiBar{len, 0, shown, pickup});
    }
  }
  midi::finishTracks();
  return midi::midiFileBytes("job");
}

// Every note heard, "pitch start length", of every voice track.
std::vector<std::string> heard(const std::string& bytes) {
  MidiReading m = readWithMidicsv(bytes);
  EXPECT_TRUE(m.ok) << m.text;
  std::vector<std::string> out;
  for (const HeardNote& n : heardNotes(m))
    out.push_back(std::to_string(n.pitch) + " " + std::to_string(n.start) + " " + std::to_string(n.length));
  return out;
}

// The MIDI file of examples/<name>.zub, read back by midicsv.
MidiReading exampleMidi(const std::string& name) {
  std::ifstream f(std::string(ZUB_SOURCE_DIR) + "/examples/" + name + ".zub");
  EXPECT_TRUE(f) << name;
  std::stringstream text;
  text << f.rdbuf();
  MidiReading m = readWithMidicsv(collect(text.str()));
  EXPECT_TRUE(m.ok) << m.text;
  return m;
}

// The note of midicsv track that starts at start, as "pitch length
// velocity", or "none".
std::string noteAt(const MidiReading& m, int track, long start) {
  for (const HeardNote& n : heardNotes(m))
    if (n.track == track && n.start == start)
      return std::to_string(n.pitch) + " " + std::to_string(n.length) + " " + std::to_string(n.velocity);
  return "none";
}

// The records of one type as "time fields" (the track too when asked).
std::vector<std::string> recordsOf(const MidiReading& m, const std::string& type, bool withTrack) {
  std::vector<std::string> out;
  for (const CsvRecord& r : m.all(type)) {
    std::string s = withTrack ? std::to_string(r.track) : std::to_string(r.time);
    for (const std::string& f : r.fields) s += " " + f;
    out.push_back(s);
  }
  return out;
}

struct CollectCase {
  const char* what;
  std::string body;
  std::vector<std::string> notes;  // "pitch start length", in the order of their note-ons
  std::string fragment;            // bytes the voice track holds, in hex; "" for none
};

}  // namespace

TEST(MidiCollection, TiesXtupletsAndPitches) {
  const CollectCase cases[] = {
      {"a tie merges two notes into one", "c4 t c t d2 /\n", {"60 0 470", "62 480 470"},
       "00 90 3C 7F 83 56 80 3C 00 0A 90 3E 7F"},
      {"a chain of ties over the bar line", "c2 t c4 t t c t t | c0 t /\n", {"60 0 1910"}, ""},
      {"a tie across blocks", "c2 d t /\nd2 t e /\n", {"60 0 470", "62 480 950", "64 1440 470"}, ""},
      {"a tie between different pitches strikes both", "c2 t d4 t e /\n", {"60 0 470", "62 480 230", "64 720 230"}, ""},
      {"an unnamed slur between equal notes holds on", "( c2 c ) /\n", {"60 0 950"}, ""},
      {"a slur over different notes does not", "( c4 d e ) f /\n",
       {"60 0 230", "62 240 230", "64 480 230", "65 720 230"}, ""},
      {"a tie from a chord note holds only that note", "c2 zg t c zg t /\n",
       {"60 0 470", "55 0 950", "60 480 470"}, ""},
      {"an accidental holds over a tie, for the tied note only", "c2 fs2 t | f4 t f f2 /\n",
       {"60 0 470", "66 480 710", "65 1200 230", "65 1440 470"}, ""},
      {"a triplet shares out its ticks", "c4x3 d e f4 g2 /\n",
       {"60 0 70", "62 80 70", "64 160 70", "65 240 230", "67 480 470"}, "00 90 3C 7F 46 80 3C 00 0A 90 3E 7F 46"},
      {"a septuplet in a half: its notes start on the nearest tick",
       "c2x7 d e f g a b c2 /\n",
       {"60 0 59", "62 69 58", "64 137 59", "65 206 58", "67 274 59", "69 343 58", "71 411 59", "72 480 470"},
       "00 90 3C 7F 3B 80 3C 00 0A 90 3E 7F 3A 80 3E 00"},
      {"a double flat and a double sharp", "cff4 dss e f /\n", {"58 0 230", "64 240 230", "64 480 230", "65 720 230"},
       ""},
      {"a whole-bar rest and a quarter after it", "r0 | r4 c4 r2 /\n", {"60 1200 230"}, "89 30 90 3C 7F"},
  };
  for (const CollectCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = collect(oneStaff + c.body);
    EXPECT_EQ(heard(bytes), c.notes);
    if (!c.fragment.empty()) {
      EXPECT_NE(hexBytes(bytes).find(c.fragment), std::string::npos) << hexBytes(bytes);
    }
  }
}

// "Ar" makes an accidental a shift from the key's pitch.
TEST(MidiCollection, RelativeAccidentals) {
  std::string key2 = "1 1 4 4 4 4 0 2 1 1 20 0\nPiano\nt\n./\n";
  EXPECT_EQ(heard(collect(key2 + "f4 fs fn c /\n")), (std::vector<std::string>{"66 0 230", "66 240 230",
                                                                                "65 480 230", "61 720 230"}));
  EXPECT_EQ(heard(collect(key2 + "Ar f4 fs fn c /\n")), (std::vector<std::string>{"66 0 230", "67 240 230",
                                                                                   "66 480 230", "61 720 230"}));
}

TEST(MidiCollection, VariableLengthQuantities) {
  struct Case {
    long value;
    std::uint32_t packed;
    int nbytes;
  };
  const Case cases[] = {
      {0, 0x00, 1}, {127, 0x7F, 1}, {128, 0x8100, 2}, {230, 0x8166, 2}, {16383, 0xFF7F, 2},
      {16384, 0x818000, 3}, {17280, 0x818700, 3}, {2097152, 0x81808000, 4}, {0x0FFFFFFF, 0xFFFFFF7F, 4},
  };
  for (const Case& c : cases) {
    int n = 0;
    EXPECT_EQ(midi::isetvarlen(c.value, n), c.packed) << c.value;
    EXPECT_EQ(n, c.nbytes) << c.value;
  }
}

// The quartet's MIDI settings and ties, as its opening comments describe
// them (its dynamics, ties and fermatas are read here without being typeset).
TEST(MidiCollection, QuartetSoundsAsWritten) {
  MidiReading m = exampleMidi("4-midi-quartet");
  EXPECT_EQ(recordsOf(m, "Tempo", false), (std::vector<std::string>{"0 714286", "7920 1000000"}));
  // The pause between bars 4 and 5 shows as four sixteenths.
  EXPECT_EQ(recordsOf(m, "Time_signature", false),
            (std::vector<std::string>{"0 4 2 24 8", "3840 4 4 24 8", "4080 4 2 24 8"}));
  EXPECT_EQ(recordsOf(m, "Program_c", true), (std::vector<std::string>{"2 0 40", "3 1 40", "4 2 41", "5 3 42"}));
  EXPECT_EQ(recordsOf(m, "Control_c", true),
            (std::vector<std::string>{"2 0 10 31", "3 1 10 47", "4 2 10 79", "5 3 10 95"}));
  EXPECT_EQ(noteAt(m, 2, 0), "67 354 63");       // Violino I: dotted quarter G4, gap 6, p
  EXPECT_EQ(noteAt(m, 5, 0), "31 474 69");       // Violoncello: half G2 an octave down
  EXPECT_EQ(noteAt(m, 4, 2640), "62 714 59");    // Viola: D4 tied over the bar line, three beats
  EXPECT_EQ(noteAt(m, 2, 4080), "67 354 103");   // the second statement after the pause, f
  EXPECT_EQ(noteAt(m, 2, 7440), "74 1434 103");  // Violino I: D5 tied into bar 9, six beats
  EXPECT_EQ(noteAt(m, 2, 7920), "none");         // ... not struck again
}

// The carol: its pickup meter, the key change to A major at bar 18, the
// piano at velocity 96, the tune and the left hand's accidentals.
TEST(MidiCollection, CarolSoundsAsWritten) {
  MidiReading m = exampleMidi("4-we-wish-you-a-merry-christmas");
  EXPECT_EQ(recordsOf(m, "Time_signature", false), (std::vector<std::string>{"0 1 2 24 8", "240 3 2 24 8"}));
  EXPECT_EQ(recordsOf(m, "Key_signature", false), (std::vector<std::string>{"0 1 \"major\"", "12480 3 \"major\""}));
  EXPECT_EQ(recordsOf(m, "Tempo", false), (std::vector<std::string>{"0 500000"}));
  EXPECT_EQ(recordsOf(m, "Program_c", true), (std::vector<std::string>{"2 0 0", "3 1 0"}));
  EXPECT_EQ(noteAt(m, 2, 0), "62 230 95");      // the pickup D4
  EXPECT_EQ(noteAt(m, 2, 840), "66 110 95");    // F-sharp4 of bar 1
  EXPECT_EQ(noteAt(m, 3, 1920), "49 230 95");   // C-sharp3 of bar 3
  EXPECT_EQ(noteAt(m, 2, 12480), "69 230 95");  // bar 18 in A major: A4
  EXPECT_EQ(noteAt(m, 2, 13080), "68 110 95");  // ... its G-sharp4
  EXPECT_EQ(noteAt(m, 2, 14280), "73 110 95");  // C-sharp5 in bar 20
}

// A track that outgrows its table, and a chord of more notes than MIDI
// keeps, stop the run with status 1.
TEST(MidiCollectionDeathTest, CapacitiesStop) {
  EXPECT_EXIT(
      {
        collect(std::string(oneStaff) + "It90 c0 /\n");
        for (;;) midi::addmidi(0, 29, 0, 0, 1.0, false, false, false);
      },
      testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        collect(std::string(oneStaff) + "It90 c0 /\n");
        for (int k = 0; k <= limits::maxMidiChordNotes; ++k) midi::chordnote(0, 30 + k, 0, false, false);
      },
      testing::ExitedWithCode(1), "");
}
