// The opening of the TeX document, and the meter and clef lines that the
// second pass also writes at changes.
#pragma once

#include <cstdint>
#include <string>

namespace tex {

// What the preamble shows, taken from the setup and the first pass's records.
struct PreambleValues {
  std::string jobname;   // job name without extension
  double linewidth;      // line width in points
  double pageheight;     // page height in points
  int musicsize;         // staff size in points, 16 or 20
  int key;               // key of bar 1: sharps > 0, flats < 0
  int meterNum;          // printed meter of bar 1: numerator (0 or negative for the symbol forms)
  int meterDen;          // printed meter of bar 1: denominator (0: none shown)
  double fracindent;     // indentation of the first system, fraction of the line width
  double barspace;       // elastic width of a bar line, elemskips
  double staffdist;      // staff distance of the first page, interlines
  bool titleBlock;       // the score starts with a title block
  bool psSlurs;          // PostScript slurs are on
};

// MusiXTeX clef number of a clef letter ("t" 0 ... "b" 6, "f" 9) or clef
// digit ("0" to "6" themselves, "7" 9).
int clefCode(char clef);

// The argument that names instrument i: its digit, or "{" i "}" from 10 on.
std::string instrumentArg(int i);

// The meter line for a printed meter; nothing for denominator 0 or a
// numerator-0 form without a symbol.
void writemeter(int num, int den);

// The "\setclef" line of the instrument that owns staff iv, from the clef
// letters or digits of staves 1..nv in clefs[0..nv-1].  Stops the run with
// "Should not be here in wsclef!" for a staff that belongs to no instrument.
void wsclef(int iv, const std::string& clefs);

// The clef sign written inside a bar at a clef change: "\zubclef", the clef
// number of slurw::clefNumber and the staff line it sits on (10 characters).
std::string clefsign(std::uint32_t slurw);

// Writes the preamble into the working copy and returns whether the large
// staff-distance form was chosen (distance in force 10 instead of staffdist).
// reads: setup (staves, instruments, names, clefs)
bool preamble(const PreambleValues& v);

}  // namespace tex
