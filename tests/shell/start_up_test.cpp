// The program's start-up and end: the two failures reported on the text screen, the state the
// main loop starts from, and the quit through the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/program_state.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "shell/detail/run_modes.h"
#include "shell/run_program.h"
#include "shell_test_support.h"
#include "sim/model.h"
#include "ui/mouse.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace {

TEST(StartUpFailureTest, NoMouseDriverEndsBeforeTheGraphicsScreenOpens) {
  harness::ResetProgramState();
  platform::headless::SetMousePresent(false);
  const int code = platform::RunGuarded([] { shell::RunProgram(); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(platform::ConsoleLines(), std::vector<std::string>{"Maus oder Maustreiber nicht gefunden!"});
  // Nothing closes the screen on this path, so it was never opened.
  EXPECT_FALSE(platform::headless::ScreenOpen());
  EXPECT_FALSE(platform::GraphicsOpen());
}

TEST(StartUpFailureTest, GraphicsErrorWritesTheLibrarysMessage) {
  harness::ResetProgramState();
  platform::headless::SetScreenOpenFails(true);
  const int code = platform::RunGuarded([] { shell::RunProgram(); });
  EXPECT_EQ(code, 0);
  const std::vector<std::string>& lines = platform::ConsoleLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "");
  // Whichever error the library reports, the line carries its own message for it.
  bool matches = false;
  for (std::int16_t errorCode = -18; errorCode <= -1; ++errorCode) {
    const std::string message = platform::Utf8FromShortText(platform::GraphErrorMsg(errorCode));
    if (!message.empty() && lines[1] == "Error: " + message) matches = true;
  }
  EXPECT_TRUE(matches) << lines[1];
  EXPECT_FALSE(platform::headless::ScreenOpen());
}

class StartUpTest : public testing::Test {
 protected:
  void SetUp() override { shell_test::StartProgram(); }
};

TEST_F(StartUpTest, MainLoopStartsFromTheDefaults) {
  EXPECT_TRUE(platform::headless::ScreenOpen());
  EXPECT_TRUE(platform::MousePointerShown());
  EXPECT_TRUE(platform::MouseShapeInstalled());
  EXPECT_EQ(platform::MouseCurrentShape().hotX, ui::handPointerShape.hotX);
  EXPECT_EQ(platform::MouseCurrentShape().screenMask[5], ui::handPointerShape.screenMask[5]);
  std::int16_t minX, minY, maxX, maxY;
  platform::MouseRange(minX, minY, maxX, maxY);
  EXPECT_EQ((std::vector<int>{minX, minY, maxX, maxY}), (std::vector<int>{0, 0, 639, 479}));
  std::int16_t x, y, buttons;
  platform::MouseGetState(x, y, buttons);
  EXPECT_EQ(x, 319);
  EXPECT_EQ(y, 239);

  platform::ViewPortType port;
  platform::GetViewSettings(port);
  EXPECT_EQ((std::vector<int>{port.x1, port.y1, port.x2, port.y2}), (std::vector<int>{0, 0, 639, 479}));

  EXPECT_EQ(view::viewSettings.centreX, 270);
  EXPECT_EQ(view::viewSettings.centreY, 200);
  EXPECT_EQ(view::runPoll, &shell::PollRunControls);
  EXPECT_EQ(sim::universe.extents.x, 15);
  EXPECT_EQ(sim::RuleAt(1, 3).active != 0, true);
  EXPECT_EQ(sim::neighbourhoodCycleLength, 1);
  EXPECT_NE(sim::runFlags.waitEachGeneration, 0);
  EXPECT_EQ(sim::runFlags.fullScreen, 0);
}

// Whatever a drawing before left of them, the drawing order starts bottom-up and in ascending rows.
TEST(StartUpOrderTest, StartUpSetsBothDrawingOrderFlags) {
  view::topFacesShown = 0;
  view::highYFacesShown = 0;
  shell_test::StartProgram();
  EXPECT_NE(view::topFacesShown, 0);
  EXPECT_NE(view::highYFacesShown, 0);
}

// The view shows the empty grid of the 15 x 15 x 15 universe although "3D-Raster" is off.
TEST_F(StartUpTest, ViewAreaShowsTheGridAlone) {
  ASSERT_EQ(sim::displayOptions.gridShown, 0);
  int grid = 0, other = 0;
  for (int y = 31; y <= 479; ++y)
    for (int x = 101; x <= 639; ++x) {
      const std::uint8_t c = platform::GetPixelAbs(x, y);
      if (c == 13) ++grid;
      else if (c != 0) ++other;
    }
  EXPECT_GT(grid, 1000);
  EXPECT_EQ(other, 0);
  // The worked example's corner points of the grid: (0,0,0) at (233, 248) and (0,0,15) at (228, 47),
  // in view-port coordinates.
  EXPECT_EQ(platform::GetPixelAbs(101 + 233, 31 + 248), 13);
  EXPECT_EQ(platform::GetPixelAbs(101 + 228, 31 + 47), 13);
}

TEST(ProgramTest, QuitWithJaEndsWithExitCodeZeroAndClosesTheScreen) {
  harness::ResetProgramState();
  shell_test::ChooseQuit(true);
  platform::headless::SetPollBudget(100000);
  const int code = platform::RunGuarded([] { shell::RunProgram(); });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(platform::headless::BudgetExhausted());
  EXPECT_FALSE(platform::headless::ScreenOpen());
}

}  // namespace
