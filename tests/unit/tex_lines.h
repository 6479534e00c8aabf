// Helpers for the tests of the TeX writers: start a final or trial pass's
// output, take the lines written, and check their macro names.
#pragma once

#include <unistd.h>

#include <cctype>
#include <string>
#include <vector>

#include "runstate.h"
#include "tex/macro_names.h"
#include "texout.h"

inline void startTexOutput(bool texon = true) {
  resetTexOutPass();
  run.texon = texon;
}

// The lines written since startTexOutput, and empties the working copy.
inline std::vector<std::string> takeLines() {
  std::vector<std::string> out = texout.work;
  texout.work.clear();
  return out;
}

// Control words of the text (letters and "@" after a backslash) that are not
// in the list of names the output may contain.
inline std::vector<std::string> unknownMacros(const std::vector<std::string>& lines) {
  std::vector<std::string> unknown;
  for (const std::string& line : lines) {
    for (std::size_t at = line.find('\\'); at != std::string::npos; at = line.find('\\', at + 1)) {
      std::size_t end = at + 1;
      while (end < line.size() && (std::isalpha(static_cast<unsigned char>(line[end])) || line[end] == '@')) ++end;
      std::string name = line.substr(at + 1, end - at - 1);
      if (!name.empty() && !tex::isKnownMacro(name)) unknown.push_back(name);
    }
  }
  return unknown;
}

// Runs f with the console on standard error, where a death test can match
// the message a stop prints.
template <typename F>
void toStderr(F f) {
  dup2(2, 1);
  f();
}
