// zubpdf: from a score to its PDF in one command.  Runs zub on the score,
// then typesets the TeX file it wrote by the fastest route that draws all
// of it: pdftex straight to PDF, or etex, dvips and ps2pdf when the file
// needs PostScript; with a dumped format of MusiXTeX and zub.tex when one
// can be had.  One line per stage; the first stage that fails ends the run
// with its status, and a TeX error is reported with the bar it stands in.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/job_name.h"
#include "pdf/files.h"
#include "pdf/format_cache.h"
#include "pdf/processes.h"
#include "pdf/tex_report.h"

#ifndef ZUB_BUILD_DIR
#define ZUB_BUILD_DIR ""
#endif
#ifndef ZUB_SOURCE_DIR
#define ZUB_SOURCE_DIR ""
#endif

namespace pdf {

static const char* const usage =
    "Usage: zubpdf [--keep | --clean] [--png] [-o] JOB\n"
    "Runs zub on JOB.zub (with -o, choosing the line breaks), then typesets the\n"
    "TeX file it writes into JOB.pdf beside the score.\n"
    "  --keep     keep TeX's working files (JOB.log, .dvi, .ps, .mx1)\n"
    "  --clean    also remove zub's JOB.tex and JOB.zml, leaving the PDF\n"
    "  --png      also write the pages as JOB-1.png, JOB-2.png, ... at 100 dpi\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "Formats of MusiXTeX and zub.tex are dumped once into $XDG_CACHE_HOME/zub\n"
    "(or ~/.cache/zub) and dumped again when TeX, MusiXTeX or zub.tex change.\n";

static const char* const version = "zubpdf, for ZUB Version 2.404";

struct Options {
  bool keep = false;      // keep TeX's working files
  bool clean = false;     // remove zub's TeX file and log as well
  bool png = false;       // write PNG pages
  bool optimize = false;  // pass -o to zub
  std::string job;        // the job as given, extension included
};

using Clock = std::chrono::steady_clock;

static long millisecondsSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

static void stage(const std::string& text, Clock::time_point start) {
  std::printf("zubpdf: %s (%ld ms)\n", text.c_str(), millisecondsSince(start));
  std::fflush(stdout);
}

static void say(const std::string& text) {
  std::printf("zubpdf: %s\n", text.c_str());
  std::fflush(stdout);
}

static std::string realPath(const std::string& path) {
  char* p = ::realpath(path.c_str(), nullptr);
  if (!p) return "";
  std::string out = p;
  std::free(p);
  return out;
}

// 0 when the arguments name a job; else the status to exit with after the
// usage or version has been printed (0) or an argument was refused (1).
static int readOptions(int argc, char** argv, Options& opt) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--keep") opt.keep = true;
    else if (a == "--clean") opt.clean = true;
    else if (a == "--png") opt.png = true;
    else if (a == "-o") opt.optimize = true;
    else if ((a == "--help" || a == "--version") && argc == 2 && !isFile(a + ".zub") && !isFile(a + ".ZUB")) {
      if (a == "--help") std::fputs(usage, stdout);
      else std::printf("%s\n", version);
      return -1;
    } else rest.push_back(a);
  }
  if (rest.size() != 1 || (opt.keep && opt.clean)) {
    std::fputs(usage, stderr);
    return 1;
  }
  opt.job = rest[0];
  return 0;
}

// The zub.tex to typeset with: the source tree's when this zubpdf runs in
// the build tree it was built in, the installed one beside the installed
// binaries, else the one TeX's own search finds.
static std::string findZubTex(const std::string& self) {
  std::string build = realPath(ZUB_BUILD_DIR);
  if (!build.empty() && realPath(self) == build) {
    std::string source = std::string(ZUB_SOURCE_DIR) + "/tex/zub.tex";
    if (isFile(source)) return source;
  }
  std::string installed = self + "/../share/texmf/tex/generic/zub/zub.tex";
  if (isFile(installed)) return realPath(installed);
  std::string found;
  if (runCapture(Command{{"kpsewhich", "zub.tex"}, {}, false, true}, found) == 0) {
    while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
    if (isFile(found)) return found;
  }
  return "";
}

