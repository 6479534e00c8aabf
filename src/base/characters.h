// Characters of the current input line and their classes, for every reader.
// A symbol lies within its line: outside columns 1 to 128 the line reads
// as blanks.
#pragma once

#include <string>

#include "capacities.h"
#include "inputline.h"

namespace base {

// The character at column col of the current line.
inline char charAt(int col) {
  return col >= 1 && col <= limits::lineLength ? in.lineq[static_cast<std::size_t>(col)] : ' ';
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool startsNumber(char c) { return isDigit(c) || c == '.'; }
inline bool isNoteLetter(char c) { return c >= 'a' && c <= 'g'; }
inline int signOf(char c) { return c == '-' ? -1 : 1; }
// The extra line of an error about character c: "ASCII code: " and its code.
inline std::string asciiLine(char c) { return "ASCII code: " + std::to_string(static_cast<unsigned char>(c)); }

}  // namespace base
