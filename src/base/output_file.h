// Output files that are replaced whole or not at all.  Every file zub
// writes (TeX, log, MIDI, zubaerr.dat) is written to a fresh temporary file
// in the directory of its name and renamed over the name only when it is
// complete, so a run that fails keeps the previous file as it was, and a
// link at the name is replaced by the new file, never written through.  No
// output may replace the input score, whatever name leads to it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace base {

enum class OutputResult {
  Written,       // complete and in place
  IsInput,       // the name leads to the input score: nothing written
  CannotCreate,  // no temporary file could be made in the name's directory
  CannotWrite,   // writing, closing or renaming failed: the old file is kept
};

// An output being written: the stream goes to the temporary file.
struct OutputFile {
  std::FILE* file = nullptr;  // open while the output is being written
  std::string name;           // the name it will have when complete
  std::string temp;           // the temporary file in the same directory
  bool failed = false;        // a write went wrong: commit will refuse
};

// Remembers the input score (its device and inode), which no output may replace.
void protectInput(const std::string& name);

// Starts an output under name; out.file is then open for writing.
OutputResult openOutput(OutputFile& out, const std::string& name);
// Writes bytes to an open output, noting a failure for commit.
void writeOutput(OutputFile& out, std::string_view bytes);
// Closes the output and renames it over its name; on failure the temporary
// file is removed and whatever was at the name stays as it was.
OutputResult commitOutput(OutputFile& out);
// Closes the output and removes the temporary file: the name is untouched.
void discardOutput(OutputFile& out);

// The whole of an output at once: open, write, commit.
OutputResult writeWholeFile(const std::string& name, std::string_view bytes);

// The message for a result other than Written, e.g. what "TeX file":
// "Cannot create the TeX file ./job.tex".
std::string outputFailure(OutputResult result, std::string_view what, const std::string& name);

}  // namespace base
