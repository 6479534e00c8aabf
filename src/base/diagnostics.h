// The one way messages reach the user: message lines on the console and in
// the log, the input-error report, and the stop after an error.
#pragma once

#include <string>
#include <string_view>

namespace base {

// Opens the log <job>.zml, replacing an old one.  False when it cannot be created.
bool openLog(const std::string& name);
void closeLog();

// One message line: the console gets it after one blank, the log unchanged.
void msgout(std::string_view text);
// A line for the console only, after one blank (the log is not open yet).
void consoleOut(std::string_view text);
// Lines for one output only, written exactly as given.
void consoleRaw(std::string_view text);
void logRaw(std::string_view text);
// Text for one output only, written where the current line stands; "\n" in
// it ends a line.  A line left open is ended before the next whole line.
void consoleAppend(std::string_view text);
void logAppend(std::string_view text);

// Reports an input error: line and bar numbers, the message up to its first
// "!", and the offending line with markers above and below the column.
// line holds the 128 characters of the line at line[1..128].
void errshow(const char* line, int column, int bar, int linenum, std::string_view message);
// Ends the run at once with exit status 1.
[[noreturn]] void errstop();
// A state correct code never reaches: one line naming the operation, then stop.
[[noreturn]] void internalError(std::string_view text);

// Creates or replaces zubaerr.dat with one line: linenum in 6 columns.
void writeErrorFile(int linenum);

// The form compilers give their messages in, which editors jump to:
// "file:line:column: kind: message", or "file: kind: message" when the
// message has no place in the input (line 0).
std::string editorLine(std::string_view file, int line, int column, std::string_view kind,
                       std::string_view message);
// Writes the editor form of an error or warning about the input file
// (run.inputName) to standard error, after what the console has so far.
void editorReport(int line, int column, std::string_view kind, std::string_view message);

}  // namespace base
