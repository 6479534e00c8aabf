#include "tex/second_pass.h"

#include "blockstate.h"
#include "dynamics.h"
#include "figures.h"
#include "input/block_reader.h"
#include "input/setup_reader.h"
#include "inputline.h"
#include "linestore.h"
#include "macros.h"
#include "notestore.h"
#include "runstate.h"
#include "setup.h"
#include "slurtables.h"
#include "texout.h"

TexOut texout;

void resetTexOutPass() {
  texout.work.clear();
  texout.topLines.clear();
}

namespace tex {

void secondPass(bool final) {
  ++run.ncalls;
  run.pass = 2;
  run.texon = final;
  resetLineStoreCursor();
  resetInputLinePass();
  resetMacrosPass();
  resetSetupPass();
  resetBlockStatePass();
  resetNoteStorePass();
  resetSlurTablesPass();
  resetDynamicsPass();
  resetFiguresPass();
  resetTexOutPass();

  input::readSetup();
  blk.ibaroff = setup.lenbar0 > 0 ? 1 : 0;
  while (input::readBlock() == input::BlockResult::Block) {
  }
}

}  // namespace tex
