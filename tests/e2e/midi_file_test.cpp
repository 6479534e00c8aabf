// The MIDI file of a score: its bytes where they are fixed (header, the
// conductor track, track heads, note events and their deltas), and, read
// back by midicsv, the notes, tempo, meter, key, programs, velocities and
// pan a player hears.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "harness.h"
#include "../midicsv_reader.h"

namespace {

// The MIDI file a score writes, checked to be read by midicsv whole.
struct MidiOut {
  std::string bytes;
  MidiReading csv;
  std::vector<std::string> console;
  std::vector<std::string> log;
};

MidiOut midiOf(const std::string& score) {
  ZubRun r = runJob(score);
  EXPECT_EQ(r.status, 0) << r.console;
  MidiOut m;
  m.console = lines(r.console);
  m.log = lines(r.log);
  auto f = r.files.find("job.mid");
  if (f == r.files.end()) {
    ADD_FAILURE() << "no job.mid\n" << r.console;
    return m;
  }
  m.bytes = f->second;
  m.csv = readWithMidicsv(m.bytes);
  EXPECT_TRUE(m.csv.ok) << m.csv.text;
  return m;
}

// The notes as "track pitch start length", midicsv's track numbers (1 the
// conductor track, 2 the first voice track).
std::vector<std::string> notesOf(const MidiReading& csv) {
  std::vector<std::string> out;
  for (const HeardNote& n : heardNotes(csv))
    out.push_back(std::to_string(n.track) + " " + std::to_string(n.pitch) + " " + std::to_string(n.start) + " " +
                  std::to_string(n.length));
  return out;
}

// The conductor's records as "time type fields".
std::vector<std::string> conductorOf(const MidiReading& csv) {
  std::vector<std::string> out;
  for (const CsvRecord& r : csv.records) {
    if (r.track != 1 || r.type == "Start_track" || r.type == "End_track" || r.type == "Text_t") continue;
    std::string s = std::to_string(r.time) + " " + r.type;
    for (const std::string& f : r.fields) s += " " + f;
    out.push_back(s);
  }
  return out;
}

std::string setupOf(int staves, const std::string& meter, const std::string& clefs) {
  std::string s = std::to_string(staves) + " " + std::to_string(staves) + " " + meter + " 1 1 20 0\n";
  for (int i = 1; i <= staves; ++i) s += "\n";
  return s + clefs + "\n./\n";
}

const std::string kOneStaff = setupOf(1, "4 4 4 4 0 0", "t");

}  // namespace

TEST(MidiFile, OneStaffScoreByteForByte) {
  MidiOut m = midiOf(oneStaffScore("It120 c4 d e f /\n"));
  EXPECT_EQ(hexBytes(m.bytes),
            // Header: format 1, two tracks, 240 ticks per quarter.
            "4D 54 68 64 00 00 00 06 00 01 00 02 00 F0 "
            // Conductor: 21 event bytes + job name 3 + 34; the text event; key, meter, tempo 120.
            "4D 54 72 6B 00 00 00 3A 00 FF 01 1D 6A 6F 62 2E 6D 69 64 2C 20 70 72 6F 64 75 63 65 64 20 62 79 20 "
            "5A 55 42 20 32 2E 33 30 00 FF 59 02 00 00 00 FF 58 04 04 02 18 08 00 FF 51 03 07 A1 20 00 FF 2F 00 "
            // The voice track: program 6, pan 64, the name, four quarters 230 ticks long, 10 apart.
            "4D 54 72 6B 00 00 00 38 00 C0 06 00 B0 0A 40 00 FF 03 05 50 69 61 6E 6F "
            "00 90 3C 7F 81 66 80 3C 00 0A 90 3E 7F 81 66 80 3E 00 0A 90 40 7F 81 66 80 40 00 "
            "0A 90 41 7F 81 66 80 41 00 00 FF 2F 00");
  // Message lines have their leading blank on the console only; the report of bytes has it in both.
  EXPECT_TRUE(hasLine(m.console, " Writing ./job.mid"));
  EXPECT_TRUE(hasLine(m.console, " MIDI instrument  0 is   6"));
  EXPECT_TRUE(hasLine(m.log, "Writing ./job.mid"));
  EXPECT_TRUE(hasLine(m.log, "MIDI instrument  0 is   6"));
  for (const auto& out : {m.console, m.log}) EXPECT_TRUE(hasLine(out, " Bytes used:    36    21"));
}