// The zub to run: the one beside this zubpdf, else the one in PATH.
static std::string findZub(const std::string& self) {
  std::string beside = self + "/zub";
  if (!self.empty() && ::access(beside.c_str(), X_OK) == 0) return beside;
  return "zub";
}

// The TeX file zub wrote: the last "Writing" line of its log.
static std::string texFileFromLog(const std::string& log) {
  const std::string mark = " Writing ";
  std::string file;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(mark, 0) == 0) file = line.substr(mark.size());
  while (!file.empty() && (file.back() == ' ' || file.back() == '\r')) file.pop_back();
  return file;
}

// Prints the first error of a failed TeX run with the bar it stands in.
static void reportTexError(const std::string& logFile, const std::string& texFile) {
  TexError e = firstTexError(readText(logFile));
  if (!e.found) {
    say("TeX stopped; its log is " + logFile);
    return;
  }
  std::string where;
  std::string place = texFile;
  // TeX names the file it was reading; an error in zub's file has a bar.
  bool inScoreTex = e.line > 0 && !e.file.empty() && baseName(e.file) == baseName(texFile);
  if (inScoreTex) {
    int bar = barOfLine(readText(texFile), e.line);
    where = bar >= 0 ? "in bar " + std::to_string(bar) : "before the first bar";
    place = texFile + ":" + std::to_string(e.line);
  } else if (!e.file.empty()) {
    place = e.file + (e.line > 0 ? ":" + std::to_string(e.line) : "");
  }
  say("TeX error" + (where.empty() ? "" : " " + where) + " (" + place + "): " + e.message);
  for (const std::string& l : e.context) std::printf("    %s\n", l.c_str());
  say("TeX's log is " + logFile);
  std::fflush(stdout);
  std::string editor = place + ": error: " + e.message;
  if (inScoreTex) editor += " (" + where + ")";
  std::fprintf(stderr, "%s\n", editor.c_str());
}

// Runs the engine on the TeX file, with the format when one is given;
// its files go into dir.  Its exit status.
static int runTex(const Engine& engine, const std::string& format, const std::vector<std::string>& env,
                  const std::string& dir, const std::string& texFile) {
  Command tex{{engine.program}, env, true, true};
  if (!format.empty()) tex.argv.push_back("-fmt=" + format);
  for (const char* a : {"-interaction=nonstopmode", "-halt-on-error", "-file-line-error", "-no-shell-escape"})
    tex.argv.push_back(a);
  tex.argv.push_back("-output-directory=" + dir);
  tex.argv.push_back(argPath(texFile));
  return runCommand(tex);
}

// Warns of each box TeX found too full, with its bar when it stands in zub's
// file (zub.tex lets excesses below a point pass, so these are real).
static void reportOverfull(const std::string& logFile, const std::string& texFile) {
  std::vector<Overfull> boxes = overfullBoxes(readText(logFile));
  if (boxes.empty()) return;
  std::string tex = readText(texFile);
  for (const Overfull& box : boxes) {
    std::string place = texFile + (box.line > 0 ? ":" + std::to_string(box.line) : "");
    std::string where;
    if (box.line > 0) {
      int bar = barOfLine(tex, box.line);
      where = bar >= 0 ? " (in bar " + std::to_string(bar) + ")" : " (before the first bar)";
    }
    say("warning: " + box.message + where + " at " + place);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: warning: %s%s\n", place.c_str(), box.message.c_str(), where.c_str());
  }
}

static void removeFiles(const std::vector<std::string>& files) {
  for (const std::string& f : files) ::unlink(f.c_str());
}

