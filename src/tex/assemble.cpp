#include "tex/assemble.h"

#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "base/output_file.h"
#include "tex/tex_output.h"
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

// Every "\ask" mark becomes "\ast{v}" with the next value of the list;
// what follows the mark's first four characters stays as it was.
static std::string fillAsks(const std::string& line, std::size_t& askAt) {
  const std::string_view mark = askMark.substr(0, 4);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + 4)) {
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
    if (line == hardspaceMark) {
      out.push_back(hardspaceLine(nextValue(texout.hardspaces, hardAt, "\\xardspace")));
      continue;
    }
    out.push_back(fillAsks(line, askAt));
    if (texout.readmodPending && startsWith(line, "\\readmod")) {
      for (const std::string& extra : texout.afterReadmod) out.push_back(extra);
      texout.readmodPending = false;
    }
  }

  // Written whole to a temporary file and renamed over the old TeX file,
  // so a failure leaves the old one as it was.
  std::string name = path + jobname + ".tex";
  base::OutputFile file;
  base::OutputResult result = base::openOutput(file, name);
  if (result == base::OutputResult::Written) {
    for (std::string& line : out) {
      dropTrailingBlanks(line);
      line += '\n';
      base::writeOutput(file, line);
    }
    result = base::commitOutput(file);
  }
  if (result != base::OutputResult::Written) {
    base::msgout(base::outputFailure(result, "TeX file", name));
    base::errstop();
  }
}

}  // namespace tex
