// Reading the input file into the line store.
#pragma once

#include <cstdio>

namespace input {

// Reads every line of f into the line store: each cut to 128 characters,
// trailing blanks (and a DOS line end) dropped, an empty line kept as one
// blank.  Refuses a 2,000th line with "Too many lines in input file".
void loadLines(std::FILE* f);

// Appends text to the stored copy of line i; used by the end-of-input repair.
void appendToLine(int i, const char* text, int n);
// Adds a new last line; used when the repair does not fit on the last line.
void appendLine(const char* text, int n);

}  // namespace input