static int run(const Options& opt) {
  std::string self = selfDirectory();
  std::string job = base::stripJobExtension(opt.job);
  std::string dir = directoryOf(job);
  std::string name = baseName(job);
  std::string out = dir + "/" + name;  // TeX's files and the PDF, beside the score

  // Stage 1: zub writes the TeX file.
  Clock::time_point start = Clock::now();
  Command zub{{findZub(self)}, {}, false, false};
  if (opt.optimize) zub.argv.push_back("-o");
  zub.argv.push_back(opt.job);
  int status = runCommand(zub);
  if (status != 0) {
    say("zub stopped with status " + std::to_string(status) + "; no PDF written");
    return status;
  }
  std::string texFile = texFileFromLog(readText(job + ".zml"));
  if (texFile.empty() || !isFile(texFile)) {
    say("zub wrote no TeX file that its log " + job + ".zml names");
    return 1;
  }
  stage("zub wrote " + texFile, start);

  std::string zubTex = findZubTex(self);
  if (zubTex.empty()) {
    say("cannot find zub.tex: install zub (see its README) or run zubpdf from its build tree");
    return 1;
  }
  const char* userInputs = std::getenv("TEXINPUTS");
  std::vector<std::string> env = {
      "TEXINPUTS=" + directoryOf(zubTex) + ":" + (userInputs ? userInputs : ""),
      // Long lines in the log keep each message and place on one line.
      "max_print_line=10000", "error_line=254", "half_error_line=238"};

  std::string tex = readText(texFile);
  bool postscript = needsPostScript(tex);
  Engine engine = postscript ? Engine{"etex", "etex"} : Engine{"pdftex", "pdftex"};

  // Stage 2, when needed: the format is dumped.
  start = Clock::now();
  FormatResult fmt = cachedFormat(engine, formatKey(engine, zubTex, env), env);
  if (fmt.built) stage("dumped the format " + fmt.path + ".fmt", start);
  else if (fmt.path.empty()) say("no dumped format (" + fmt.problem + "); typesetting without one");

  // Stage 3: TeX.
  start = Clock::now();
  std::string logFile = out + ".log";
  std::string product = out + (postscript ? ".dvi" : ".pdf");
  ::unlink(logFile.c_str());
  status = runTex(engine, fmt.path, env, dir, texFile);
  // TeX writes no log when it cannot load the format it was given.
  if (status != 0 && !fmt.path.empty() && !isFile(logFile)) {
    say("TeX could not load " + fmt.path + ".fmt; typesetting without it");
    ::unlink((fmt.path + ".key").c_str());  // the next run dumps it again
    status = runTex(engine, "", env, dir, texFile);
  }
  if (status != 0) {
    say(engine.program + " stopped with status " + std::to_string(status) + "; no PDF written");
    reportTexError(logFile, texFile);
    ::unlink(product.c_str());
    return status;
  }
  int pages = pagesWritten(readText(logFile));
  if (pages < 1 || !isFile(product)) {
    say(engine.program + " wrote no pages; its log is " + logFile);
    return 1;
  }
  std::string pageText = std::to_string(pages) + (pages == 1 ? " page" : " pages");
  stage(engine.program + " wrote " + product + ", " + pageText, start);
  reportOverfull(logFile, texFile);

  std::string pdfFile = out + ".pdf";
  if (postscript) {
    // Stages 4 and 5: PostScript, then PDF.
    start = Clock::now();
    status = runCommand(Command{{"dvips", "-q", "-o", argPath(out + ".ps"), argPath(product)}, env, false, true});
    if (status != 0) {
      say("dvips stopped with status " + std::to_string(status) + "; no PDF written");
      return status;
    }
    stage("dvips wrote " + out + ".ps", start);
    start = Clock::now();
    status = runCommand(Command{{"ps2pdf", argPath(out + ".ps"), argPath(pdfFile)}, {}, false, true});
    if (status != 0) {
      say("ps2pdf stopped with status " + std::to_string(status) + "; no PDF written");
      ::unlink(pdfFile.c_str());
      return status;
    }
    stage("ps2pdf wrote " + pdfFile, start);
  }

  if (opt.png) {
    start = Clock::now();
    status = runCommand(Command{{"pdftoppm", "-png", "-r", "100", argPath(pdfFile), argPath(out)}, {}, false, true});
    if (status != 0) {
      say("pdftoppm stopped with status " + std::to_string(status));
      return status;
    }
    stage("pdftoppm wrote " + out + "-*.png, " + pageText, start);
  }

  if (!opt.keep) removeFiles({logFile, out + ".dvi", out + ".ps", out + ".mx1"});
  if (opt.clean) removeFiles({texFile, job + ".zml"});
  return 0;
}

}  // namespace pdf

int main(int argc, char** argv) {
  pdf::Options opt;
  int status = pdf::readOptions(argc, argv, opt);
  if (status != 0) return status < 0 ? 0 : status;
  return pdf::run(opt);
}
