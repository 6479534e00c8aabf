// The dumped TeX formats zubpdf typesets with: plain TeX with MusiXTeX and
// zub.tex already read, one per engine, kept in the user's cache directory
// and dumped again whenever TeX, MusiXTeX or zub.tex change.
#pragma once

#include <string>
#include <vector>

namespace pdf {

// One engine as zubpdf runs it.
struct Engine {
  std::string program;     // "pdftex" (straight to PDF) or "etex" (to DVI)
  std::string baseFormat;  // the format it starts from: "pdftex" or "etex"
};

// What the format depends on, one line per file: the engine's binary and
// base format, every file of MusiXTeX's directory and zub.tex, each with
// its size and time of change (zub.tex with a hash of its text).  A format
// whose recorded key differs is dumped again.
// env: the environment the engine runs with (its TEXINPUTS).
std::string formatKey(const Engine& engine, const std::string& zubTex, const std::vector<std::string>& env);

// The directory of the cached formats: $XDG_CACHE_HOME/zub or
// $HOME/.cache/zub; "" when neither is set.
std::string cacheDirectory();

// The outcome of looking for a format.
struct FormatResult {
  std::string path;     // the format to give -fmt (without ".fmt"); "" to run without one
  bool built = false;   // it was dumped now
  std::string problem;  // why there is none, when path is ""
};

// The format of the engine for this key: the cached one when its key
// matches, else a new one dumped into the cache (through a scratch
// directory, so a run beside this one never reads half a file).
FormatResult cachedFormat(const Engine& engine, const std::string& key, const std::vector<std::string>& env);

}  // namespace pdf
