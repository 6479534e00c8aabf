// The one way messages reach the user: message lines on the console and in
// the log, the input-error report, and the stop after an error.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/output_file.h"

namespace base {

// Opens the log <job>.zml.  It replaces an old log only when it is closed.
base::OutputResult openLog(const std::string& name);
// Puts the log in place under its name.  False, after a console line saying
// so, when that fails (the old log is then kept).
bool closeLog();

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

// What a stretch of the run wrote to the console and the log, kept instead
// of written, so that it can be written later as it would have stood.
struct Transcript {
  enum Output { console, log, editor };  // standard output, the log, standard error
  std::vector<std::pair<Output, std::string>> pieces;  // the text in the order it was written
  bool consoleOpen = false;  // the console's last line was left open
  bool logOpen = false;      // the log's last line was left open
};
// All that a transcript holds for one output, line ends included.
std::string transcriptText(const Transcript& t, Transcript::Output out);
// From here on, output goes into a transcript (inside the one being taken,
// if any).
void beginCapture();
// Ends the transcript and returns it; nothing of it has been written.
Transcript endCapture();
// Writes a transcript to the console and the log, or into the transcript
// being taken.
void replay(const Transcript& t);

// Reports an input error: line and bar numbers, the message up to its first
// "!", and the offending line with markers above and below the column.
// line holds the 128 characters of the line at line[1..128].
void errshow(const char* line, int column, int bar, int linenum, std::string_view message);
// Ends the run at once with exit status 1.
[[noreturn]] void errstop();
// For a harness that runs zub inside its own process: errstop calls handler
// after closing the log, in place of ending the process.  The handler must
// not return (it may throw).
void setStopHandler(void (*handler)());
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
