#include "tex/tex_output.h"

#include "runstate.h"
#include "texout.h"

TexOut texout;

void resetTexOutPass() {
  texout.work.clear();
  texout.topLines.clear();
  texout.extraPreamble.clear();
  texout.afterReadmod.clear();
  texout.readmodPending = false;
  texout.hardspaces.clear();
  texout.askValues.clear();
  texout.needPoi = false;
  texout.needBbm = false;
  texout.outbuf.clear();
}

namespace tex {

void writeLine(std::string line) {
  if (run.texon) texout.work.push_back(std::move(line));
}

// The "%" keeps TeX from reading the line end as a space between the pieces
// of one macro text.  A trial pass keeps the text in memory only, so the
// line length, and with it every later break, is the same in both passes.
void addstr(std::string_view text) {
  if (texout.outbuf.size() + text.size() > static_cast<std::size_t>(maxOutLine)) {
    writeLine(texout.outbuf + "%");
    texout.outbuf.clear();
  }
  texout.outbuf.append(text);
}

void flushOutbuf() {
  if (!texout.outbuf.empty()) writeLine(texout.outbuf + "%");
  texout.outbuf.clear();
}

}  // namespace tex
