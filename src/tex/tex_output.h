// The one way TeX text reaches the working copy: whole lines, or pieces
// gathered in the output line and written as lines of at most 72 characters
// plus "%".  Only the final second pass writes (run.texon); a trial pass goes
// through the same motions and writes nothing.
#pragma once

#include <string>
#include <string_view>

namespace tex {

// Longest output line before its closing "%".
constexpr int maxOutLine = 72;

// The marks of the values the final assembly fills in: an extra space
// ("\ast{v}" takes the place of the mark's first four characters) and a
// whole hard-space line.  Each begins with a line end in place of the
// backslash, which no text taken from the score can hold (its lines are cut
// at line ends), so a score that writes "\ask" or "\xardspace" itself
// never makes a mark; every mark is replaced before the file is written.
constexpr std::string_view askMark = "\nask     ";
constexpr std::string_view hardspaceMark = "\nxardspace{    pt}%";

// Appends one line to the working copy when texon.
void writeLine(std::string line);

// Appends text to the output line.  When the line would pass 72 characters,
// what it holds is written first, followed by "%", and the line starts anew
// with the text.
void addstr(std::string_view text);

// Writes what the output line holds, followed by "%", and empties it;
// nothing is written for an empty line.
void flushOutbuf();

}  // namespace tex
