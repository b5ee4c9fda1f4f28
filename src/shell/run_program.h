// The whole program: start-up, main loop, shutdown.
#pragma once

#include "shell/outside_files.h"

namespace shell {

void RunProgram();
// The same with files to open once the main screen is drawn.
void RunProgramWithFiles(const StartFiles& files);
// The start-up before the main loop: the main screen's, and the run modes' poll after every cell
// position of a drawing.
void StartUp();

}  // namespace shell