struct FragmentCase {
  const char* what;
  std::string score;
  std::vector<std::string> fragments;  // byte sequences the file holds, in hex
  std::vector<std::string> notes;      // every note heard, "track pitch start length"
  std::vector<std::string> conductor;  // every conductor record, "time type fields"; empty: not checked
};

TEST(MidiFile, EventsOfTheMusic) {
  const FragmentCase cases[] = {
      {"two staves: the top staff is the first track, unnamed staves have no name event",
       setupOf(2, "4 4 4 4 0 0", "bt") + "It90 c4 d r2 /\ne4 f g a /\n",
       {"00 01 00 03 00 F0", "4D 54 72 6B 00 00 00 2F 00 C0 06 00 B0 0A 40 00 90 40 7F",
        "4D 54 72 6B 00 00 00 1D 00 C1 06 00 B1 0A 40 00 91 3C 7F"},
       {"2 64 0 230", "2 65 240 230", "2 67 480 230", "2 69 720 230", "3 60 0 230", "3 62 240 230"},
       {"0 Key_signature 0 \"major\"", "0 Time_signature 4 2 24 8", "0 Tempo 666667"}},
      {"a chord: note-ons together, note-offs together",
       kOneStaff + "It90 c44 ze zg r4 r2 /\n",
       {"00 90 3C 7F 00 90 40 7F 00 90 43 7F 81 66 80 3C 00 00 80 40 00 00 80 43 00"},
       {"2 60 0 230", "2 64 0 230", "2 67 0 230"},
       {}},
      {"a rest before the first note: no gap on an empty track",
       kOneStaff + "It90 r4 c4 d2 /\n",
       {"81 70 90 3C 7F 81 66 80 3C 00 0A 90 3E 7F 83 56 80 3E 00"},
       {"2 60 240 230", "2 62 480 470"},
       {}},
      {"a rest of eighteen bars: a three-byte delta",
       kOneStaff + "It90 rm18 /\nc4 r r2 /\n",
       {"81 87 00 90 3C 7F"},
       {"2 60 17280 230"},
       {}},
      {"6/8 with a pickup of one eighth: the pickup's meter, then 6/8",
       setupOf(1, "6 8 6 8 1 0", "t") + "It100 c8 | d e f g a b /\n",
       {"00 FF 58 04 01 03 18 08", "78 FF 58 04 06 03 18 08"},
       {"2 60 0 110", "2 62 120 110", "2 64 240 110", "2 65 360 110", "2 67 480 110", "2 69 600 110",
        "2 71 720 110"},
       {"0 Key_signature 0 \"major\"", "0 Time_signature 1 3 24 8", "0 Tempo 600000", "120 Time_signature 6 3 24 8"}},
      {"key changes: sharps, an accidental for the rest of the bar, then flats",
       kOneStaff + "It90 K+0+2 f4 c f c |\nfn c f cn /\nK+0-2 b4 e bn e /\n",
       {"00 FF 59 02 02 00", "8F 00 FF 59 02 FE 00"},
       {"2 66 0 230", "2 61 240 230", "2 66 480 230", "2 61 720 230", "2 65 960 230", "2 61 1200 230",
        "2 65 1440 230", "2 60 1680 230", "2 58 1920 230", "2 63 2160 230", "2 59 2400 230", "2 63 2640 230"},
       {}},
      {"a key change inside a bar is heard from the next bar",
       kOneStaff + "It90 f4 c K+0+2 f c |\nf c f c /\n",
       {"87 40 FF 59 02 02 00"},
       {"2 65 0 230", "2 60 240 230", "2 65 480 230", "2 60 720 230", "2 66 960 230", "2 61 1200 230",
        "2 66 1440 230", "2 61 1680 230"},
       {}},
      {"a key change before the first note is the key from the start",
       kOneStaff + "K+0+2 It90 f4 c f c /\n",
       {},
       {"2 66 0 230", "2 61 240 230", "2 66 480 230", "2 61 720 230"},
       {"0 Key_signature 2 \"major\"", "0 Time_signature 4 2 24 8", "0 Tempo 666667"}},
      {"a key change inside a bar of the upper staff: every staff from the next bar",
       setupOf(2, "4 4 4 4 0 0", "bt") + "It90 c0 /\nc0 /\nf0 /\nc2 K+0+2 c2 /\nf0 /\nc0 /\n",
       {},
       {"2 60 0 950", "2 60 960 470", "2 60 1440 470", "2 61 1920 950", "3 60 0 950", "3 65 960 950",
        "3 66 1920 950"},
       {"0 Key_signature 0 \"major\"", "0 Time_signature 4 2 24 8", "0 Tempo 666667",
        "1920 Key_signature 2 \"major\""}},
      {"a tempo change at a block, and an octave down",
       kOneStaff + "It120 IT-12 c4 c c2 /\nIt60 c0 /\n",
       {"00 FF 51 03 07 A1 20", "87 40 FF 51 03 0F 42 40"},
       {"2 48 0 230", "2 48 240 230", "2 48 480 470", "2 48 960 950"},
       {"0 Key_signature 0 \"major\"", "0 Time_signature 4 2 24 8", "0 Tempo 500000", "960 Tempo 1000000"}},
      {"programs by name and number, velocities, balance and gap, per instrument",
       setupOf(2, "4 4 4 4 0 0", "bt") + "Iivc41 Iv64:100 Ib1:128 Ig20 c0 /\nc0 /\n",
       {"00 C0 28 00 B0 0A 7F 00 90 3C 63", "00 C1 2A 00 B1 0A 00 00 91 3C 3F 87 2C 81 3C 00"},
       {"2 60 0 940", "3 60 0 940"},
       {}},
      {"a program and a pan changed inside the piece are sent where they change",
       kOneStaff + "Iivl c0 /\nIivc Ib1 c0 /\n",
       {"00 C0 28 00 B0 0A 40", "0A C0 2A 00 B0 0A 00 00 90 3C 7F"},
       {"2 60 0 950", "2 60 960 950"},
       {}},
      {"a movement of one of the instruments plays on its track, its settings for it",
       "2 2 4 4 4 4 0 0 1 2 20 0\nLow\nHigh\nbt\n./\nIt90 c0 /\nc0 /\nL2Mn12t Iv64 e0 /\n",
       {"0A 90 40 3F"},
       {"2 60 0 950", "2 64 960 950", "3 60 0 950"},
       {}},
      {"... and its second voice gets a track of that instrument's staff",
       "2 2 4 4 4 4 0 0 1 2 20 0\nLow\nHigh\nbt\n./\nIt90 c0 /\nc0 /\nL2Mn12t e2 f //\nc2 d /\n",
       {},
       {"2 60 960 470", "2 62 1440 470", "3 60 0 950", "3 64 960 470", "3 65 1440 470", "4 60 0 950"},
       {}},
      {"a MidiMacro recorded and played twice",
       kOneStaff + "It90 IMR1 c4 d e f /\nIM IMP1 g4 a b c /\nIMP1 c0 /\n",
       {},
       {"2 60 0 230", "2 62 240 230", "2 64 480 230", "2 65 720 230", "2 60 960 230", "2 62 1200 230",
        "2 64 1440 230", "2 65 1680 230", "2 67 1920 230", "2 69 2160 230", "2 71 2400 230", "2 72 2640 230",
        "2 60 2880 230", "2 62 3120 230", "2 64 3360 230", "2 65 3600 230", "2 72 3840 950"},
       {"0 Key_signature 0 \"major\"", "0 Time_signature 4 2 24 8", "0 Tempo 666667"}},
      {"a pause of one quarter: every track waits, the meter shows it",
       kOneStaff + "It90 c0 /\nIp1 c0 /\n",
       {"87 40 FF 58 04 04 04 18 08 81 70 FF 58 04 04 02 18 08"},
       {"2 60 0 950", "2 60 1200 950"},
       {"0 Key_signature 0 \"major\"", "0 Time_signature 4 2 24 8", "0 Tempo 666667", "960 Time_signature 4 4 24 8",
        "1200 Time_signature 4 2 24 8"}},
  };
  for (const FragmentCase& c : cases) {
    SCOPED_TRACE(c.what);
    MidiOut m = midiOf(c.score);
    std::string h = hexBytes(m.bytes);
    for (const std::string& f : c.fragments) EXPECT_NE(h.find(f), std::string::npos) << f << "\n" << h;
    EXPECT_EQ(notesOf(m.csv), c.notes) << m.csv.text;
    if (!c.conductor.empty()) {
      EXPECT_EQ(conductorOf(m.csv), c.conductor) << m.csv.text;
    }
  }
}

