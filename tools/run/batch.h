// The batch runner's two jobs: generations of a universe computed by the program's own step on
// the headless screen, with what they leave behind; and a survival/birth rule written as a rule
// configuration. Each returns the process's exit code and says on standard error what went wrong.
#pragma once

#include "run/run_options.h"

namespace run {

// 0 when every output was written, 1 when a file was refused or an output could not be written
// (an output that cannot be written whole is not left behind at all), 128 + the signal's number
// when a stop signal ended the run (files/stop_signals.h).
int RunGenerations(const RunOptions& options);
// The same, and 2 for a rule that cannot be read or made.
int MakeRules(const RunOptions& options);

}  // namespace run
