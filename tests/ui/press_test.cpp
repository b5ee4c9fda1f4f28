// The one press behaviour: what each poll of a press does when the control acts at the press and
// when it acts at the release inside, the wait for the release, and the hidden pointer's guard.
#include "ui/press.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

constexpr ui::Rect kControl{200, 100, 260, 120};

class PressTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ui::SetupMouse();
    ui::ShowMouse(true);
  }
};

struct PressCase {
  const char* name;
  ui::PressActs acts;
  std::int16_t want;
  ui::MouseState start;           // the caller's poll
  std::vector<MouseStep> script;  // what the following polls deliver
  bool result;                    // what TrackPress says
  int pressedLooks, releasedLooks;
  std::uint32_t pollsUsed;  // mouse polls made by the tracking
};

class PressCases : public PressTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressCases, EachPollDoesWhatTheTableSays) {
  const PressCase& c = GetParam();
  QueueMouseSteps(c.script);
  const std::uint32_t polls = MousePolls();
  int pressed = 0, released = 0;
  bool hiddenInLooks = true;
  const bool acted = ui::TrackPress(
      kControl, c.want, c.start, c.acts,
      [&] {
        ++pressed;
        hiddenInLooks = hiddenInLooks && !platform::MousePointerShown();
      },
      [&] {
        ++released;
        hiddenInLooks = hiddenInLooks && !platform::MousePointerShown();
      });
  EXPECT_EQ(acted, c.result);
  EXPECT_EQ(pressed, c.pressedLooks);
  EXPECT_EQ(released, c.releasedLooks);
  EXPECT_EQ(MousePolls() - polls, c.pollsUsed);
  EXPECT_TRUE(hiddenInLooks);
  EXPECT_TRUE(platform::MousePointerShown());
}

using ui::PressActs;

const PressCase kPressCases[] = {
    // Acting at the press: the wait goes on until every button is up, wherever the pointer is.
    {"AtPressReleasedInside", PressActs::AtPress, 1, {230, 110, 1}, {{230, 110, 1, 2}, {230, 110, 0, 1}}, true, 1, 0, 3},
    {"AtPressDraggedOutAndReleasedOutside", PressActs::AtPress, 1, {230, 110, 1},
     {{230, 110, 1, 1}, {400, 300, 1, 2}, {400, 300, 0, 1}}, true, 1, 0, 4},
    {"AtPressAlreadyReleased", PressActs::AtPress, 1, {230, 110, 1}, {{230, 110, 0, 1}}, true, 1, 0, 1},
    // Acting at the release inside: leaving the control ends the press at once.
    {"AtReleaseReleasedInside", PressActs::AtReleaseInside, 1, {230, 110, 1}, {{230, 110, 1, 2}, {259, 119, 0, 1}},
     true, 1, 1, 3},
    {"AtReleaseDraggedOut", PressActs::AtReleaseInside, 1, {230, 110, 1},
     {{230, 110, 1, 1}, {261, 110, 1, 1}, {261, 110, 0, 1}}, false, 1, 1, 2},
    {"AtReleaseReleasedOutsideAtOnce", PressActs::AtReleaseInside, 1, {230, 110, 1}, {{199, 110, 0, 1}}, false, 1, 1,
     1},
    // The start: exactly the wanted buttons, inside; edges belong to the control.
    {"OnTheCorner", PressActs::AtReleaseInside, 1, {260, 120, 1}, {{260, 120, 0, 1}}, true, 1, 1, 1},
    {"OtherButtons", PressActs::AtPress, 1, {230, 110, 3}, {{230, 110, 0, 1}}, false, 0, 0, 0},
    {"NoButton", PressActs::AtReleaseInside, 1, {230, 110, 0}, {{230, 110, 0, 1}}, false, 0, 0, 0},
    {"Outside", PressActs::AtPress, 1, {230, 121, 1}, {{230, 110, 0, 1}}, false, 0, 0, 0},
    {"TheRightButtonWhereItIsWanted", PressActs::AtPress, 2, {230, 110, 2}, {{230, 110, 0, 1}}, true, 1, 0, 1},
    {"TheLeftButtonWhereTheRightIsWanted", PressActs::AtReleaseInside, 2, {230, 110, 1}, {{230, 110, 0, 1}}, false, 0,
     0, 0},
};

INSTANTIATE_TEST_SUITE_P(Press, PressCases, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PressTest, WaitForReleaseReturnsWhereTheButtonsCameUp) {
  QueueMouseSteps({{10, 10, 1, 2}, {20, 30, 3, 1}, {40, 50, 0, 1}, {60, 70, 1, 1}});
  const std::uint32_t polls = MousePolls();
  const ui::MouseState released = ui::WaitForRelease();
  EXPECT_EQ(MousePolls() - polls, 4u);
  EXPECT_EQ(released.x, 40);
  EXPECT_EQ(released.y, 50);
  EXPECT_EQ(released.buttons, 0);
}

// The guard is the pair around a drawing, not a memory of what was shown before it.
TEST_F(PressTest, HiddenPointerHidesForItsLifetimeAndShowsAfterwards) {
  for (const bool shownBefore : {true, false}) {
    SCOPED_TRACE(shownBefore ? "shown before" : "hidden before");
    ui::ShowMouse(shownBefore);
    {
      const ui::HiddenPointer hidden;
      EXPECT_FALSE(platform::MousePointerShown());
      {
        const ui::HiddenPointer nested;
        EXPECT_FALSE(platform::MousePointerShown());
      }
      // As with nested ShowMouse pairs, the first show shows.
      EXPECT_TRUE(platform::MousePointerShown());
    }
    EXPECT_TRUE(platform::MousePointerShown());
  }
}

// A halt ends the program where it stands: the show of the pair is never reached.
TEST_F(PressTest, AHaltThroughTheGuardLeavesThePointerHidden) {
  const int code = platform::RunGuarded([] {
    const ui::HiddenPointer hidden;
    platform::Halt(3);
  });
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(platform::MousePointerShown());
}

}  // namespace
