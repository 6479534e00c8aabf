// Pitch letters, macro arguments, stems and the macros of single notes and rests.
#include <gtest/gtest.h>

#include "base/bit_fields.h"
#include "base/fixed_format.h"
#include "marks/single_notes.h"
#include "notestore.h"
#include "notewords.h"
#include "scorecommands.h"
#include "tex/note_helpers.h"

// Checks the TeX text of notes and rests, from the pitch letter up to the whole macro. noteLetter
// reads and updates tex::lastOctave, so its results depend on the order of the calls. The last
// test fills note 1 of voice 1 in the global tables and compares what writenote returns.
TEST(NoteHelpers, PitchLettersCarryOctaveMarksOnlyWhenTheOctaveChanges) {
  tex::lastOctave = 0;
  EXPECT_EQ(tex::noteLetter(29, 35), "c");
  EXPECT_EQ(tex::noteLetter(36, 35), "{'c}");
  EXPECT_EQ(tex::noteLetter(37, 35), "d");
  // Level 36 left the octave at 1 and level 22 lies in octave -1, hence two marks down.
  EXPECT_EQ(tex::noteLetter(22, 35), "{``c}");
  // Bass staff: upper case, which MusiXTeX reads two octaves down, so A below
  // middle C is three octaves up from C two octaves below it...
  EXPECT_EQ(tex::noteLetter(27, 23), "{'''A}");
  // ...and C an octave below middle C, the bass staff's second space, one up.
  tex::lastOctave = 0;
  EXPECT_EQ(tex::noteLetter(22, 23), "{'C}");
  // No mark, though A is below the C just written: the letters' octaves run from A to G, so levels
  // 20 to 26 share one.
  EXPECT_EQ(tex::noteLetter(20, 23), "A");
}

TEST(NoteHelpers, ArgumentsDurationsAndStems) {
  EXPECT_EQ(fmt::texInt(0), "0");
  EXPECT_EQ(fmt::texInt(7), "7");
  // TeX takes a single token as an unbraced argument, so two digits, or a sign and a digit, need
  // braces.
  EXPECT_EQ(fmt::texInt(12), "{12}");
  EXPECT_EQ(fmt::texInt(-3), "{-3}");
  EXPECT_EQ(tex::log2dur(16), 4);
  // A dot does not change the result: 24 is 16 + 8 and gives 4, as 16 does.
  EXPECT_EQ(tex::log2dur(24), 4);
  EXPECT_EQ(tex::log2dur(64), 6);
  EXPECT_EQ(tex::stemDir(35.0, 35), 'l');
  EXPECT_EQ(tex::stemDir(34.5, 35), 'u');
  cmds.bassMidUp = true;
  EXPECT_EQ(tex::stemDir(23.0, 23), 'u');
  cmds.bassMidUp = false;
  EXPECT_EQ(tex::stemDir(23.0, 23), 'l');
  std::uint32_t forcedUp = 0;
  base::setbit(forcedUp, slurw::stemForced);
  base::setbit(forcedUp, slurw::stemUp);
  // Level 40 is above the middle line and would get 'l'; the forced bits win.
  EXPECT_EQ(tex::noteStemDir(40, 35, forcedUp, 1, 1, 1), 'u');
  EXPECT_EQ(tex::noteStemDir(20, 35, 0, 2, 3, 2), 'u');  // second voice of a staff
  EXPECT_EQ(tex::noteStemDir(40, 35, 0, 2, 1, 2), 'l');
}

struct NoteCase {
  const char* what;
  // A whole note is 64 ticks. Rest levels near 100 are offsets from it: 104 raises by 4, 98 lowers
  // by 2.
  int level, ticks;
  bool rest, doubleDot, forcedUp;
  const char* macro;
};

TEST(SingleNotes, MacroOfEveryKindOfValue) {
  const NoteCase cases[] = {
      {"quarter", 29, 16, false, false, false, "\\qu c"},
      {"half above the middle line", 36, 32, false, false, false, "\\hl{'c}"},
      {"whole", 29, 64, false, false, false, "\\wh c"},
      {"breve", 29, 128, false, false, false, "\\breve c"},
      {"dotted quarter, stem up", 31, 24, false, false, true, "\\qup e"},
      {"double-dotted eighth", 31, 14, false, true, true, "\\cupp e"},
      {"dotted half", 31, 48, false, false, true, "\\hup e"},
      {"sixteenth", 31, 4, false, false, true, "\\ccu e"},
      {"quarter rest", 0, 16, true, false, false, "\\qp"},
      {"quarter rest raised 4", 104, 16, true, false, false, "\\raise4\\internote\\hbox{\\qp}"},
      {"eighth rest lowered 2", 98, 8, true, false, false, "\\lower2\\internote\\hbox{\\ds}"},
      {"a second voice's quarter rest clears the note under it", 2, 16, true, false, false,
       "\\raise4\\internote\\hbox{\\qp}"},
      {"a second voice's half rest", 2, 32, true, false, false, "\\lifthpause1"},
      {"dotted eighth rest", 0, 12, true, false, false, "\\dsp"},
      {"half rest", 0, 32, true, false, false, "\\hpause"},
      {"whole rest lifted 6", 106, 64, true, false, false, "\\liftpause3"},
      {"breve rest", 0, 128, true, false, false, "\\PAuse"},
  };
  for (const NoteCase& c : cases) {
    notes.nolev[1][1] = c.level;
    notes.notedur[1][1] = c.ticks;
    // The tables are global, so a bit left by one row would change the next.
    notes.accw[1][1] = notes.slurw[1][1] = notes.restw[1][1] = notes.ornw[1][1] = 0;
    if (c.rest) base::setbit(notes.restw[1][1], restw::rest);
    if (c.doubleDot) base::setbit(notes.slurw[1][1], slurw::doubleDot);
    if (c.forcedUp) {
      base::setbit(notes.slurw[1][1], slurw::stemForced);
      base::setbit(notes.slurw[1][1], slurw::stemUp);
    }
    // The row with {'c} leaves octave 1, which would put a mark on the next row's c.
    tex::lastOctave = 0;
    EXPECT_EQ(marks::writenote(1, 1, 35, 1, 1), c.macro) << c.what;
  }
}
