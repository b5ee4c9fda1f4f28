// The information box driven as a user clicks: its box at the main loop's rectangle and at
// another one, closed only by a click on "Ok", and the screen, the pointer and the view port
// given back.
#include "dialogs/info_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/frame.h"
#include "harness/stamps.h"
#include "harness/state_checks.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "settings_test_support.h"
#include "sim/model.h"

namespace {

using harness::Frame;
using settings_test::Press;
using ui::Rect;

// Opens the information box at two rectangles and compares it with a frame worked out from the
// rectangle alone, so the layout is tested as a rule and not as fixed points. Expected places
// everything relative to the box's edges and its middle, and takes the text from kLines, where
// `dy` counts from the top edge. The callback given to Run looks after the listed presses and
// before the closing one.
struct Line {
  int dy;
  platform::ShortText text;
  std::uint8_t colour;
};

const Line kLines[] = {
    {8, "Info über Vexa 3D..."_cp, 6},
    {40, "VEXA 3D"_cp, 15},
    {60, "Version 1.1A"_cp, 15},
    {80, "Ein 3D-Zellularautomat"_cp, 15},
    {100, "Freie Software"_cp, 15},
};

class InfoBox : public settings_test::DialogTest {
 protected:
  Frame Expected(Rect b) const {
    Frame f = before_;
    harness::StampPanel(f, b.x1, b.y1, b.x2, b.y2, 15, 14, 13);
    harness::StampPanel(f, b.x1 + 4, b.y1 + 4, b.x2 - 4, b.y1 + 20, 13, 14, 15);
    harness::StampPanel(f, b.x1 + 4, b.y1 + 24, b.x2 - 4, b.y2 - 4, 13, 14, 15);
    const int m = (b.x1 + b.x2) / 2, w = b.x2 - b.x1;
    // For the main loop's rectangle m is 320, so the button spans 300..340 by 288..308 and the
    // click at (320, 298) hits its centre.
    StampButton(f, {static_cast<std::int16_t>(m - 20), static_cast<std::int16_t>(b.y2 - 32),
                    static_cast<std::int16_t>(m + 20), static_cast<std::int16_t>(b.y2 - 12)},
                "Ok"_cp, false);
    // Each line is centred at 8 pixels a character: the title's 20 characters take 160 of 240, so
    // it starts 40 from the left, at x = 240. An odd remainder rounds down.
    for (const Line& l : kLines)
      harness::ShadowStamp(f, b.x1 + (w - 8 * static_cast<int>(l.text.size())) / 2, b.y1 + l.dy, l.text, l.colour, 0);
    return f;
  }
  static void ShowMainLoopBox() { dialogs::ShowInfoBox({200, 160, 440, 320}); }
};

TEST_F(InfoBox, StandsAtTheMainLoopsRectangle) {
  Frame shown;
  const settings_test::Outcome o = Run(ShowMainLoopBox, {}, [&] { shown = harness::Snapshot(); }, {320, 298});
  ASSERT_TRUE(o.returned);
  EXPECT_TRUE(harness::SameFrame(Expected({200, 160, 440, 320}), shown));
  // The points the main loop's rectangle gives.
  EXPECT_TRUE(harness::TextAt(shown, 240, 168, "Info über Vexa 3D..."_cp, 6));
  // Light at the top left and dark at the bottom right: the button stands raised, not pressed.
  EXPECT_EQ(harness::At(shown, 300, 288), 15);
  EXPECT_EQ(harness::At(shown, 340, 308), 13);
  EXPECT_TRUE(harness::SameFrame(before_, harness::Snapshot()));
  ExpectCallerStateBack();
}

// The width of 311 is odd, so this also fixes the rounding: the middle of 60 and 371 is 215.
TEST_F(InfoBox, FollowsTheRectangleItIsGiven) {
  Frame shown;
  ui::Rect range{};
  const settings_test::Outcome o = Run([] { dialogs::ShowInfoBox({60, 40, 371, 250}); }, {},
                                       [&] {
                                         shown = harness::Snapshot();
                                         range = harness::PointerRange();
                                       },
                                       {215, 228});
  ASSERT_TRUE(o.returned);
  EXPECT_TRUE(harness::SameFrame(Expected({60, 40, 371, 250}), shown));
  EXPECT_TRUE(harness::SameRect({60, 40, 371, 250}, range));
  EXPECT_TRUE(harness::SameFrame(before_, harness::Snapshot()));
  ExpectCallerStateBack();
}

TEST_F(InfoBox, OnlyALeftClickOnOkClosesIt) {
  const sim::Universe universe = sim::universe;
  // The right button on "Ok", a left click 4 pixels beside it, one above it, and both buttons
  // together. The box must outlast them all.
  const std::vector<Press> misses = {{320, 298, 2}, {296, 298}, {320, 240}, {320, 298, 3}};
  bool standing = false;
  const settings_test::Outcome o = Run(ShowMainLoopBox, misses,
                                       [&] { standing = harness::TextAt(240, 168, "Info über Vexa 3D..."_cp, 6); },
                                       {320, 298});
  ASSERT_TRUE(o.returned);
  EXPECT_TRUE(standing);
  EXPECT_TRUE(harness::SameFrame(before_, harness::Snapshot()));
  // The box only informs, so the cells must be as they were.
  EXPECT_EQ(sim::universe.current, universe.current);
}

TEST_F(InfoBox, TheWindowsCloseButtonEndsTheProgramAtOnce) {
  const settings_test::Outcome o = Run(ShowMainLoopBox, {}, [] {}, {320, 298}, true);
  EXPECT_TRUE(o.looked);
  EXPECT_FALSE(o.returned);
  EXPECT_EQ(o.exitCode, 0);
}

}  // namespace
