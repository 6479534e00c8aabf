/*
 * Takes the fixed widths off a system's line, then divides by its elastic widths.
 */
#include "layout/system_fill.h"

namespace layout {

double elasticRoom(const SystemLine& line) {
  return line.width - line.fixed * line.musicsize - 0.4 * line.nbars - line.extraPoints;
}

// Needs line.elastic filled in first; elasticRoom works without it.
double systemElemskip(const SystemLine& line) {
  return elasticRoom(line) / (line.barspace * line.nbars + line.elastic + line.extraElastic);
}

}  // namespace layout
