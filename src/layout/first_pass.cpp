#include "layout/first_pass.h"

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

namespace layout {

void firstPass() {
  if (!run.optimize) {
    driver::consoleRaw("");
    driver::consoleRaw(" Starting first ZUB pass");
    driver::logRaw(" Starting first ZUB pass");
  }
  if (run.decidebars) driver::writeErrorFile(0);

  run.pass = 1;
  resetLineStoreCursor();
  resetInputLinePass();
  resetMacrosPass();
  resetSetupPass();
  resetBlockStatePass();
  resetNoteStorePass();

  input::readSetup();
  if (!run.decidebars && setup.npages == 0) {
    driver::consoleOut("Sorry, must have npages>0 for optimization.");
    driver::errstop();
  }
  if (setup.npages > setup.nsyst) {
    driver::consoleOut("npages > nsyst in input.  Please fix the input.");
    driver::errstop();
  }
  blk.ibaroff = setup.lenbar0 > 0 ? 1 : 0;

  while (input::readBlock() == input::BlockResult::Block) {
  }

  resetLineStoreCursor();
  if (!run.optimize) {
    for (auto out : {driver::consoleRaw, driver::logRaw}) {
      out("");
      out(" Done with first pass");
      out("");
    }
  }
  run.decidebars = false;
}

}  // namespace layout
