// The error report's text, captured from the console.
#include <gtest/gtest.h>

#include <string>

#include "base/diagnostics.h"
#include "runstate.h"

TEST(ErrorReport, MessageStopsAtItsFirstBangAndBarZeroIsShown) {
  // Index 0 is left blank so that columns count from 1: the x of "c4 x/" is at index 4, the column
  // passed to errshow, and the two arrows expected in the output point at it.
  std::string line(129, ' ');
  line.replace(1, 5, "c4 x/");
  testing::internal::CaptureStdout();
  base::errshow(line.data(), 4, 0, 7, "Bad thing! and more text!");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n\n ERROR in line 7, bar 0 Bad thing!\n    v\n c4 x/\n    ^\n");
  // errstop ends the process, so it runs in a death test's child.
  EXPECT_EXIT(base::errstop(), ::testing::ExitedWithCode(1), "");
}

TEST(ErrorReport, EditorFormOfErrorsAndWarnings) {
  EXPECT_EQ(base::editorLine("song.zub", 12, 3, "error", "Bad thing!"), "song.zub:12:3: error: Bad thing!");
  EXPECT_EQ(base::editorLine("dir/song.ZUB", 5, 10, "warning", "Redefining macro #1"),
            "dir/song.ZUB:5:10: warning: Redefining macro #1");
  // No place in the input: no line and column; a column before the line is column 1.
  EXPECT_EQ(base::editorLine("song.zub", 0, 0, "warning", "System 1 is too full."),
            "song.zub: warning: System 1 is too full.");
  // Blanks after the message are dropped too.
  EXPECT_EQ(base::editorLine("song.zub", 4, 0, "error", "x!  "), "song.zub:4:1: error: x!");
}

TEST(ErrorReport, ErrorGoesToStandardErrorInEditorFormOnly) {
  std::string line(129, ' ');
  line.replace(1, 5, "c4 x/");
  run.inputName = "song.zub";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  base::errshow(line.data(), 4, 2, 7, "Bad thing! and more text!");
  std::string err = testing::internal::GetCapturedStderr();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "song.zub:7:4: error: Bad thing!\n");
  EXPECT_EQ(out.find("song.zub"), std::string::npos);
  // run is shared by the tests of one process, so a name left here would carry over to later ones.
  run.inputName.clear();
}
