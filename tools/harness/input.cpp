/*
 * Turns pointer movements and button presses into states queued on the headless backend, which the
 * program meets as it polls the mouse. Clicks go through Press, which queues three steps.
 */
#include "harness/input.h"

#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"

namespace harness {

std::uint64_t QueueMouseSteps(std::initializer_list<MouseStep> steps) {
  return QueueMouseSteps(std::vector<MouseStep>(steps));
}

std::uint64_t QueueMouseSteps(const std::vector<MouseStep>& steps) {
  std::uint64_t total = 0;
  for (const MouseStep& s : steps) {
    platform::headless::QueueMouse(s.x, s.y, s.buttons, s.polls);
    // A negative count would become a huge number when cast to unsigned, so only positive ones are
    // added.
    if (s.polls > 0) total += static_cast<std::uint64_t>(s.polls);
  }
  return total;
}

void Move(int x, int y, int polls) { platform::headless::QueueMouse(x, y, 0, polls); }

void Press(int x, int y, int buttons, int held) { QueueMouseSteps({{x, y, 0, 1}, {x, y, buttons, held}, {x, y, 0, 2}}); }

void Click(int x, int y) { Press(x, y, 1); }
void RightClick(int x, int y) { Press(x, y, 2); }

std::pair<int, int> PointerPosition() {
  std::int16_t x = 0, y = 0, b = 0;
  platform::MouseGetState(x, y, b);
  return {x, y};
}

std::uint32_t MousePolls() { return platform::MouseFunctionCalls(3); }

}  // namespace harness
