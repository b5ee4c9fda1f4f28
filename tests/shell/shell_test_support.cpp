#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "sim/model.h"
#include "view/view_settings.h"

namespace shell_test {

namespace {

std::deque<Step> pendingSteps;
std::function<void()> currentWatcher;

void OnPoll() {
  if (currentWatcher) currentWatcher();
  if (!pendingSteps.empty() && pendingSteps.front().condition()) {
    Step step = pendingSteps.front();
    pendingSteps.pop_front();
    step.action();
  }
}

void Press(int x, int y, int buttons) {
  platform::headless::QueueMouse(x, y, buttons, 2);
  platform::headless::QueueMouse(x, y, 0, 3);
}

}  // namespace

void StartProgram() {
  platform::headless::Reset();
  pendingSteps.clear();
  currentWatcher = nullptr;
  platform::headless::SetPollHook(OnPoll);
  // The model and the view settings as a freshly started program has them.
  sim::universe = {};
  sim::ruleTable = {};
  sim::neighbourhoodTable = {};
  sim::generationCounter = 0;
  view::viewSettings = view::kInitialViewSettings;
  const int code = platform::RunGuarded([] { shell::StartUp(); });
  ASSERT_EQ(code, 0);
}

std::string ReadText(int x, int y, int count, std::uint8_t colour) {
  const std::uint8_t* font = platform::BuiltInFont();
  std::string text;
  for (int n = 0; n < count; ++n) {
    std::uint8_t rows[8];
    for (int r = 0; r < 8; ++r) {
      rows[r] = 0;
      for (int b = 0; b < 8; ++b)
        if (platform::GetPixelAbs(x + 8 * n + b, y + r) == colour) rows[r] |= static_cast<std::uint8_t>(0x80 >> b);
    }
    char found = '?';
    bool blank = true;
    for (std::uint8_t row : rows) blank = blank && row == 0;
    if (blank) found = ' ';
    for (int c = 1; c < 256 && !blank; ++c) {
      bool same = true;
      for (int r = 0; r < 8 && same; ++r) same = font[8 * c + r] == rows[r];
      if (same) {
        found = static_cast<char>(c);
        break;
      }
    }
    text += found;
  }
  return text;
}

std::string Bytes(const platform::ShortText& text) { return std::string(text.Bytes()); }

void Click(int x, int y) { Press(x, y, 1); }
void RightClick(int x, int y) { Press(x, y, 2); }

void ChooseMenuEntry(int buttonX, int buttonY, int x1, int y1, int entry) {
  Click(buttonX, buttonY);
  // Entry k's button spans y1 + 6 + 20 (k - 1) .. y1 + 23 + 20 (k - 1); aim at its middle.
  Click(x1 + 60, y1 + 14 + 20 * (entry - 1));
}

void ChooseQuit(bool yes) {
  ChooseMenuEntry(50, 15, 10, 32, 6);
  Click(yes ? 290 : 350, 260);
}

void SetSteps(std::initializer_list<Step> steps) { pendingSteps.assign(steps.begin(), steps.end()); }
bool AllStepsDone() { return pendingSteps.empty(); }
void SetWatcher(std::function<void()> watcher) { currentWatcher = std::move(watcher); }

bool GoAbBoxShown() { return ReadText(594, 468, 5, 0) == "GO AB"; }
bool MainLoopWaiting() { return platform::MousePointerShown() && !GoAbBoxShown(); }

LoopOutcome RunLoop(std::uint64_t pollBudget) {
  platform::headless::SetPollBudget(platform::headless::PollCount() + pollBudget);
  static bool returned;
  returned = false;
  const int code = platform::RunGuarded([] {
    shell::RunMainLoop();
    returned = true;
  });
  return {code, returned};
}

}  // namespace shell_test
