#include "driver/diagnostics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "format/fixed_format.h"

namespace driver {

static std::FILE* logFile = nullptr;

static std::string_view trimRight(std::string_view text) {
  std::size_t n = text.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view() : text.substr(0, n + 1);
}

static void putLine(std::FILE* f, std::string_view text) {
  if (!f) return;
  text = trimRight(text);
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), f);
  std::fputc('\n', f);
}

bool openLog(const std::string& name) {
  logFile = std::fopen(name.c_str(), "w");
  return logFile != nullptr;
}

void closeLog() {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

void msgout(std::string_view text) {
  consoleOut(text);
  logRaw(text);
}

void consoleOut(std::string_view text) { putLine(stdout, " " + std::string(text)); }
void consoleRaw(std::string_view text) { putLine(stdout, text); }
void logRaw(std::string_view text) { putLine(logFile, text); }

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
}

void errstop() {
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

}  // namespace driver
