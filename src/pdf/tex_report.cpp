/*
 * Scans TeX logs and TeX source as plain text, line by line or by substring search. For errors, a
 * line is first matched against the two forms TeX uses, then the lines after it supply the context
 * and, if still unknown, the line number. The functions share no state, and a missing item comes
 * back as a default value, an empty list or -1.
 */
#include "pdf/tex_report.h"

#include <cctype>
#include <sstream>

namespace pdf {

static std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Removes the carriage return of a CRLF log. Blank lines are kept, since firstTexError looks
    // at neighbouring lines by index.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// "<file>:<line>: <message>", the form -file-line-error gives every error.
static bool placedError(const std::string& l, TexError& e) {
  std::size_t sep = l.find(": ");
  while (sep != std::string::npos) {
    std::size_t colon = l.rfind(':', sep - 1);
    if (colon != std::string::npos && colon > 0 && colon + 1 < sep) {
      bool digits = true;
      for (std::size_t i = colon + 1; i < sep; ++i) digits = digits && std::isdigit(static_cast<unsigned char>(l[i]));
      std::string file = l.substr(0, colon);
      // A slash or a ".tex" ending is demanded so that ordinary log text such as "note:12: text"
      // is not taken for an error.
      bool pathLike = file.find('/') != std::string::npos ||
                      (file.size() > 4 && file.compare(file.size() - 4, 4, ".tex") == 0);
      if (digits && pathLike) {
        e.file = file;
        e.line = std::stoi(l.substr(colon + 1, sep - colon - 1));
        e.message = l.substr(sep + 2);
        return true;
      }
    }
    sep = l.find(": ", sep + 2);
  }
  return false;
}

TexError firstTexError(const std::string& log) {
  TexError e;
  std::vector<std::string> lines = splitLines(log);
  std::size_t at = 0;
  for (; at < lines.size(); ++at) {
    const std::string& l = lines[at];
    // This form names no file or line: file stays empty, and line stays 0 until an "l.<n>" line
    // supplies it.
    if (l.rfind("! ", 0) == 0) {
      e.message = l.substr(2);
      break;
    }
    if (placedError(l, e)) break;
  }
  if (at == lines.size()) return TexError{};
  e.found = true;
  // TeX shows where it stood in pairs of lines, the read part above the
  // unread part, ending with the pair of the input line ("l.<n> ...").
  std::size_t end = std::min(lines.size(), at + 13);
  // Looks at no more than 12 lines after the error, so unrelated log text is not collected when no
  // "l.<n>" line follows.
  for (std::size_t i = at + 1; i < end; ++i) {
    const std::string& l = lines[i];
    // Blank lines are dropped only before the first context line; later ones stay.
    if (l.empty() && e.context.empty()) continue;
    e.context.push_back(l);
    if (l.rfind("l.", 0) == 0 && l.size() > 2 && std::isdigit(static_cast<unsigned char>(l[2]))) {
      // Adds the unread half of the pair unless it is blank. The bound is the whole log, so the
      // half is found even when it falls just past the window.
      if (i + 1 < lines.size() && lines[i + 1].find_first_not_of(' ') != std::string::npos)
        e.context.push_back(lines[i + 1]);
      if (e.line == 0) e.line = std::atoi(l.c_str() + 2);
      return e;
    }
  }
  // No input line shown (a fatal error, say): keep only the first line of context.
  if (e.context.size() > 1) e.context.resize(1);
  return e;
}

std::vector<Overfull> overfullBoxes(const std::string& log) {
  std::vector<Overfull> out;
  for (const std::string& l : splitLines(log)) {
    if (l.rfind("Overfull \\hbox (", 0) != 0 && l.rfind("Overfull \\vbox (", 0) != 0) continue;
    Overfull box;
    std::size_t close = l.find(')');
    // Cuts after the parenthesis, leaving "Overfull \hbox (2.5pt too wide)"; the place goes into
    // line instead.
    box.message = close == std::string::npos ? l : l.substr(0, close + 1);
    // "... detected at line 31", "... in paragraph at lines 12--14".
    for (const char* mark : {" detected at line ", " at lines "}) {
      std::size_t at = l.find(mark);
      if (at != std::string::npos) {
        // atoi stops at the first character that is no digit, so "12--14" gives 12, the
        // paragraph's first line.
        box.line = std::atoi(l.c_str() + at + std::string(mark).size());
        break;
      }
    }
    out.push_back(box);
  }
  return out;
}

int pagesWritten(const std::string& log) {
  const std::string mark = "Output written on ";
  std::size_t at = log.find(mark);
  if (at == std::string::npos) return -1;
  std::size_t open = log.find(" (", at);
  if (open == std::string::npos) return -1;
  // Skips the blank and the parenthesis: "(3 pages" gives 3.
  return std::atoi(log.c_str() + open + 2);
}

int barOfLine(const std::string& tex, int line) {
  const std::string mark = "% Bar count ";
  int bar = -1;
  int n = 0;
  std::istringstream in(tex);
  std::string l;
  // Testing n first keeps getline from reading past the wanted line. A line of 0 or less gives -1,
  // and one beyond the end gives the last bar of the file.
  while (n < line && std::getline(in, l)) {
    ++n;
    if (l.rfind(mark, 0) == 0) bar = std::atoi(l.c_str() + mark.size());
  }
  return bar;
}

bool needsPostScript(const std::string& tex) {
  return tex.find("\\input musixps") != std::string::npos || tex.find("\\special") != std::string::npos;
}

}  // namespace pdf
