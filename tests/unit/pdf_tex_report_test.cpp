// What zubpdf reads back from TeX: the first error of a log with its place
// and context, the pages written, the bar of a line, the route.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/tex_report.h"

TEST(TexReport, FirstErrorWithItsPlaceAndContext) {
  struct LogCase {
    const char* what;
    std::string log;
    // The name as the log prints it, with a leading "././" kept; empty for the old form, which
    // starts with "!" and names no file.
    std::string file;
    // Taken from the place before the message, or from the "l." line in the old form; 0 if the log
    // has neither.
    int line;
    std::string message;
    // TeX breaks the source line where it stopped reading and puts the rest on the next line,
    // indented. That second half belongs to the context unless it is blank, as after "l.2 \x". A
    // blank line before the "l." line is kept, and so are trailing spaces.
    std::vector<std::string> context;
  };
  const LogCase cases[] = {
      {"in the text of the file",
       "(./bad.tex (/usr/share/texmf/musixtex.tex)\n"
       "././bad.tex:31: Undefined control sequence.\n"
       "l.31 \\pnotes{2.83}\\qu g\\nosuchmacro\n"
       "                                   \\ql b\\en%\n"
       "Here is how much of TeX's memory you used:\n",
       "././bad.tex", 31, "Undefined control sequence.",
       {"l.31 \\pnotes{2.83}\\qu g\\nosuchmacro", "                                   \\ql b\\en%"}},
      {"inside a macro, the rest of the line read",
       "./t.tex:2: Undefined control sequence.\n"
       "\\x ->\\undefinedthing \n"
       "                     \n"
       "l.2 \\x\n"
       "      \n"
       "./t.tex:2:  ==> Fatal error occurred, no output PDF file produced!\n",
       "./t.tex", 2, "Undefined control sequence.", {"\\x ->\\undefinedthing ", "                     ", "l.2 \\x"}},
      {"in another file",
       "/usr/share/texmf/musixtex.tex:812: Missing number, treated as zero.\n<to be read again> \n"
       "                   \\relax \nl.812 \\advance\\n@skip\\x\n\n",
       "/usr/share/texmf/musixtex.tex", 812, "Missing number, treated as zero.",
       {"<to be read again> ", "                   \\relax ", "l.812 \\advance\\n@skip\\x"}},
      {"the old form, the line from l.",
       "! Undefined control sequence.\nl.7 \\foo\n     \n", "", 7, "Undefined control sequence.", {"l.7 \\foo"}},
      {"a fatal error without an input line",
       "! TeX capacity exceeded, sorry [main memory size=5000000].\n\\zub@a ->\\zub@a\n\n\n\n\n\n\n\n\n\n\n\n\n\n",
       "", 0, "TeX capacity exceeded, sorry [main memory size=5000000].", {"\\zub@a ->\\zub@a"}},
  };
  for (const LogCase& c : cases) {
    pdf::TexError e = pdf::firstTexError(c.log);
    EXPECT_TRUE(e.found) << c.what;
    EXPECT_EQ(e.file, c.file) << c.what;
    EXPECT_EQ(e.line, c.line) << c.what;
    EXPECT_EQ(e.message, c.message) << c.what;
    EXPECT_EQ(e.context, c.context) << c.what;
  }
  // Lines of an ordinary log that look a little like a place are none.
  EXPECT_FALSE(pdf::firstTexError("Overfull \\hbox (0.5pt too wide) in paragraph at lines 3--4\n"
                                  "MusiXTeX(c) 1.36 <2022-02-20>\nPackage: x 12: y\n")
                   .found);
}

TEST(TexReport, OverfullBoxesWithTheirLines) {
  std::vector<pdf::Overfull> boxes = pdf::overfullBoxes(
      "Overfull \\hbox (67.22229pt too wide) detected at line 31\n\\tenrm wwwwwwwwww|\n\n"
      "Underfull \\hbox (badness 10000) detected at line 40\n"
      "Overfull \\hbox (1.5pt too wide) in paragraph at lines 12--14\n"
      "Overfull \\vbox (3.0pt too high) has occurred while \\output is active\n");
  // Four messages give three boxes, since the underfull one is not counted.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].message, "Overfull \\hbox (67.22229pt too wide)");
  EXPECT_EQ(boxes[0].line, 31);
  EXPECT_EQ(boxes[1].line, 12);
  EXPECT_EQ(boxes[2].message, "Overfull \\vbox (3.0pt too high)");
  // A box found during output has no source line, so it gets 0.
  EXPECT_EQ(boxes[2].line, 0);
}

TEST(TexReport, PagesWritten) {
  EXPECT_EQ(pdf::pagesWritten("...\nOutput written on ./song.pdf (3 pages, 40213 bytes).\n"), 3);
  EXPECT_EQ(pdf::pagesWritten("Output written on song.dvi (1 page, 2208 bytes).\n"), 1);
  // -1 keeps a log without an "Output written" line apart from a real page count.
  EXPECT_EQ(pdf::pagesWritten("No pages of output.\n"), -1);
}

TEST(TexReport, BarOfALineFromTheBarCountComments) {
  const std::string tex =
      "\\input musixtex\n"          // 1
      "\\startpiece%\n"             // 2
      "% Bar count 0\n"             // 3: a pickup
      "\\pnotes{2.83}\\qu c\\en%\n"  // 4
      "% Bar count 12\n"            // 5
      "\\bar%\n"                    // 6
      "\\pnotes{2.83}\\qu d\\en%\n";  // 7
  const std::pair<int, int> cases[] = {{1, -1}, {2, -1}, {3, 0}, {4, 0}, {5, 12}, {7, 12}, {99, 12}};
  for (auto [line, bar] : cases) EXPECT_EQ(pdf::barOfLine(tex, line), bar) << "line " << line;
}

TEST(TexReport, OnlyPostScriptTakesTheDviRoute) {
  EXPECT_FALSE(pdf::needsPostScript("\\input musixtex\n\\input zub\n\\input musixmad\n"));
  EXPECT_TRUE(pdf::needsPostScript("\\input musixtex\n\\input musixps\n"));
  // A raw "ps:" special is enough by itself, without musixps being read.
  EXPECT_TRUE(pdf::needsPostScript("\\pnotes{1}\\special{ps: 0 setgray}\\en\n"));
}
