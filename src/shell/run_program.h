// The whole program: start-up, main loop, shutdown.
#pragma once

#include "shell/outside_files.h"

namespace shell {

void RunProgram();
// The same with files to open once the main screen is drawn.
void RunProgramWithFiles(const StartFiles& files);
// The shell as when the program is loaded: the screen's far corner (639, 479), no saved areas, an
// empty font table.
void ResetShellState();

}  // namespace shell
