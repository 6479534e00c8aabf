// The line store, the setup reader and the lexical layer, driven directly.
#include <gtest/gtest.h>

#include "blockstate.h"
#include "input/block_reader.h"
#include "input/lexer.h"
#include "input/setup_reader.h"
#include "inputline.h"
#include "literals.h"
#include "load_input.h"
#include "macros.h"
#include "notestore.h"
#include "runstate.h"
#include "setup.h"
#include "texout.h"

// Puts the run state, the readers and the TeX output at the start of a pass. The pass number is
// set after resetRunState, which would otherwise undo it. TeX output is on in pass 2 only.
static void startPass(int pass) {
  resetRunState();
  run.pass = pass;
  run.texon = pass == 2;
  input::resetReadersPass();
  resetTexOutPass();
}

// Leaves the readers just behind the setup, so a test can go on with readBlock for any body that
// follows it in the text.
static void readSetupOf(const std::string& text, int pass = 1) {
  loadInput(text);
  startPass(pass);
  input::readSetup();
}

// Stored lines count from 1. The 130 x's lose their last two characters, trailing blanks and line
// ends go, a leading tab stays, and the last line counts although no line end follows it.
TEST(LineStore, CutsTrimsAndKeepsEmptyLinesAsOneBlank) {
  std::string longLine(130, 'x');
  std::string fullLine = std::string(127, 'y') + "z";
  loadInput("abc   \n\n\tc4\r\n" + longLine + "\n" + fullLine + "\r\n" + std::string(127, ' ') + "\r\nlast");
  ASSERT_EQ(linestore.nin, 7);
  EXPECT_EQ(storedLine(1), "abc");
  EXPECT_EQ(storedLine(2), " ");
  EXPECT_EQ(storedLine(3), "\tc4");
  EXPECT_EQ(storedLine(4), std::string(128, 'x'));
  EXPECT_EQ(storedLine(5), fullLine);  // 128 characters and a DOS line end
  EXPECT_EQ(storedLine(6), " ");
  EXPECT_EQ(storedLine(7), "last");
}

TEST(LineStore, HoldsExactly1999Lines) {
  std::string text;
  for (int i = 0; i < 1999; ++i) text += std::string(128, 'a') + "\n";
  loadInput(text);
  EXPECT_EQ(linestore.nin, 1999);
  EXPECT_EQ(storedLine(1999), std::string(128, 'a'));
  EXPECT_EXIT(loadInput(text + "one more\n"), ::testing::ExitedWithCode(1), "");
}

TEST(SetupReader, NumbersSpreadOverLinesWithCommentsReadAsOneLine) {
  const std::string tail = "Piano\nt\n./\n";
  readSetupOf("1 1 3 8 3 8 1.5 -2 1 3 16 0.1\n" + tail);
  ::Setup oneLine = setup;
  // The same twelve numbers, spread out. The first result was copied because this call overwrites
  // the global setup.
  readSetupOf("% comment first\n1\n1 3\n% between\n8 3 8\n  1.5\n-2 1\n%\n3 16 0.1\n" + tail);
  EXPECT_EQ(setup.nv, oneLine.nv);
  EXPECT_EQ(setup.lenbar0, oneLine.lenbar0);
  EXPECT_EQ(setup.fracindent, oneLine.fracindent);
  EXPECT_EQ(setup.mtrnum, 3);
  EXPECT_EQ(setup.mtrden, 8);
  EXPECT_EQ(setup.lenbar, 24);
  EXPECT_EQ(setup.lenbar0, 12);
  EXPECT_EQ(setup.isig, -2);
  EXPECT_EQ(setup.npages, 1);
  EXPECT_EQ(setup.nsyst, 3);
  EXPECT_EQ(setup.musicsize, 16);
  EXPECT_DOUBLE_EQ(setup.fracindent, 0.1);
  EXPECT_EQ(setup.inameq[1], "Piano");
  EXPECT_EQ(setup.clefq, "t");
  EXPECT_EQ(setup.pathq, "./");
}

// A negative instrument count announces a list of staves per instrument: -2 is followed by 2 and
// 1. Without the list the first instrument takes the staves left over, so 3 staves for 2
// instruments also give 2 and 1. In sepsymq a bar stands between staves of one instrument and an
// ampersand ends an instrument.
TEST(SetupReader, StaffCountsOfInstruments) {
  readSetupOf("3 -2 2 1 4 4 4 4 0 0 1 1 20 0\nPiano\nFlute\nbtt\n./\n");
  EXPECT_EQ(setup.noinst, 2);
  EXPECT_EQ(setup.nsperi[1], 2);
  EXPECT_EQ(setup.nsperi[2], 1);
  EXPECT_EQ(setup.sepsymq, "|&&");
  readSetupOf("3 2 4 4 4 4 0 0 1 1 20 0\nPiano\nFlute\nbtt\n./\n");
  EXPECT_EQ(setup.nsperi[1], 2);
  EXPECT_EQ(setup.nsperi[2], 1);
  readSetupOf("3 3 4 4 4 4 0 0 1 1 20 0\nA\nB\nC\nbtt\n./\n");
  EXPECT_EQ(setup.sepsymq, "&&&");
}

