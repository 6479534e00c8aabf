#include "base/diagnostics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/fixed_format.h"
#include "runstate.h"

namespace base {

static std::FILE* logFile = nullptr;
// A line written in pieces (the bar display) is still open on that output.
static bool consoleLineOpen = false;
static bool logLineOpen = false;

static bool& lineOpen(std::FILE* f) { return f == stdout ? consoleLineOpen : logLineOpen; }

static void endOpenLine(std::FILE* f) {
  if (f && lineOpen(f)) std::fputc('\n', f);
  lineOpen(f) = false;
}

static std::string_view trimRight(std::string_view text) {
  std::size_t n = text.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view() : text.substr(0, n + 1);
}

static void putLine(std::FILE* f, std::string_view text) {
  if (!f) return;
  endOpenLine(f);
  text = trimRight(text);
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), f);
  std::fputc('\n', f);
}

bool openLog(const std::string& name) {
  logFile = std::fopen(name.c_str(), "w");
  return logFile != nullptr;
}

static void putPiece(std::FILE* f, std::string_view text) {
  if (!f || text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), f);
  lineOpen(f) = text.back() != '\n';
}

void closeLog() {
  endOpenLine(logFile);
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

void msgout(std::string_view text) {
  consoleOut(text);
  logRaw(text);
}

void consoleOut(std::string_view text) {
  std::string line = " ";
  line += text;
  putLine(stdout, line);
}
void consoleRaw(std::string_view text) { putLine(stdout, text); }
void logRaw(std::string_view text) { putLine(logFile, text); }
void consoleAppend(std::string_view text) { putPiece(stdout, text); }
void logAppend(std::string_view text) { putPiece(logFile, text); }

// Digits of a non-negative number, at least one: the integer part of
// log10(n + 0.1) + 1.
static std::string numberText(int n) { return std::to_string(n); }

// errshow: the display copy is the first 78 characters of the line, or, when
// the column lies beyond 78, "... " and characters 55 to 128 with the marker
// moved 50 columns left, so "v" and "^" stand right over and under the
// offending character (the copy is printed after one blank).
void errshow(const char* line, int column, int bar, int linenum, std::string_view message) {
  std::string display;
  int marker = column;
  if (column <= 78) {
    display.assign(line + 1, 78);
  } else {
    display = "... " + std::string(line + 55, 74);
    marker = column - 50;
  }
  if (marker < 1) marker = 1;
  std::size_t bang = message.find('!');
  std::string_view shown = bang == std::string_view::npos ? message : message.substr(0, bang + 1);
  std::string head = " ERROR in line " + numberText(linenum) + ", bar " + numberText(bar);
  std::string vline = std::string(static_cast<std::size_t>(marker), ' ') + "v";
  std::string uline = std::string(static_cast<std::size_t>(marker), ' ') + "^";

  consoleRaw("");
  consoleRaw("");
  consoleRaw(head + " " + std::string(shown));
  consoleRaw(vline);
  consoleRaw(" " + display);
  consoleRaw(uline);

  logRaw("");
  logRaw(head + std::string(shown));
  logRaw(vline);
  logRaw(" " + display);
  logRaw(uline);

  writeErrorFile(linenum);
  editorReport(linenum, column, "error", shown);
}

void errstop() {
  endOpenLine(stdout);
  std::fflush(stdout);
  closeLog();
  std::exit(1);
}

void internalError(std::string_view text) {
  msgout(text);
  errstop();
}

void writeErrorFile(int linenum) {
  std::FILE* f = std::fopen("zubaerr.dat", "w");
  if (!f) return;
  std::string text = fmt::fixedInt(linenum, 6);
  std::fputs(text.c_str(), f);
  std::fputc('\n', f);
  std::fclose(f);
}

std::string editorLine(std::string_view file, int line, int column, std::string_view kind,
                       std::string_view message) {
  std::string text(file);
  if (line > 0) text += ":" + std::to_string(line) + ":" + std::to_string(column < 1 ? 1 : column);
  text += ": ";
  text += kind;
  text += ": ";
  text += trimRight(message);
  return text;
}

void editorReport(int line, int column, std::string_view kind, std::string_view message) {
  // The console is written first, so that where both outputs meet (a
  // terminal) the editor line stands after the report it repeats.
  std::fflush(stdout);
  std::string text = editorLine(run.inputName, line, column, kind, message) + "\n";
  std::fputs(text.c_str(), stderr);
}

}  // namespace base