// Ten staves: the tenth track takes channel 10 (counted from 0), never the
// percussion channel 9.
TEST(MidiFile, TenStavesSkipThePercussionChannel) {
  std::string score = setupOf(10, "4 4 4 4 0 0", "tttttttttt") + "It90 ";
  for (int iv = 1; iv <= 10; ++iv) score += "c0 /\n";
  MidiOut m = midiOf(score);
  std::string h = hexBytes(m.bytes);
  EXPECT_NE(h.find("00 01 00 0B 00 F0"), std::string::npos);
  std::vector<int> channels;
  for (const CsvRecord& r : m.csv.all("Program_c")) channels.push_back(m.csv.field(r, 0));
  EXPECT_EQ(channels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
  for (const HeardNote& n : heardNotes(m.csv)) EXPECT_NE(n.channel, 9);
  // Ten numbers to a line of the report.
  std::string ten = " Bytes used:";
  for (int t = 0; t < 10; ++t) ten += "     9";
  auto at = std::find(m.console.begin(), m.console.end(), ten);
  ASSERT_NE(at, m.console.end());
  ASSERT_NE(at + 1, m.console.end());
  EXPECT_EQ(at[1], "    21");
}

// A staff with a second voice in some block has two tracks in every block:
// the second voice's track first.
TEST(MidiFile, SecondVoicesHaveTracksOfTheirOwn) {
  MidiOut m = midiOf(setupOf(1, "4 4 4 4 0 0", "t") + "It90 c0 /\ne2 f //\nc2 d /\n");
  EXPECT_EQ(notesOf(m.csv), (std::vector<std::string>{"2 60 960 470", "2 62 1440 470", "3 60 0 950",
                                                      "3 64 960 470", "3 65 1440 470"}));
}

// Without an "I" symbol there is no MIDI file; a MIDI file that cannot be
// written stops the run and leaves nothing half-written.
TEST(MidiFile, WrittenOnlyWhenAskedAndWhole) {
  ZubRun plain = runJob(oneStaffScore("c0 /\n"));
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.files.count("job.mid"), 0u);

  ZubInput input;
  input.args = {"job"};
  input.files = {{"job.zub", oneStaffScore("It90 c0 /\n")}, {"job.mid/keep", "a directory in the way"}};
  ZubRun r = runZub(input);
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_TRUE(hasLine(lines(r.console), " Cannot write the MIDI file ./job.mid")) << r.console;
  for (const auto& [name, text] : r.files) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// Old Hundredth plays its tune: organ on every line at velocity 90, tempo
// 100, the soprano's first line, and the Amen's two chords in 4/2.
TEST(MidiFile, OldHundredthPlaysItsTune) {
  MidiOut m = midiOf(exampleScore("4-old-hundredth"));
  EXPECT_EQ(conductorOf(m.csv),
            (std::vector<std::string>{"0 Key_signature 1 \"major\"", "0 Time_signature 2 1 24 8", "0 Tempo 600000",
                                      "20160 Time_signature 4 1 24 8"}));
  for (const CsvRecord& r : m.csv.all("Program_c")) EXPECT_EQ(m.csv.field(r, 1), 19);
  std::vector<int> soprano;
  std::map<int, std::vector<std::string>> amen;  // track -> its notes from the Amen on
  for (const HeardNote& n : heardNotes(m.csv)) {
    EXPECT_EQ(n.velocity, 89);
    if (n.track == 2 && soprano.size() < 8) soprano.push_back(n.pitch);
    if (n.start >= 20160)
      amen[n.track].push_back(std::to_string(n.pitch) + " " + std::to_string(n.start) + " " + std::to_string(n.length));
  }
  EXPECT_EQ(soprano, (std::vector<int>{67, 67, 66, 64, 62, 67, 69, 71}));
  EXPECT_EQ(amen, (std::map<int, std::vector<std::string>>{{2, {"67 20160 950", "67 21120 950"}},
                                                           {3, {"64 20160 950", "62 21120 950"}},
                                                           {4, {"60 20160 950", "59 21120 950"}},
                                                           {5, {"48 20160 950", "43 21120 950"}}}));
}

// Tied notes sound as one note, from the first one's start to the last
// one's end, through the whole run (slur records written and freed as the
// bars are written): plain and chord ties, chains, ties across bar lines,
// blocks and system breaks, a tie inside a slur, a second voice, and the
// postscript slur mode's tie forms.  A tie to another pitch strikes both.
TEST(MidiFile, TiedNotesSoundAsOne) {
  struct TieCase {
    const char* what;
    std::string score;
    std::vector<std::string> notes;  // every note heard, "track pitch start length"
    const char* tex;                 // a fragment the TeX holds, "" for none
  };
  const std::string twoSystems = "1 1 4 4 4 4 0 0 1 2 20 0\n\nt\n./\n";
  const TieCase cases[] = {
      {"in a bar", kOneStaff + "It90 c4 t c t d2 /\n", {"2 60 0 470", "2 62 480 470"}, ""},
      {"a chain of three", kOneStaff + "It90 c4 t c t t c t d /\n", {"2 60 0 710", "2 62 720 230"}, ""},
      {"to another pitch", kOneStaff + "It90 c4 t d t e2 /\n", {"2 60 0 230", "2 62 240 230", "2 64 480 470"}, ""},
      {"across a bar line, keeping the sharp; the next F of the bar is natural",
       kOneStaff + "It90 c4 d e fs t | f4 t f2 f4 /\n",
       {"2 60 0 230", "2 62 240 230", "2 64 480 230", "2 66 720 470", "2 65 1200 470", "2 65 1680 230"},
       ""},
      {"across blocks", kOneStaff + "It90 c4 d c2 t /\nc4 t e2 f4 /\n",
       {"2 60 0 230", "2 62 240 230", "2 60 480 710", "2 64 1200 470", "2 65 1680 230"}, ""},
      {"a chord note: the others strike again",
       kOneStaff + "It90 c44 ze zg t c44 ze zg t e24 /\n",
       {"2 60 0 230", "2 64 0 230", "2 67 0 470", "2 60 240 230", "2 64 240 230", "2 64 480 470"}, ""},
      {"a chord's main note", kOneStaff + "It90 e44 t zg e t zg f2 /\n",
       {"2 64 0 470", "2 67 0 230", "2 67 240 230", "2 65 480 470"}, ""},
      {"inside a slur", kOneStaff + "It90 c4 s d8 t d t e4 s f4 /\n",
       {"2 60 0 230", "2 62 240 230", "2 64 480 230", "2 65 720 230"}, ""},
      {"in a second voice", kOneStaff + "It90 c2 t c4 t d //\ne4 f g t g t /\n",
       {"2 64 0 230", "2 65 240 230", "2 67 480 470", "3 60 0 710", "3 62 720 230"}, ""},
      {"across a forced system break", twoSystems + "It90 c0 | d2 e2 t /\nL2\ne2 t f2 /\n",
       {"2 60 0 950", "2 62 960 470", "2 64 1440 950", "2 65 2400 470"}, "\\alaligne"},
      {"postscript ties: \"t\" with an adjustment toggle and with identifiers, \"s\" with option \"t\"",
       kOneStaff + "Ap It90 c8 tp+t c tp+t d8 s1t d s1t e4 tAu zg tB e tA zg tB /\n",
       {"2 60 0 230", "2 62 240 230", "2 64 480 470", "2 67 480 470"}, "\\tieforts"},
      {"a postscript chord tie ended and restarted at a system break",
       twoSystems + "Apl It90 c0 | d2 e24 zg t /\nL2\ne24 zg t f2 /\n",
       {"2 60 0 950", "2 62 960 470", "2 64 1440 470", "2 67 1440 950", "2 64 1920 470", "2 65 2400 470"},
       "{\\ttie0}"},
  };
  for (const TieCase& c : cases) {
    SCOPED_TRACE(c.what);
    ZubRun r = runJob(c.score);
    ASSERT_EQ(r.status, 0) << r.console;
    MidiReading csv = readWithMidicsv(r.files["job.mid"]);
    ASSERT_TRUE(csv.ok) << csv.text;
    EXPECT_EQ(notesOf(csv), c.notes) << csv.text;
    if (*c.tex) {
      EXPECT_NE(r.files["job.tex"].find(c.tex), std::string::npos) << r.files["job.tex"];
    }
  }
}
