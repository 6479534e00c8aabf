#include "input/line_store.h"

#include <array>
#include <cstring>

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

static int usedText() {
  int total = 0;
  for (int i = 1; i <= linestore.nin; ++i) total += linestore.inlen[static_cast<std::size_t>(i)];
  return total;
}

static void store(const char* text, int n) {
  int off = usedText();
  std::memcpy(linestore.intext.data() + off, text, static_cast<std::size_t>(n));
  linestore.inlen[static_cast<std::size_t>(++linestore.nin)] = static_cast<std::uint16_t>(n);
}

// One line as read, of which n characters were kept: a DOS line end and
// everything past 128 characters dropped, then the trailing blanks; an
// empty line is kept as one blank.
static void storeLine(char* line, int n) {
  if (n > 0 && line[n - 1] == '\r') --n;
  if (n > limits::lineLength) n = limits::lineLength;
  while (n > 0 && line[n - 1] == ' ') --n;
  if (n == 0) line[n++] = ' ';
  if (linestore.nin == limits::maxLines) {
    base::msgout("Too many lines in input file");
    base::errstop();
  }
  store(line, n);
}

// Of each line only its first 129 characters are kept while reading (the
// 129th may be the "\r" of a DOS line end), so memory does not grow with
// the length of a line.
void loadLines(std::FILE* f) {
  std::array<char, limits::lineLength + 1> line;
  int kept = 0;          // characters of the current line kept so far
  bool begun = false;    // a character of the current line has been read
  std::array<char, 1 << 16> chunk;
  std::size_t got = 0;
  do {
    got = std::fread(chunk.data(), 1, chunk.size(), f);
    for (std::size_t i = 0; i < got; ++i) {
      char c = chunk[i];
      if (c == '\n') {
        storeLine(line.data(), kept);
        kept = 0;
        begun = false;
        continue;
      }
      begun = true;
      if (kept < static_cast<int>(line.size())) line[static_cast<std::size_t>(kept++)] = c;
    }
  } while (got == chunk.size());
  if (begun) storeLine(line.data(), kept);
}

void appendToLine(int i, const char* text, int n) {
  // Only the last line is ever extended, so its text ends the store.
  int off = usedText();
  std::memcpy(linestore.intext.data() + off, text, static_cast<std::size_t>(n));
  linestore.inlen[static_cast<std::size_t>(i)] =
      static_cast<std::uint16_t>(linestore.inlen[static_cast<std::size_t>(i)] + n);
}

void appendLine(const char* text, int n) { store(text, n); }

}  // namespace input
