#include "shell_test_support.h"

#include <gtest/gtest.h>

#include "harness/program_state.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "shell/detail/main_loop.h"
#include "shell/run_program.h"

namespace shell_test {

using harness::Click;
using harness::ReadText;

void StartProgram() {
  harness::ResetProgramState();
  const int code = platform::RunGuarded([] { shell::StartUp(); });
  ASSERT_EQ(code, 0);
}

std::string Bytes(const platform::ShortText& text) { return std::string(text.Bytes()); }

void ChooseMenuEntry(int buttonX, int buttonY, int x1, int y1, int entry) {
  Click(buttonX, buttonY);
  // Entry k's button spans y1 + 6 + 20 (k - 1) .. y1 + 23 + 20 (k - 1); aim at its middle.
  Click(x1 + 60, y1 + 14 + 20 * (entry - 1));
}

void ChooseQuit(bool yes) {
  // Entry 6 of the box at (10, 32) is clicked at (70, 146).
  ChooseMenuEntry(50, 15, 10, 32, 6);
  Click(yes ? 290 : 350, 260);
}

bool GoAbBoxShown() { return ReadText(594, 468, 5, 0) == "GO AB"; }
bool MainLoopWaiting() { return platform::MousePointerShown() && !GoAbBoxShown(); }

LoopOutcome RunLoop(std::uint64_t pollBudget) {
  // The limit is an absolute poll count, so polls already spent are added in.
  platform::headless::SetPollBudget(platform::headless::PollCount() + pollBudget);
  // Static, so the lambda reaches it without a capture; it must be cleared because an earlier run
  // may have left it true.
  static bool returned;
  returned = false;
  const int code = platform::RunGuarded([] {
    shell::RunMainLoop();
    returned = true;
  });
  return {code, returned};
}

}  // namespace shell_test
