#include "base/diagnostics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/fixed_format.h"
#include "base/output_file.h"
#include "runstate.h"

namespace base {

// The log is written to its temporary file and takes its name when it is closed.
static base::OutputFile log;
static std::FILE* logFile = nullptr;
// Called by errstop in place of ending the process, when set.
static void (*stopHandler)() = nullptr;
// A line written in pieces (the bar display) is still open on that output.
static bool consoleLineOpen = false;
static bool logLineOpen = false;

// While a transcript is being taken, what would reach the console and the
// log is kept in it instead.  Transcripts nest: the innermost one takes the
// output, and one written back goes into the one around it.
struct Capture {
  Transcript text;
  bool consoleWasOpen;  // the line states when it began
  bool logWasOpen;
};
static std::vector<Capture> captures;

static bool& lineOpen(std::FILE* f) { return f == stdout ? consoleLineOpen : logLineOpen; }

static void emit(std::FILE* f, std::string_view text) {
  if (text.empty()) return;
  if (captures.empty()) {
    // The console is written first, so that where it and the editor lines
    // meet (a terminal) each editor line stands after the report it repeats.
    if (f == stderr) std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), f);
    return;
  }
  Transcript::Output out = f == stdout ? Transcript::console : f == stderr ? Transcript::editor : Transcript::log;
  auto& pieces = captures.back().text.pieces;
  if (pieces.empty() || pieces.back().first != out) pieces.emplace_back(out, std::string());
  pieces.back().second += text;
}

std::string transcriptText(const Transcript& t, Transcript::Output out) {
  std::string text;
  for (const auto& [o, piece] : t.pieces)
    if (o == out) text += piece;
  return text;
}

static void endOpenLine(std::FILE* f) {
  if (f && lineOpen(f)) emit(f, "\n");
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
  emit(f, text);
  emit(f, "\n");
}

base::OutputResult openLog(const std::string& name) {
  consoleLineOpen = false;
  logLineOpen = false;
  base::OutputResult result = base::openOutput(log, name);
  logFile = log.file;
  return result;
}

static void putPiece(std::FILE* f, std::string_view text) {
  if (!f || text.empty()) return;
  emit(f, text);
  lineOpen(f) = text.back() != '\n';
}

void beginCapture() {
  captures.push_back(Capture{Transcript{}, consoleLineOpen, logLineOpen});
}

Transcript endCapture() {
  Capture c = captures.back();
  captures.pop_back();
  c.text.consoleOpen = consoleLineOpen;
  c.text.logOpen = logLineOpen;
  consoleLineOpen = c.consoleWasOpen;
  logLineOpen = c.logWasOpen;
  return c.text;
}

void replay(const Transcript& t) {
  for (const auto& [out, piece] : t.pieces) {
    if (out == Transcript::log && !logFile) continue;
    emit(out == Transcript::console ? stdout : out == Transcript::editor ? stderr : logFile, piece);
  }
  if (!transcriptText(t, Transcript::console).empty()) consoleLineOpen = t.consoleOpen;
  if (!transcriptText(t, Transcript::log).empty()) logLineOpen = t.logOpen;
}

bool closeLog() {
  if (!logFile) return true;
  endOpenLine(logFile);
  logFile = nullptr;
  base::OutputResult result = base::commitOutput(log);
  if (result == base::OutputResult::Written) return true;
  consoleOut(base::outputFailure(result, "log file", log.name));
  return false;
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
  // A stop inside a transcript still shows everything that led to it.
  while (!captures.empty()) replay(endCapture());
  endOpenLine(stdout);
  closeLog();
  std::fflush(stdout);
  if (stopHandler) stopHandler();
  std::exit(1);
}

void setStopHandler(void (*handler)()) { stopHandler = handler; }

void internalError(std::string_view text) {
  msgout(text);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // No input may reach an internal error: for the fuzzer it is a finding,
  // shown with its message (the fuzzer's standard output goes nowhere).
  std::fprintf(stderr, "internal error: %.*s\n", static_cast<int>(text.size()), text.data());
  std::abort();
#endif
  errstop();
}

// The error file is a help for programs that run zub; a failure to write
// it is not reported.
void writeErrorFile(int linenum) { base::writeWholeFile("zubaerr.dat", fmt::fixedInt(linenum, 6) + "\n"); }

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
  emit(stderr, editorLine(run.inputName, line, column, kind, message) + "\n");
}

}  // namespace base
