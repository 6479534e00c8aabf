/*
 * Packs input lines end to end in one character array without separators, with their lengths
 * indexed from 1. A line's start is the sum of the lengths before it. The cursor, inext with ioff,
 * relies on this and must advance both together.
 */
#include "input/line_store.h"

#include <cstring>
#include <string>

#include "base/diagnostics.h"
#include "linestore.h"

LineStore linestore;

void resetLineStoreRun() {
  linestore.intext.fill(' ');
  linestore.inlen.fill(0);
  linestore.nin = 0;
  resetLineStoreCursor();
}

void resetLineStoreCursor() {
  linestore.inext = 1;
  linestore.ioff = 0;
}

namespace input {

// Summed afresh from the lengths: lines of 5 and 3 characters put the next text at offset 8.
static int usedText() {
  int total = 0;
  for (int i = 1; i <= linestore.nin; ++i) total += linestore.inlen[static_cast<std::size_t>(i)];
  return total;
}

static void store(const std::string& line) {
  int n = static_cast<int>(line.size());
  int off = usedText();
  std::memcpy(linestore.intext.data() + off, line.data(), static_cast<std::size_t>(n));
  linestore.inlen[static_cast<std::size_t>(++linestore.nin)] = static_cast<std::uint16_t>(n);
}

void loadLines(std::FILE* f) {
  std::string line;
  int c = 0;
  while (c != EOF) {
    line.clear();
    while ((c = std::fgetc(f)) != EOF && c != '\n') line += static_cast<char>(c);
    // A last line without a newline is kept, while a final newline adds no extra line.
    if (c == EOF && line.empty()) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int>(line.size()) > limits::lineLength) line.resize(limits::lineLength);
    std::size_t last = line.find_last_not_of(' ');
    // An empty or all-blank line is stored as one blank, so its length is 1.
    line = last == std::string::npos ? std::string(" ") : line.substr(0, last + 1);
    if (linestore.nin == limits::maxLines) {
      base::msgout("Too many lines in input file");
      base::errstop();
    }
    store(line);
  }
}

// For an earlier i the length would grow but the text land at the end, shifting every later line's
// start.
void appendToLine(int i, const char* text, int n) {
  // Only the last line is ever extended, so its text ends the store.
  int off = usedText();
  std::memcpy(linestore.intext.data() + off, text, static_cast<std::size_t>(n));
  linestore.inlen[static_cast<std::size_t>(i)] =
      static_cast<std::uint16_t>(linestore.inlen[static_cast<std::size_t>(i)] + n);
}

void appendLine(const char* text, int n) { store(std::string(text, static_cast<std::size_t>(n))); }

}  // namespace input
