// The whole program: start-up, main loop, shutdown.
#pragma once

namespace shell {

void RunProgram();
// The shell as when the program is loaded: the screen's far corner (639, 479), no saved areas, an
// empty font table.
void ResetShellState();

}  // namespace shell
