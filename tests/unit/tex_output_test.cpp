// The output line: pieces gathered into lines of at most 72 characters plus
// "%", written only in the final pass.
#include <gtest/gtest.h>

#include "tex/tex_output.h"
#include "tex_lines.h"

// addstr gathers text in texout.outbuf and moves it to texout.work when the next piece would not
// fit, while flushOutbuf moves what is left. With 65 characters waiting, 10 more would make 75, so
// the 65 go out first, but 62 and 10 fit exactly.
TEST(TexOutputLine, WritesTheLineBeforeItWouldPass72) {
  startTexOutput();
  tex::addstr(std::string(65, 'a'));
  tex::addstr("0123456789");
  EXPECT_EQ(takeLines(), std::vector<std::string>{std::string(65, 'a') + "%"});
  EXPECT_EQ(texout.outbuf, "0123456789");

  startTexOutput();
  tex::addstr(std::string(62, 'a'));
  tex::addstr("0123456789");  // exactly 72: still one line
  EXPECT_TRUE(takeLines().empty());
  EXPECT_EQ(texout.outbuf.size(), 72u);
  tex::flushOutbuf();
  EXPECT_EQ(takeLines(), std::vector<std::string>{std::string(62, 'a') + "0123456789%"});
  EXPECT_TRUE(texout.outbuf.empty());
  tex::flushOutbuf();
  EXPECT_TRUE(takeLines().empty()) << "an empty line is not written";
}

TEST(TexOutputLine, TrialPassWritesNothingButBreaksAlike) {
  startTexOutput(false);
  tex::writeLine("\\input musixtex");
  tex::addstr(std::string(65, 'a'));
  tex::addstr("0123456789");
  tex::flushOutbuf();
  EXPECT_TRUE(texout.work.empty());
  EXPECT_TRUE(texout.outbuf.empty());
  // The 65 characters are dropped rather than written, yet the buffer restarts at the same piece,
  // so code that looks at it behaves alike in both passes.
  tex::addstr(std::string(65, 'a'));
  tex::addstr("0123456789");
  EXPECT_EQ(texout.outbuf, "0123456789") << "the trial pass restarts the line where the final pass would";
}
