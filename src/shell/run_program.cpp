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

void RunProgram() { RunProgramWithFiles({}); }

void RunProgramWithFiles(const StartFiles& files) {
  StartUp();
  OpenStartFiles(files);
  RunMainLoop();
  screen::ShutDown();
}

}  // namespace shell
