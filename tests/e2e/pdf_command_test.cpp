// zubpdf, run as musicians run it: a score to its PDF through zub and TeX,
// the route by what the score draws, the stop at the first failing stage,
// a TeX error given with its bar, and the cached format.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "harness.h"

namespace {

// A run of zubpdf on job.zub with a cache directory of its own (or the one
// given), its directory left for the checks and removed afterwards.
struct PdfRun {
  // Filled by the constructor, so a PdfRun is ready for checks as soon as it is declared.
  ZubRun run;
  // The cache directory this run made for itself, empty when the caller passed one; the destructor
  // goes by it to decide what to remove.
  std::string cache;
  explicit PdfRun(const std::string& score, std::vector<std::string> args = {"job"}, std::string cacheDir = "",
                  std::string binary = ZUBPDF_BINARY, bool texFails = false) {
    if (cacheDir.empty()) {
      // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
      // and not a string literal.
      char tmpl[] = "/tmp/zubpdf-cache-XXXXXX";
      cacheDir = mkdtemp(tmpl);
      // Recorded for an own directory only: a cache passed in must outlive this object, so that a
      // later run can find the format in it.
      cache = cacheDir;
    }
    ZubInput input;
    input.args = std::move(args);
    input.files = {{"job.zub", score}};
    input.binary = std::move(binary);
    input.env = {"XDG_CACHE_HOME=" + cacheDir};
    // pages() opens the PDF on disk after runZub has returned, so the directory has to stay until
    // the destructor removes it.
    input.keepDir = true;
    input.texFails = texFails;
    run = runZub(input);
  }
  ~PdfRun() {
    std::string cmd = "rm -rf '" + run.dir + "'" + (cache.empty() ? "" : " '" + cache + "'");
    // A removal that fails is passed over: it leaves directories behind but does not fail the
    // test.
    if (std::system(cmd.c_str()) != 0) {
    }
  }
  // Looks in the files collected by the run, not on the disk.
  bool has(const std::string& file) const { return run.files.count(file) != 0; }
  // The page count pdfinfo reads from the PDF, -1 when it cannot.
  int pages(const std::string& file = "job.pdf") const {
    // With no readable PDF, pdfinfo's complaint is dropped and no "Pages:" line comes, so the
    // result stays -1 and a comparison with a real count fails.
    std::string cmd = "pdfinfo '" + run.dir + "/" + file + "' 2>/dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    int n = -1;
    char line[512];
    // "Pages:" is six characters long, so line + 6 is the text after it, and atoi skips the
    // blanks: "Pages:   1" gives 1. Reading goes on to the end of the output, after the line has
    // been found too.
    while (std::fgets(line, sizeof line, p))
      if (std::string(line).rfind("Pages:", 0) == 0) n = std::atoi(line + 6);
    pclose(p);
    return n;
  }
};

// True when a line of the text begins with start; rfind from position 0 can match nowhere else.
// Callers leave out the changing tail of a line, such as a time or a size.
bool hasLineStarting(const std::string& text, const std::string& start) {
  for (const std::string& l : lines(text))
    if (l.rfind(start, 0) == 0) return true;
  return false;
}

}  // namespace

