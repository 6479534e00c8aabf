// Whole-file outputs, as the MIDI writer and the error file use them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/output_file.h"

// Writes whole files into a fresh temporary directory and reads them back as bytes to see what a
// success or a refusal leaves on disk. The path given to protectInput is shared state that later
// writes are checked against, so it is set first and reset at the end.
static std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(OutputFile, ReplacesWholeOrNotAtAll) {
  char tmpl[] = "/tmp/zub-out-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string score = dir + "/job.zub";
  std::string midi = dir + "/job.mid";
  std::ofstream(score) << "score\n";
  std::ofstream(midi) << "old\n";
  base::protectInput(score);

  // The length is explicit because a plain literal would end at its first zero byte.
  EXPECT_EQ(base::writeWholeFile(midi, std::string("MThd\0\0", 6)), base::OutputResult::Written);
  EXPECT_EQ(slurp(midi), std::string("MThd\0\0", 6));
  struct stat st;
  ASSERT_EQ(::stat(midi.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0444, 0u);  // readable as an ordinarily created file, not owner-only

  ASSERT_EQ(::unlink(midi.c_str()), 0);
  // A hard link gives the score a second name, so comparing paths would not reveal it.
  ASSERT_EQ(::link(score.c_str(), midi.c_str()), 0);
  EXPECT_EQ(base::writeWholeFile(midi, "MThd"), base::OutputResult::IsInput);
  EXPECT_EQ(slurp(score), "score\n");
  EXPECT_EQ(base::outputFailure(base::OutputResult::IsInput, "MIDI file", "job.mid"),
            "Cannot write the MIDI file job.mid: it is the input score");

  EXPECT_EQ(base::writeWholeFile(dir + "/none/job.mid", "MThd"), base::OutputResult::CannotCreate);
  EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
  base::protectInput("");
}
