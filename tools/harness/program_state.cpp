#include "harness/program_state.h"

#include "harness/poll_steps.h"
#include "platform/headless/headless.h"
#include "screen/start_up.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "view/view_settings.h"

namespace harness {

void ResetProgramState() {
  ClearPollSteps();
  platform::headless::Reset();
  ui::InitMouseState();
  ui::ResetFastDrawing();
  ui::ForgetMenuArea();
  sim::ResetModel();
  view::ResetViewState();
  screen::ResetScreenState();
}

void ScreenTest::SetUp() {
  ResetProgramState();
  // A failure here leaves SetUp at once; gtest then skips the test body.
  ASSERT_TRUE(OpenHeadlessScreen(font_));
  platform::headless::SetPollBudget(kPollBudget);
}

void ScreenTest::TearDown() { ResetProgramState(); }

}  // namespace harness
