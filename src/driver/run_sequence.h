// The run from start to exit.
#pragma once

namespace driver {

// Takes the job from the command line (or asks for it), reads the input,
// runs the passes; returns the exit status of a run that did not stop early.
int runZub(int argc, char** argv);

}  // namespace driver
