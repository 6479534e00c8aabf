#include "tex/preamble.h"

#include <cmath>
#include <string_view>

#include "base/bit_fields.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "notewords.h"
#include "setup.h"
#include "tex/tex_output.h"

namespace tex {

// A staff distance above this many interlines asks for the large form.
constexpr double largeStaffDistance = 20.0;

// Letters are looked up in "tsmanrbxxf": the position less one is the
// MusiXTeX clef number, so "f" (French violin) is 9.
int clefCode(char clef) {
  if (clef == '7') return 9;
  if (clef >= '0' && clef <= '6') return clef - '0';
  std::size_t at = std::string_view("tsmanrbxxf").find(clef);
  return at == std::string_view::npos ? 0 : static_cast<int>(at);
}

std::string instrumentArg(int i) { return i < 10 ? fmt::plainInt(i) : "{" + fmt::plainInt(i) + "}"; }

// A count written after a macro name: one digit bare, more in braces, so
// that MusiXTeX reads the whole number as one argument.
static std::string countArg(int n) { return n >= 0 && n < 10 ? fmt::plainInt(n) : "{" + fmt::plainInt(n) + "}"; }

// First staff of instrument i; staves are numbered across the instruments in order.
static int firstStaff(int i) {
  int iv = 1;
  for (int k = 1; k < i; ++k) iv += setup.nsperi[static_cast<std::size_t>(k)];
  return iv;
}

// One clef digit for an instrument of one staff, the digits of all its
// staves in braces otherwise.
static std::string clefArg(int i, const std::string& clefs) {
  int first = firstStaff(i);
  int n = setup.nsperi[static_cast<std::size_t>(i)];
  std::string digits;
  for (int iv = first; iv < first + n; ++iv) digits += fmt::plainInt(clefCode(clefs[static_cast<std::size_t>(iv - 1)]));
  return n == 1 ? digits : "{" + digits + "}";
}

// n/d with 1 <= n: "\meterfrac"; n < 0: "\meterfracS" with -n; n = 0: the
// symbol forms by d (1-4 "\meterN", 5 alla breve, 6 C, 7 "\meterIIIS").
void writemeter(int num, int den) {
  if (den == 0) return;
  std::string d = fmt::plainInt(den);
  if (num >= 1) {
    writeLine("\\generalmeter{\\meterfrac{" + fmt::plainInt(num) + "}{" + d + "}}%");
  } else if (num < 0) {
    writeLine("\\generalmeter{\\meterfracS{" + fmt::plainInt(-num) + "}{" + d + "}}%");
  } else if (den <= 4) {
    writeLine("\\generalmeter{\\meterN" + d + "}%");
  } else if (den == 5) {
    writeLine("\\generalmeter\\allabreve%");
  } else if (den == 6) {
    writeLine("\\generalmeter\\meterC%");
  } else if (den == 7) {
    writeLine("\\generalmeter\\meterIIIS%");
  }
}

void wsclef(int iv, const std::string& clefs) {
  int last = 0;
  for (int i = 1; i <= setup.noinst; ++i) {
    last += setup.nsperi[static_cast<std::size_t>(i)];
    if (iv <= last && iv >= 1) {
      std::string line = "\\setclef" + instrumentArg(i) + clefArg(i, clefs);
      if (setup.nsperi[static_cast<std::size_t>(i)] > 1) line += "%";
      writeLine(line);
      return;
    }
  }
  base::internalError("Should not be here in wsclef!");
}

// The staff line the sign sits on, in interlines times two from the bottom
// line: the G clef on line 2, the C clefs (1-4) on lines 1 to 4, the
// baritone and bass F clefs (5, 6) on lines 3 and 4, the French violin
// clef (7) on line 1.
std::string clefsign(std::uint32_t word) {
  int c = base::getbits(word, slurw::clefNumber);
  int line = 0;
  if (c == 0) line = 2;
  else if (c <= 4) line = 2 * c - 2;
  else if (c <= 6) line = 2 * c - 6;
  return "\\zubclef" + fmt::plainInt(c) + fmt::plainInt(line);
}

bool preamble(const PreambleValues& v) {
  writeLine("%%%%%%%%%%%%%%%%%");
  writeLine("%");
  writeLine("% " + v.jobname + ".tex");
  writeLine("%");
  writeLine("%%%%%%%%%%%%%%%%");
  writeLine("\\input musixtex");
  writeLine("\\input zub");
  writeLine("\\input musixmad");
  if (v.psSlurs) writeLine("\\input musixps");
  writeLine(v.musicsize == 20 ? "\\normalmusicsize%" : "\\smallmusicsize%");
  writeLine("\\nopagenumbers");
  writeLine("\\tracingstats=2\\relax");
  writeLine("\\hsize=" + fmt::fixedInt(std::lround(v.linewidth), 3) + "pt");
  writeLine("\\vsize" + fmt::plainInt(static_cast<long>(v.pageheight + 0.1)) + "pt");
  // The top staff's bar numbers clear the key's third sharp, which stands high in a treble clef.
  if (v.key == 3 && setup.clefq.size() >= static_cast<std::size_t>(setup.nv) && setup.nv >= 1 &&
      setup.clefq[static_cast<std::size_t>(setup.nv - 1)] == 't')
    writeLine("\\def\\raisebarno{4.5\\internote}");
  writeLine("\\def\\nbinstruments{" + fmt::plainInt(setup.noinst) + "}");
  for (int i = 1; i <= setup.noinst; ++i) {
    std::string arg = instrumentArg(i);
    writeLine("\\setstaffs" + arg + countArg(setup.nsperi[static_cast<std::size_t>(i)]));
    writeLine("\\setclef" + arg + clefArg(i, setup.clefq));
    std::string name = setup.inameq[static_cast<std::size_t>(i)];
    std::size_t end = name.find_last_not_of(' ');
    name = end == std::string::npos ? std::string() : name.substr(0, end + 1);
    writeLine("\\setname" + arg + "{" + name + "}");
  }
  writeLine("\\generalsignature{" + fmt::fixedInt(v.key, 2) + "}%");
  writemeter(v.meterNum, v.meterDen);
  writeLine("\\parindent " + fmt::plainInt(std::lround(v.linewidth * v.fracindent)) + "pt");
  writeLine("\\elemskip1pt\\afterruleskip" + fmt::fixedReal(v.barspace, 5, 3) + "pt\\beforeruleskip0pt\\relax");
  // A first page with very few systems spreads them with a fixed distance
  // and lets the page fill the rest, unless a title block needs the room.
  bool large = v.staffdist > largeStaffDistance && !v.titleBlock;
  if (large) {
    writeLine("\\stafftopmarg0pt\\staffbotmarg5\\Interligne\\interstaff{10}\\relax");
  } else {
    writeLine("\\stafftopmarg0pt\\staffbotmarg0pt\\interstaff{" +
              fmt::fixedReal(v.staffdist, v.staffdist < 9.95 ? 3 : 4, 1) + "}\\relax");
  }
  if (setup.nv == 1) writeLine("\\nostartrule");
  writeLine("\\readmod{" + v.jobname + "}");
  writeLine("\\startmuflex\\startpiece\\addspace\\afterruleskip%");
  return large;
}

}  // namespace tex
