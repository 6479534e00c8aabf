// Starts reading a score as a pass of the run does, for the tests that read
// blocks and write bars without the passes' drivers: the score in the line
// store, the run state and every record a second pass resets, the setup read.
#pragma once

#include <string>

#include "beamstate.h"
#include "blockstate.h"
#include "input/block_reader.h"
#include "input/score_commands.h"
#include "input/setup_reader.h"
#include "load_input.h"
#include "runstate.h"
#include "scorecommands.h"
#include "secondpass.h"
#include "setup.h"
#include "texout.h"


// Pass pass (1 or 2) over score; writers write only with texon.  A pickup
// bar is bar 0 of the display, as both passes count it.
inline void startPass(const std::string& score, int pass, bool texon) {
  resetRunState();
  loadInput(score);
  run.pass = pass;
  run.texon = texon;
  input::resetReadersPass();
  resetTexOutPass();
  resetScoreCommandsPass();
  resetSecondPassPass();
  resetBeamWriterPass();
  input::readSetup();
  blk.ibaroff = setup.lenbar0 > 0 ? 1 : 0;
}

// The second pass over score: the final one (final) or a trial.
inline void startSecondPass(const std::string& score, bool final = true) { startPass(score, 2, final); }
