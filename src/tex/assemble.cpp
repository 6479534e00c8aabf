#include "tex/assemble.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "secondpass.h"
#include "texout.h"

namespace tex {

// Lines of the working copy before the top-of-file TeX: the comment header.
constexpr std::size_t headerLines = 5;
// Lines after the header that come before the extension \input lines:
// "\input musixtex" and "\input zub".
constexpr std::size_t inputLines = 2;

std::string askNumber(double value) {
  if (value < 0) return fmt::fixedReal(value, 5, 1);
  if (value < 0.995) return fmt::fixedReal(value, 3, 2);
  if (value < 9.995) return fmt::fixedReal(value, 4, 2);
  return fmt::fixedReal(value, 5, 2);
}

std::string hardspaceLine(double width) { return "\\hardspace{" + fmt::fixedReal(width, 4, 1) + "pt}%"; }

static bool startsWith(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

static void dropTrailingBlanks(std::string& line) {
  std::size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
}

// The lists hold one value per placeholder the pass wrote; running out of
// values means the pass and its lists disagree.
static double nextValue(const std::vector<double>& list, std::size_t& at, std::string_view what) {
  if (at >= list.size())
    base::internalError("Too few " + std::string(what) + " values in assemble, send source to Dr. Kep");
  return list[at++];
}

static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Every "\ask" becomes "\ast{v}" with the next value of the list; what
// follows the mark stays as it was.  Only the control word \ask itself is a
// mark: a longer name that begins with it (literal TeX of the score) is not.
static std::string fillAsks(const std::string& line, std::size_t& askAt) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = line.find("\\ask"); at != std::string::npos; at = line.find("\\ask", at + 4)) {
    if (at + 4 < line.size() && isLetter(line[at + 4])) continue;
    out.append(line, from, at - from);
    out += "\\ast{" + askNumber(nextValue(texout.askValues, askAt, "\\ask")) + "}";
    from = at + 4;
  }
  out.append(line, from, std::string::npos);
  return out;
}

// Copy order: the header, the top-of-file TeX, the first two \input lines,
// the extensions the pass asked for, the extra preamble lines, then the
// rest with the hard spaces and extra spaces filled in and the readmod
// lines after the \readmod line.
void assemble(const std::string& path, const std::string& jobname) {
  std::vector<std::string> out;
  const std::vector<std::string>& work = texout.work;
  std::size_t at = 0;
  for (; at < work.size() && at < headerLines; ++at) out.push_back(work[at]);
  for (const std::string& line : texout.topLines) out.push_back(line);
  for (std::size_t n = 0; at < work.size() && n < inputLines; ++n, ++at) out.push_back(work[at]);
  if (texout.needPoi) out.push_back("\\input musixpoi");
  if (texout.needBbm) out.push_back("\\input musixbbm");
  for (const std::string& line : texout.extraPreamble) out.push_back(line);
  for (int k = 1; k <= sp.isyst; ++k)
    out.push_back("\\zubsystemskip{" + fmt::fixedReal(sp.sysfill[static_cast<std::size_t>(k)], 7, 4) + "pt}%");

  std::size_t hardAt = 0;
  std::size_t askAt = 0;
  for (; at < work.size(); ++at) {
    const std::string& line = work[at];
    if (startsWith(line, "\\xardspace")) {
      out.push_back(hardspaceLine(nextValue(texout.hardspaces, hardAt, "\\xardspace")));
      continue;
    }
    out.push_back(fillAsks(line, askAt));
    if (texout.readmodPending && startsWith(line, "\\readmod")) {
      for (const std::string& extra : texout.afterReadmod) out.push_back(extra);
      texout.readmodPending = false;
    }
  }

  std::string name = path + jobname + ".tex";
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) {
    base::msgout("Cannot create the TeX file " + name);
    base::errstop();
  }
  bool ok = true;
  for (std::string& line : out) {
    dropTrailingBlanks(line);
    line += '\n';
    ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size();
  }
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::remove(name.c_str());
    base::msgout("Cannot write the TeX file " + name);
    base::errstop();
  }
}

}  // namespace tex
