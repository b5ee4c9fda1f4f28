// The whole program: start-up, main loop, shutdown.
#pragma once

namespace shell {

void RunProgram();

}  // namespace shell
