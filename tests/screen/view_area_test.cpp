// The main screen's view area: the redraw after a change of the view. Compiled once and run on
// both real types.
#include "screen/view_area.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "harness/program_state.h"
#include "platform/graph.h"
#include "platform/mouse_driver.h"
#include "sim/model.h"
#include "ui/mouse.h"
#include "ui/view_port.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace {

constexpr int kViewLeft = 101;
constexpr int kViewTop = 31;

int polls = 0;

void CountPoll() { ++polls; }

std::uint8_t ViewPixelOfGridPoint(std::int16_t i, std::int16_t j, std::int16_t k) {
  std::int16_t x = 0, y = 0;
  view::ProjectPoint(i, j, k, 0, 0, 0, x, y);
  return platform::GetPixelAbs(kViewLeft + x, kViewTop + y);
}

class ViewArea : public harness::ScreenTest {
 protected:
  void SetUp() override {
    harness::ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    sim::SetStartupDefaults();
    sim::ResetNeighbourhoods();
    sim::ClearUniverse();
    view::runPoll = &CountPoll;
    polls = 0;
    view::SelectViewArea();
    platform::ClearViewPort();
    view::ComputeViewTransform();
  }
};

TEST_F(ViewArea, RedrawViewClearsTheAreaAndDrawsTheGridAloneWhateverTheOptions) {
  const auto& e = sim::universe.extents;
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z) {
        const auto state = static_cast<sim::CellState>(1 + (x + y + z) % 3);
        sim::universe.current[sim::SlotIndex(x, y, z)] = state;
        sim::universe.next[sim::SlotIndex(x, y, z)] = state;
      }
  sim::displayOptions.gridShown = 0;
  ui::SelectWholeScreen();
  platform::SetFillStyle(platform::SolidFill, 5);
  platform::Bar(0, 0, 639, 479);
  view::viewSettings.zoom = 200;
  ui::ShowMouse(false);
  ASSERT_EQ(view::CellStep, 18);

  screen::RedrawView();
  EXPECT_EQ(view::CellStep, 26);  // 200 / 7.5: the transform is recomputed
  EXPECT_EQ(ViewPixelOfGridPoint(0, 0, 0), 13);
  EXPECT_EQ(platform::GetPixelAbs(50, 50), 5);    // left of the view area
  EXPECT_EQ(platform::GetPixelAbs(300, 20), 5);   // above it
  EXPECT_EQ(platform::GetPixelAbs(630, 470), 0);  // inside, away from the grid
  for (int y = kViewTop; y < platform::kScreenHeight; ++y)
    for (int x = kViewLeft; x < platform::kScreenWidth; ++x) {
      std::uint8_t p = platform::GetPixelAbs(x, y);
      ASSERT_TRUE(p == 0 || p == 13) << x << "," << y;
    }
  platform::ViewPortType vp{};
  platform::GetViewSettings(vp);
  EXPECT_EQ((std::vector<int>{vp.x1, vp.y1, vp.x2, vp.y2}), (std::vector<int>{0, 0, 639, 479}));
  EXPECT_TRUE(platform::MousePointerShown());
  EXPECT_EQ(polls, 0);
}

}  // namespace
