// The whole program: start-up, main loop, shutdown.
#pragma once

#include "shell/outside_files.h"

namespace shell {

void RunProgram();
// The same with the command line's files and settings taken once the main screen is drawn.
void RunProgramWithSettings(const StartSettings& settings);
// The start-up before the main loop: the main screen's, and the run modes' poll after every cell
// position of a drawing.
void StartUp();

}  // namespace shell
