#include "shell/run_program.h"

#include "platform/graph.h"
#include "platform/keyboard.h"

namespace shell {

// Until the program's screens exist it only shows that the graphics screen opens and closes.
void RunProgram() {
  std::int16_t driver = platform::VGA;
  std::int16_t mode = platform::VGAHi;
  platform::InitGraph(driver, mode, ""_cp);
  if (platform::GraphResult() != platform::grOk) return;
  for (int poll = 0; poll < 2; ++poll) platform::KeyPressed();
  platform::CloseGraph();
}

}  // namespace shell
