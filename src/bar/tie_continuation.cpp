#include "bar/tie_continuation.h"

#include <cstdint>
#include <string>

#include "base/bit_fields.h"
#include "base/index.h"
#include "marks/slur_writer.h"
#include "runstate.h"
#include "scorecommands.h"
#include "setup.h"
#include "slurtables.h"
#include "slurwriter.h"
#include "tex/note_helpers.h"
#include "tex/note_helpers.h"
#include "tex/tex_output.h"

namespace bar {

using base::at;
using base::getbits;
using base::testbit;

bool tiesCrossBreak() {
  return run.texon && slurwr.slurinuse != 0 && cmds.breakTies && !slurs.ordinarySlurs;
}

// The written opening record of a tie in slot e, 0 when the slot holds a slur.
static int openTieIn(int e) {
  for (int k = 1; k <= slurs.nslur; ++k) {
    std::uint32_t tag = slurs.slurtag[at(k)];
    if (!testbit(tag, slurtag::opens) || getbits(tag, slurtag::note) != 0 || getbits(tag, slurtag::slot) != e) continue;
    if (getbits(tag, slurtag::id) == slurtag::tieId || testbit(slurs.slurpos[at(k)], slurpos::optionT)) return k;
  }
  return 0;
}

void continueTies(bool& pending) {
  for (int e = 0; e < slurSlots; ++e) {
    if ((slurwr.slurinuse & (std::uint32_t{1} << e)) == 0) continue;
    int k = openTieIn(e);
    if (k == 0) continue;
    std::uint32_t tag = slurs.slurtag[at(k)];
    // The score's own separators up to the tie's staff ("|" inside an
    // instrument, "&" after its last staff).
    std::string line = "\\znotes" + tex::separatorsTo(getbits(tag, slurtag::staff));
    if (getbits(tag, slurtag::voiceInStaff) == 1) line += "\\nextvoice";
    if (!pending) {
      line += "\\loffset{.5}{\\ttie" + marks::slurNumber(e) + "}";
    } else {
      // The tie starts again over the room after the bar rule, at the pitch
      // its first part started at.  The octave marks start afresh, as in
      // every new note section.
      char d = testbit(tag, slurtag::up) ? 'u' : 'd';
      std::uint32_t shape = slurs.slurshape[at(k)];
      tex::lastOctave = 0;
      line += std::string("\\off{-\\afterruleskip}\\tieforis") + d + "\\is" + d + marks::slurNumber(e) +
              tex::noteLetter(getbits(shape, slurshape::startLevel), getbits(shape, slurshape::startMiddle)) +
              "{-1.3}\\off{\\afterruleskip}";
    }
    tex::writeLine(line + "\\en%");
  }
  pending = !pending;
}

}  // namespace bar