TEST(PdfCommand, EveryExampleGivesItsPages) {
  struct ExampleCase {
    const char* name;
    int pages;
    bool postscript;  // PostScript slurs: the route through dvips
  };
  const ExampleCase cases[] = {
      {"1-lightly-row", 1, false},          {"1-when-the-saints", 1, false},
      {"2-yankee-doodle", 1, false},        {"2-star-spangled-banner", 1, false},
      {"3-silent-night", 1, false},         {"3-largo-new-world", 1, false},
      {"3-triplets-dynamics", 1, false},    {"3-minuet-ornaments", 1, false},
      {"4-old-hundredth", 1, false},        {"4-we-wish-you-a-merry-christmas", 1, false},
      {"4-midi-quartet", 1, false},         {"4-continuo-figured-bass", 1, false},
      {"4-postscript-slurs-movements", 1, true},
  };
  for (const ExampleCase& c : cases) {
    PdfRun r(exampleScore(c.name));
    EXPECT_EQ(r.run.status, 0) << c.name << "\n" << r.run.console << r.run.errors;
    EXPECT_EQ(r.pages(), c.pages) << c.name;
    // Both texts stop at the parenthesis, before the part that varies. "1 page" is fixed in the
    // pdftex text, which fits because each row above expects one page; a longer example would need
    // its own count here.
    const char* last = c.postscript ? "zubpdf: ps2pdf wrote ./job.pdf (" : "zubpdf: pdftex wrote ./job.pdf, 1 page (";
    EXPECT_TRUE(hasLineStarting(r.run.console, last)) << c.name << "\n" << r.run.console;
    // zub's own files stay; TeX's working files go.
    EXPECT_TRUE(r.has("job.tex") && r.has("job.zml")) << c.name;
    EXPECT_FALSE(r.has("job.log") || r.has("job.mx1")) << c.name;
  }
}

TEST(PdfCommand, RouteByWhatTheScoreDraws) {
  struct RouteCase {
    const char* what;
    std::string body;
    // "dumped the format" belongs in both lists because each run here starts with an empty cache
    // of its own.
    std::vector<std::string> stages;  // the stage lines, up to their times
  };
  const RouteCase cases[] = {
      {"ordinary slurs: straight to PDF", "c44 d e f | g4 a b c /\n",
       {"zubpdf: zub wrote ./job.tex (", "zubpdf: dumped the format ", "zubpdf: pdftex wrote ./job.pdf, 1 page ("}},
      {"PostScript slurs: through dvips", "Ap c44 d e f | g4 a b c /\n",
       {"zubpdf: zub wrote ./job.tex (", "zubpdf: dumped the format ", "zubpdf: etex wrote ./job.dvi, 1 page (",
        "zubpdf: dvips wrote ./job.ps (", "zubpdf: ps2pdf wrote ./job.pdf ("}},
  };
  for (const RouteCase& c : cases) {
    PdfRun r(oneStaffScore(c.body));
    EXPECT_EQ(r.run.status, 0) << c.what << "\n" << r.run.console << r.run.errors;
    std::vector<std::string> got;
    // Keeps zubpdf's own lines in their order; what zub prints in between is left out.
    for (const std::string& l : lines(r.run.console))
      if (l.rfind("zubpdf: ", 0) == 0) got.push_back(l);
    // An extra or a missing stage stops the test here, which also keeps the index below within
    // both lists.
    ASSERT_EQ(got.size(), c.stages.size()) << c.what << "\n" << r.run.console;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rfind(c.stages[i], 0), 0u) << c.what << ": " << got[i];
    EXPECT_EQ(r.pages(), 1) << c.what;
  }
}

TEST(PdfCommand, InputErrorStopsAfterZub) {
  PdfRun r(oneStaffScore("c4 @ /\n"));
  EXPECT_EQ(r.run.status, 1) << r.run.console;
  EXPECT_TRUE(hasLineStarting(r.run.console, "zubpdf: zub stopped with status 1; no PDF written")) << r.run.console;
  EXPECT_EQ(r.run.errors, "job.zub:5:4: error: This character is not allowed here!\n");
  EXPECT_FALSE(r.has("job.pdf") || r.has("job.tex"));
}