TEST(SetupReader, PickupAndMeterInTicks) {
  readSetupOf("1 1 4 4 4 4 1.5 0 1 1 20 0\nP\nt\n./\n");
  EXPECT_EQ(setup.lenbar, 64);
  EXPECT_EQ(setup.lenbar0, 24);
  readSetupOf("1 1 2 2 2 2 0 0 1 1 20 0\nP\nt\n./\n");
  EXPECT_EQ(setup.lenbar, 64);
  readSetupOf("1 1 6 16 6 16 0 0 1 1 20 0\nP\nt\n./\n");
  EXPECT_EQ(setup.lenbar, 24);
}

// A path line that begins with a blank means no path. Otherwise the path ends at its first blank,
// so "out/sub\" has length 8 and the rest of the line is ignored.
TEST(SetupReader, EveryClefLetterAndDigitAndAnEmptyPath) {
  readSetupOf("12 1 4 4 4 4 0 0 1 1 20 0\nOrchestra\nbrnamstf0167\n  nothing here\n");
  EXPECT_EQ(setup.clefq, "brnamstf0167");
  EXPECT_EQ(setup.pathq, "");
  EXPECT_EQ(setup.lpath, 0);
  EXPECT_FALSE(setup.firstClefTreble);
  readSetupOf("2 1 4 4 4 4 0 0 1 1 20 0\nP\ntb\nout/sub\\ rest of line\n");
  EXPECT_TRUE(setup.firstClefTreble);
  EXPECT_EQ(setup.pathq, "out/sub\\");
  EXPECT_EQ(setup.lpath, 8);
}

TEST(SetupReader, Type0TexIsCopiedInTheSecondPassOnly) {
  const std::string text = "---\n\\def\\x{1}\n% kept as it is\n---\n1 1 4 4 4 4 0 0 1 1 20 0\nP\nt\n./\n";
  readSetupOf(text, 1);
  EXPECT_TRUE(setup.hasType0);
  EXPECT_TRUE(texout.topLines.empty());
  readSetupOf(text, 2);
  ASSERT_EQ(texout.topLines.size(), 2u);
  EXPECT_EQ(texout.topLines[0], "\\def\\x{1}");
  EXPECT_EQ(texout.topLines[1], "% kept as it is");
  EXPECT_EQ(in.linenum, 8);
}

// A body made only of type-3 literal strings shows in texout.work what the
// reader took, so macros can be checked without any note reader.
static std::vector<std::string> secondPassWork(const std::string& body) {
  // Runs in pass 2 because type-3 strings reach texout.work only while texon is set.
  readSetupOf("1 1 4 4 4 4 0 0 1 1 20 0\nP\nt\n./\n" + body, 2);
  while (input::readBlock() == input::BlockResult::Block) {
  }
  return texout.work;
}

// MR records while the text is also carried out, so \a and \M appear once from the recording and
// once from MP1, before \z.
TEST(Macros, RecordedTextIsReplayedAndAnMInsideLiteralTexDoesNotEndIt) {
  auto work = secondPassWork("MR1 \\\\\\a\\ \\\\\\M\\ M MP1 \\\\\\z\\ /\n");
  EXPECT_EQ(work, (std::vector<std::string>{"\\a%", "\\M%", "\\a%", "\\M%", "\\z%"}));
}

// MS stores without carrying out, so \d comes first. MP2 then plays all three stored lines, and
// reading resumes behind it with \e.
TEST(Macros, SkippedRecordingOverLinesIsReadOnlyWhenPlayed) {
  auto work = secondPassWork("MS2 \\\\\\a\\\n\\\\\\b\\\n\\\\\\c\\ M \\\\\\d\\\nMP2 \\\\\\e\\ /\n");
  EXPECT_EQ(work, (std::vector<std::string>{"\\d%", "\\a%", "\\b%", "\\c%", "\\e%"}));
}

// The first MP3 ends its line, so reading must go on at the start of the next one; the second must
// return to the slash on its own line.
TEST(Macros, PlaybackReturnsAfterThePlaySymbolAtTheEndOfALine) {
  auto work = secondPassWork("MR3\n\\\\\\a\\\nM\nMP3\n\\\\\\b\\ MP3 /\n");
  EXPECT_EQ(work, (std::vector<std::string>{"\\a%", "\\a%", "\\b%", "\\a%"}));
}

// No note separates \one and \two, so they share one entry, tied to the first note of voice 1. The
// string opened by two backslashes goes to the top lines instead, with a % added.
TEST(LiteralTex, Type1StringsBeforeTheSameNoteMerge) {
  readSetupOf("1 1 4 4 4 4 0 0 1 1 20 0\nP\nt\n./\n\\one\\ \\two\\ \\\\top\\ /\n", 2);
  ASSERT_EQ(input::readBlock(), input::BlockResult::Block);
  ASSERT_EQ(literals.count, 1);
  EXPECT_EQ(literals.entry[1].text, "\\one\\two");
  EXPECT_EQ(literals.entry[1].ivx, 1);
  EXPECT_EQ(literals.entry[1].ip, 1);
  EXPECT_EQ(texout.topLines, (std::vector<std::string>{"\\top%"}));
}

TEST(LiteralTex, Type3IsWrittenOnlyInTheFinalPass) {
  readSetupOf("1 1 4 4 4 4 0 0 1 1 20 0\nP\nt\n./\n\\\\\\now\\ /\n", 2);
  // Switched off after readSetupOf, which turns it on for pass 2.
  run.texon = false;
  input::readBlock();
  EXPECT_TRUE(texout.work.empty());
}
