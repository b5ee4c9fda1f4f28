#include "shell/run_program.h"

#include "screen/start_up.h"
#include "shell/detail/main_loop.h"
#include "shell/detail/run_modes.h"
#include "view/scene.h"

namespace shell {

void StartUp() {
  screen::StartUp();
  view::runPoll = PollRunControls;
}

void RunProgram() { RunProgramWithSettings({}); }

void RunProgramWithSettings(const StartSettings& settings) {
  StartUp();
  ApplyStartSettings(settings);
  RunMainLoop();
  screen::ShutDown();
}

}  // namespace shell
