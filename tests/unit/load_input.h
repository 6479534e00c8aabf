// Puts a score into the line store, as the run sequence does with a file.
#pragma once

#include <cstdio>
#include <string>

#include "input/line_store.h"
#include "linestore.h"

inline void loadInput(const std::string& text) {
  resetLineStoreRun();
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  input::loadLines(f);
  std::fclose(f);
}

inline std::string storedLine(int i) {
  int off = 0;
  for (int k = 1; k < i; ++k) off += linestore.inlen[static_cast<std::size_t>(k)];
  return std::string(linestore.intext.data() + off, linestore.inlen[static_cast<std::size_t>(i)]);
}
