/*
 * Runs a settings dialog against queued mouse input and checks what it leaves behind. SetUp gives
 * each test known model settings, a shown pointer and a snapshot of the screen. Run queues the
 * presses and the closing step first, because the dialog then holds control until it ends; the
 * step and the guarded call both fill in the outcome.
 */
#include "settings_test_support.h"

#include "harness/input.h"
#include "harness/poll_steps.h"
#include "harness/state_checks.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "sim/model.h"
#include "ui/mouse.h"

namespace settings_test {

void DialogTest::SetUp() {
  ScreenTest::SetUp();
  sim::SetStartupDefaults();
  sim::ResetNeighbourhoods();
  harness::FillBackground();
  ui::SetupMouse();
  ui::ShowMouse(true);
  before_ = harness::Snapshot();
}

Outcome DialogTest::Run(const std::function<void()>& dialog, const std::vector<Press>& presses,
                        const std::function<void()>& look, Press close, bool closeRequest) {
  for (const Press& p : presses) harness::Press(p.x, p.y, p.buttons);
  // Static, so the step's lambda reaches it without a capture; cleared for each run.
  static Outcome outcome;
  outcome = {};
  harness::SetSteps({{[] { return platform::headless::QueuedMousePolls() == 0; },
                      [&look, close, closeRequest] {
                        look();
                        outcome.looked = true;
                        if (closeRequest)
                          platform::RequestClose();
                        else
                          harness::Press(close.x, close.y, close.buttons);
                      }}});
  // `returned` stays false when the guard ends the dialog from inside, since dialog() then does
  // not come back.
  outcome.exitCode = platform::RunGuarded([&dialog] {
    dialog();
    outcome.returned = true;
  });
  return outcome;
}

void DialogTest::StampButton(harness::Frame& f, ui::Rect r, const platform::ShortText& label, bool pressed) {
  // Characters are 8 wide: a 4-letter label between 100 and 160 starts at 100 + (60 - 32) / 2 =
  // 114.
  const int tx = r.x1 + ((r.x2 - r.x1) - 8 * static_cast<int>(label.size())) / 2;
  const int ty = r.y1 + ((r.y2 - r.y1) - 8) / 2;
  harness::StampButton(f, r.x1, r.y1, r.x2, r.y2, label, tx, ty, pressed);
}

void DialogTest::ExpectCallerStateBack() {
  EXPECT_TRUE(platform::MousePointerShown());
  EXPECT_TRUE(harness::SameRect(harness::kWholeScreen, harness::PointerRange()));
  EXPECT_TRUE(harness::SameRect(harness::kWholeScreen, harness::ViewPort()));
}

}  // namespace settings_test