TEST(PdfCommand, TexErrorIsReportedWithItsBar) {
  struct TexErrorCase {
    std::string score;
    std::string where;
  };
  const TexErrorCase cases[] = {
      {oneStaffScore("c44 d e f | g4 a \\nosuchmacro\\ b c /\n"), "in bar 2"},
      // A pickup is bar 0.
      {"1 1 4 4 4 4 1 0 1 1 20 0\nPiano\nt\n./\n\\nosuchmacro\\ c44 | d e f g /\n", "in bar 0"},
  };
  for (const TexErrorCase& c : cases) {
    PdfRun r(c.score);
    EXPECT_EQ(r.run.status, 1) << r.run.console;
    EXPECT_TRUE(hasLineStarting(r.run.console, "zubpdf: pdftex stopped with status 1; no PDF written"))
        << r.run.console;
    // The place is the TeX file's line with the macro.
    auto tex = lines(r.run.files["job.tex"]);
    // Counts from 0, while TeX counts lines from 1: a macro found at index 41 is reported as
    // job.tex:42.
    std::size_t line = 0;
    while (line < tex.size() && tex[line].find("\\nosuchmacro") == std::string::npos) ++line;
    // Without the macro in the TeX file the search ends at tex.size(), and the place built from it
    // would name no line.
    ASSERT_LT(line, tex.size());
    std::string place = "./job.tex:" + std::to_string(line + 1);
    EXPECT_TRUE(hasLineStarting(r.run.console,
                                "zubpdf: TeX error " + c.where + " (" + place + "): Undefined control sequence."))
        << r.run.console;
    // TeX's own context line is repeated, indented. The blank after the number keeps "l.4" from
    // matching "l.42".
    EXPECT_TRUE(hasLineStarting(r.run.console, "    l." + std::to_string(line + 1) + " ")) << r.run.console;
    EXPECT_EQ(r.run.errors, place + ": error: Undefined control sequence. (" + c.where + ")\n");
    EXPECT_FALSE(r.has("job.pdf"));
    EXPECT_TRUE(r.has("job.log")) << "the log stays for a look";
  }
}

// A box too full (here of literal TeX) is warned of with its bar; the PDF is written.
TEST(PdfCommand, OverfullBoxIsWarnedOfWithItsBar) {
  // Ten w's cannot fit in a box 5pt wide. TeX only warns of that and goes on, so the status stays
  // 0. The box stands after the first "|", hence bar 2.
  PdfRun r(oneStaffScore("c44 d e f | g4 a \\zcharnote{10}{\\hbox to 5pt{wwwwwwwwww}}\\ b c /\n"), {"job"}, "",
           ZUBPDF_BINARY, true);
  EXPECT_EQ(r.run.status, 0) << r.run.console << r.run.errors;
  EXPECT_EQ(r.pages(), 1);
  auto err = lines(r.run.errors);
  ASSERT_EQ(err.size(), 1u) << r.run.errors;
  EXPECT_EQ(err[0].rfind("./job.tex:", 0), 0u) << err[0];
  // The excess width, which depends on the font, stands between this text and the next one
  // checked, so neither includes it.
  EXPECT_NE(err[0].find(": warning: Overfull \\hbox ("), std::string::npos) << err[0];
  EXPECT_NE(err[0].find("pt too wide) (in bar 2)"), std::string::npos) << err[0];
  EXPECT_TRUE(hasLineStarting(r.run.console, "zubpdf: warning: Overfull \\hbox (")) << r.run.console;
}

TEST(PdfCommand, OptionsKeepOrRemoveFilesAndWritePages) {
  struct OptionCase {
    // The option comes first, since args[0] labels the failure messages.
    std::vector<std::string> args;
    std::vector<std::string> present, absent;
  };
  const OptionCase cases[] = {
      {{"--keep", "job"}, {"job.pdf", "job.tex", "job.log", "job.mx1"}, {"job-1.png"}},
      {{"--clean", "job.zub"}, {"job.pdf"}, {"job.tex", "job.zml", "job.log"}},
      {{"--png", "job"}, {"job.pdf", "job-1.png"}, {"job.log"}},
  };
  for (const OptionCase& c : cases) {
    PdfRun r(oneStaffScore("c44 d e f /\n"), c.args);
    EXPECT_EQ(r.run.status, 0) << c.args[0] << "\n" << r.run.console << r.run.errors;
    for (const std::string& f : c.present) EXPECT_TRUE(r.has(f)) << c.args[0] << ": " << f;
    for (const std::string& f : c.absent) EXPECT_FALSE(r.has(f)) << c.args[0] << ": " << f;
  }
  // Options that contradict each other are refused with the usage text and status 1.
  PdfRun bad(oneStaffScore("c44 d e f /\n"), {"--keep", "--clean", "job"});
  EXPECT_EQ(bad.run.status, 1);
  EXPECT_TRUE(hasLineStarting(bad.run.errors, "Usage: zubpdf")) << bad.run.errors;
}

