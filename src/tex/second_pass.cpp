#include "tex/second_pass.h"

#include "blockstate.h"
#include "driver/diagnostics.h"
#include "input/block_reader.h"
#include "input/setup_reader.h"
#include "inputline.h"
#include "linestore.h"
#include "macros.h"
#include "notestore.h"
#include "runstate.h"
#include "setup.h"
#include "tex/assemble.h"
#include "tex/breaks.h"
#include "tex/preamble.h"
#include "tex/tex_output.h"
#include "texout.h"

namespace tex {

// The first page as the layout spaces it, until the first pass hands its
// page records over: one page holding the setup's systems, with the gap and
// staff distance that fill its height.  Heights in interlines.
struct InterimPage {
  double sysgap;
  double staffdist;
};

static InterimPage interimFirstPage(double pageheight) {
  int n = setup.npages > 0 ? (setup.nsyst - 1) / setup.npages + 1 : 1;
  if (n < 1) n = 1;
  int g = n * (setup.nv - 1);
  double height = pageheight * 4 / setup.musicsize;
  double a = n - 1 + 0.5 + 0.25;
  double m = height - 4.0 * (n + g) - 4.0 * (n - 1);
  if (setup.firstClefTreble) m -= 1.6 * (n - 1);
  double x = (m - 2.714 * g) / (a + 1.071 * g);
  double y = (2.714 * a + 1.071 * m) / (a + 1.071 * g);
  return {x < 0 ? 0 : 0.5 * x, y + 4.0};
}

void secondPass(bool final) {
  if (!run.optimize) {
    driver::consoleRaw("");
    driver::consoleOut("Starting second ZUB pass");
    driver::consoleRaw("");
    driver::logRaw("Starting second ZUB pass");
  }
  ++run.ncalls;
  run.pass = 2;
  run.texon = final;
  resetLineStoreCursor();
  resetInputLinePass();
  resetMacrosPass();
  resetSetupPass();
  resetBlockStatePass();
  resetNoteStorePass();
  resetTexOutPass();

  input::readSetup();
  PreambleValues frame{};
  frame.jobname = run.jobname;
  frame.linewidth = 524.0;
  frame.pageheight = 740.0;
  frame.musicsize = setup.musicsize;
  frame.key = setup.isig;
  frame.meterNum = setup.mtrnump;
  frame.meterDen = setup.mtrdenp;
  frame.fracindent = setup.fracindent;
  frame.barspace = 1.0;
  InterimPage page = interimFirstPage(frame.pageheight);
  frame.staffdist = page.staffdist;
  bool large = preamble(frame);
  // The pickup is bar 0.
  if (setup.lenbar0 > 0) writeLine("\\advance\\barno by -1");

  blk.ibaroff = setup.lenbar0 > 0 ? 1 : 0;
  while (input::readBlock() == input::BlockResult::Block) {
  }

  if (!final) return;
  writeEndOfPiece(false, 'E', page.sysgap, large);
  assemble(setup.pathq, run.jobname);
  if (!run.optimize) {
    std::string name = setup.pathq + run.jobname + ".tex";
    for (auto out : {driver::consoleRaw, driver::logRaw}) {
      out("");
      out(" Writing " + name);
      out(" Done with second ZUB pass.  Now run TeX");
    }
  }
}

}  // namespace tex
