// How a system's line is shared: what its fixed widths leave of the line
// is spread over its elastic width, which fixes the system's elemskip.  The
// first pass plans every system with it; the second pass settles each one
// with it once the bars have said what extra space they took.
#pragma once

namespace layout {

// One system's line and what stands on it.
struct SystemLine {
  double width;         // points of the line the system gets (indentation taken off)
  int musicsize;        // staff size in points: the unit of the fixed width
  double barspace;      // elastic width of one bar line, elemskips
  int nbars;            // bars of the system
  double fixed;         // fixed width in musicsize units: clefs, keys, meters, requested widths
  double elastic;       // elastic width of the notes, elemskips, bar lines not included
  double extraPoints;   // fixed width found only while writing the bars, points
  double extraElastic;  // elastic width on top of the notes', elemskips: key changes add to it,
                        // room that extra space already had is taken back (negative)
};

// The line left for elastic width, in points: the width less the fixed
// width, 0.4 points per bar line and the extra points,
//   A = width - musicsize x fixed - 0.4 nbars - extraPoints.
double elasticRoom(const SystemLine& line);

// The system's elemskip in points: the elastic room over the elastic width
// of the bar lines, the notes and the extra,
//   elemskip = A / (barspace x nbars + elastic + extraElastic).
double systemElemskip(const SystemLine& line);

}  // namespace layout
