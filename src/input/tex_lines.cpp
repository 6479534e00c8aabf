/*
 * Queues TeX lines in call order; while run.texon is false they are dropped, not kept for later.
 */
#include "input/tex_lines.h"

#include "runstate.h"
#include "texout.h"

namespace input {

void writeTexLine(const std::string& line) {
  if (run.texon) texout.work.push_back(line);
}

}  // namespace input