// An installed zubpdf finds zub beside it and zub.tex in the TEXMF tree
// beside that; its format is dumped once, then reused until zub.tex changes
// (or TeX cannot load it).
TEST(PdfCommand, CachedFormatIsDumpedAgainAfterZubTexChanges) {
  char tmpl[] = "/tmp/zubpdf-install-XXXXXX";
  std::string prefix = mkdtemp(tmpl);
  std::string texdir = prefix + "/share/texmf/tex/generic/zub";
  // Copies are installed because the test changes zub.tex further down, which must not touch the
  // source tree.
  std::string setup = "mkdir -p '" + prefix + "/bin' '" + texdir + "' && cp '" + ZUBPDF_BINARY + "' '" + ZUB_BINARY +
                      "' '" + prefix + "/bin/' && cp '" + ZUB_SOURCE_DIR + "/tex/zub.tex' '" + texdir + "/'";
  ASSERT_EQ(std::system(setup.c_str()), 0);
  // Shared by the runs below and passed to each, so no PdfRun removes it; it goes with the prefix
  // at the end.
  std::string cache = prefix + "/cache";
  std::string binary = prefix + "/bin/zubpdf";
  std::string score = oneStaffScore("c44 d e f /\n");
  auto dumped = [](const PdfRun& r) { return hasLineStarting(r.run.console, "zubpdf: dumped the format "); };
  {
    PdfRun first(score, {"job"}, cache, binary);
    EXPECT_EQ(first.run.status, 0) << first.run.console << first.run.errors;
    EXPECT_TRUE(dumped(first)) << first.run.console;
    // Same score, cache and binary as the run before: a second dump could only mean that the
    // cached format was not reused.
    PdfRun again(score, {"job"}, cache, binary);
    EXPECT_EQ(again.run.status, 0);
    EXPECT_FALSE(dumped(again)) << again.run.console;
  }
  // A TeX comment changes the file but not what it defines, so the new dump must come from
  // noticing the change. The temporary stream is closed at the end of the statement, before the
  // next run reads the file.
  std::ofstream(texdir + "/zub.tex", std::ios::app) << "% changed\n";
  PdfRun changed(score, {"job"}, cache, binary);
  EXPECT_EQ(changed.run.status, 0) << changed.run.console << changed.run.errors;
  EXPECT_TRUE(dumped(changed)) << changed.run.console;
  EXPECT_EQ(changed.pages(), 1);
  // A format TeX cannot load: typeset without it, and dump it the next time.
  std::ofstream(cache + "/zub/zub-pdftex.fmt", std::ios::trunc) << "not a format";
  {
    PdfRun broken(score, {"job"}, cache, binary);
    EXPECT_EQ(broken.run.status, 0) << broken.run.console << broken.run.errors;
    EXPECT_TRUE(hasLineStarting(broken.run.console, "zubpdf: TeX could not load ")) << broken.run.console;
    EXPECT_EQ(broken.pages(), 1);
    // Needs the broken run before it: that one typesets without the bad format, and this one has
    // to find it gone or rejected and dump a new one.
    PdfRun mended(score, {"job"}, cache, binary);
    EXPECT_TRUE(dumped(mended)) << mended.run.console;
  }
  // A cache that cannot be made: typeset without a format.
  std::ofstream(prefix + "/notadir") << "x";
  // The cache home is a regular file here, so no directory can be made below it.
  PdfRun fallback(score, {"job"}, prefix + "/notadir", binary);
  EXPECT_EQ(fallback.run.status, 0) << fallback.run.console << fallback.run.errors;
  EXPECT_TRUE(hasLineStarting(fallback.run.console, "zubpdf: no dumped format (")) << fallback.run.console;
  EXPECT_EQ(fallback.pages(), 1);
  std::string cleanup = "rm -rf '" + prefix + "'";
  EXPECT_EQ(std::system(cleanup.c_str()), 0);
}
