/*
 * Holds the layout results in one shared record and turns them into the text lines that describe
 * them. The reset at the start of the first pass gives the defaults, the layout steps then fill
 * the record in, and only after that does the line builder have a complete layout to format.
 */
#include "layout/records.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "base/fixed_format.h"
#include "base/index.h"
#include "layoutrecords.h"

LayoutRecords records;

void resetLayoutRecordsPass() {
  records.jobname.clear();
  records.joblen = 0;
  records.barspace = 0.0;
  records.headwidth = 0.0;
  records.titleFactors = {0.4, 0.4, 0.2, 0.5};
  records.pageEndFactor = 0.25;
  records.titleBase = 16;
  records.headerBase = 16;
  records.key1 = 0;
  records.npages = 0;
  records.linewidth = 0.0;
  records.pageheight = 0.0;
  records.nsyst = 0;
  // Clears the whole tables, so a shorter piece laid out later keeps no pages or systems of a
  // longer one.
  records.page.fill(PageRecord{});
  records.system.fill(SystemRecord{});
  records.figbass = 0;
}

namespace layout {

using base::at;

// Rounds by printing and reading back, so a stored value equals its printed form. The width and
// decimals must match those in recordLines, as 10 and 5 do for barspace.
double asFixedReal(double value, int w, int d) { return std::strtod(fmt::fixedReal(value, w, d).c_str(), nullptr); }
double asSciReal(double value, int w, int d) { return std::strtod(fmt::sciReal(value, w, d).c_str(), nullptr); }

static std::string freeReal(double value) {
  char buf[40];
  // Nine significant digits without trailing zeros: 740.0 gives 740.
  std::snprintf(buf, sizeof buf, "%.9g", value);
  return buf;
}

// Free-form records: a leading blank, the items separated by blanks.
static std::string freeLine(std::initializer_list<std::string> items) {
  std::string line;
  for (const std::string& item : items) {
    line += ' ';
    line += item;
  }
  return line;
}

// The line count is 6 + npages + 3 * nsyst: 2 pages and 7 systems give 29.
std::vector<std::string> recordLines() {
  std::vector<std::string> out;
  out.push_back(records.jobname);
  out.push_back(freeLine({fmt::plainInt(records.joblen)}));
  std::string line = fmt::fixedReal(records.barspace, 10, 5) + fmt::fixedReal(records.headwidth, 10, 5);
  for (double f : records.titleFactors) line += fmt::fixedReal(f, 10, 5);
  out.push_back(line);
  out.push_back(fmt::fixedReal(records.pageEndFactor, 10, 5) + fmt::fixedInt(records.titleBase, 5) +
                fmt::fixedInt(records.headerBase, 5) + fmt::fixedInt(records.key1, 5));
  out.push_back(freeLine({fmt::plainInt(records.npages), freeReal(records.linewidth), freeReal(records.pageheight),
                          fmt::plainInt(records.nsyst)}));
  // Pages and systems count from 1; entry 0 is not written.
  for (int p = 1; p <= records.npages; ++p) {
    const PageRecord& r = records.page[at(p)];
    out.push_back(freeLine({fmt::plainInt(r.nsystp), freeReal(r.sysgap), freeReal(r.staffdist)}));
  }
  for (int s = 1; s <= records.nsyst; ++s) {
    const SystemRecord& r = records.system[at(s)];
    out.push_back(fmt::fixedInt(r.firstBar, 5));
    out.push_back(fmt::sciReal(r.elemskip, 12, 5));
    out.push_back(fmt::fixedInt(r.nbars, 5) + fmt::sciReal(r.elastic, 12, 3) + fmt::sciReal(r.fixed, 12, 3) +
                  fmt::sciReal(r.fracindent, 12, 3) + fmt::sciReal(r.eonk, 12, 3) + fmt::sciReal(r.spacemul, 12, 3));
  }
  out.push_back(fmt::fixedInt(records.figbass, 5));
  return out;
}

}  // namespace layout
