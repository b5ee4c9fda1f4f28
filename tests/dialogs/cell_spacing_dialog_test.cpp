// The cell spacing dialog driven as a user clicks: its box as it opens, the spacing changed at
// each press within 0..6, and the screen, the pointer and the view port given back at "Ok".
#include "dialogs/cell_spacing_dialog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness/frame.h"
#include "harness/stamps.h"
#include "harness/state_checks.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "settings_test_support.h"
#include "view/view_settings.h"

namespace {

using harness::Frame;
using settings_test::Press;

// Each test hands Run a list of presses, a callback that looks while the box is up, and the press
// that closes it. What the callback saw is compared with a frame that Expected stamps separately
// over before_, so a wrong number and a wrong drawing both show. The spacing itself lives in the
// global view::viewSettings: the parameterised suite sets it before Run, and the other tests count
// on the fixture starting it at 1.
constexpr Press kUp{270, 240}, kDown{270, 265}, kOk{320, 300};

class CellSpacingDialog : public settings_test::DialogTest {
 protected:
  // The box as it must stand over the screen beneath, with `spacing` in its value field.
  Frame Expected(int spacing) const {
    Frame f = before_;
    harness::StampPanel(f, 250, 200, 390, 320, 15, 14, 13);
    harness::StampPanel(f, 254, 204, 386, 219, 13, 14, 15);
    harness::StampPanel(f, 254, 223, 386, 316, 13, 14, 15);
    // The title is centred at 8 pixels a character: 11 characters take 88 of the box's 140, which
    // leaves 26 on each side, so x = 250 + 26 = 276.
    harness::ShadowStamp(f, 276, 208, "Zellabstand"_cp, 15, 0);
    harness::ShadowStamp(f, 330, 248, "Pixel"_cp, 0, 15);
    StampButton(f, {260, 230, 280, 250}, "\x1e"_cp, false);
    StampButton(f, {260, 255, 280, 275}, "\x1f"_cp, false);
    StampButton(f, {270, 290, 370, 310}, "Ok"_cp, false);
    platform::ShortText value;
    // One character is enough only because the spacing stays within 0..6; a value of 10 would give
    // the character after '9'.
    value.Append(static_cast<std::uint8_t>('0' + spacing));
    StampButton(f, {300, 241, 320, 263}, value, true);
    return f;
  }
};

TEST_F(CellSpacingDialog, OpensAsItsTableOfElementsSays) {
  Frame shown;
  const settings_test::Outcome o = Run(dialogs::RunCellSpacingDialog, {}, [&] { shown = harness::Snapshot(); }, kOk);
  ASSERT_TRUE(o.returned);
  EXPECT_TRUE(harness::SameFrame(Expected(1), shown));
}

struct PressCase {
  const char* name;
  int before;
  std::vector<Press> presses;
  int after;  // while the box still stands, and after "Ok"
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class CellSpacingPresses : public CellSpacingDialog, public testing::WithParamInterface<PressCase> {};

TEST_P(CellSpacingPresses, ChangeTheSpacingAtOnceWithinZeroToSix) {
  const PressCase& c = GetParam();
  view::viewSettings.cellSpacing = static_cast<std::int8_t>(c.before);
  // Copied after the starting spacing is set, so the settings expected later differ from this copy
  // in cellSpacing alone.
  const view::ViewSettings others = view::viewSettings;
  // Outside 0..6, so a callback that never ran cannot pass for a result.
  int whileOpen = -1;
  Frame shown;
  const settings_test::Outcome o = Run(dialogs::RunCellSpacingDialog, c.presses,
                                       [&] {
                                         // Read before "Ok" is pressed, which proves that the
                                         // press itself stores the value.
                                         whileOpen = view::viewSettings.cellSpacing;
                                         shown = harness::Snapshot();
                                       },
                                       kOk);
  ASSERT_TRUE(o.returned);
  EXPECT_EQ(whileOpen, c.after);
  EXPECT_TRUE(harness::SameFrame(Expected(c.after), shown));
  // Nothing else of the view changes, and the view is not redrawn: the screen is as before.
  view::ViewSettings expected = others;
  expected.cellSpacing = static_cast<std::int8_t>(c.after);
  EXPECT_TRUE(harness::SameViewSettings(expected, view::viewSettings));
  EXPECT_TRUE(harness::SameFrame(before_, harness::Snapshot()));
  ExpectCallerStateBack();
}

// The presses of a row add up: UpAndDown goes 2, 3, 2, 1. The limit rows press once more at 6 and
// at 0. In BesideTheButtons, x = 290 lies right of the upper button's edge at 280, and y = 252
// falls in the gap between the buttons, 250 to 255.
INSTANTIATE_TEST_SUITE_P(
    Presses, CellSpacingPresses,
    testing::Values(PressCase{"Up", 1, {kUp}, 2}, PressCase{"Down", 1, {kDown}, 0},
                    PressCase{"UpToSix", 3, {kUp, kUp, kUp}, 6}, PressCase{"UpAtSix", 6, {kUp}, 6},
                    PressCase{"DownAtZero", 0, {kDown}, 0}, PressCase{"DownFromSix", 6, {kDown, kDown}, 4},
                    PressCase{"UpAndDown", 2, {kUp, kDown, kDown}, 1},
                    PressCase{"RightButton", 1, {{270, 240, 2}}, 1},
                    PressCase{"BesideTheButtons", 1, {{290, 240}, {270, 252}}, 1}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// A Press names a single point, so this drag is queued by hand ahead of Run: over the upper
// button, held there, moved while held to x = 330, which is off the button but still in the box,
// and released there.
TEST_F(CellSpacingDialog, APressReleasedOutsideChangesNothing) {
  platform::headless::QueueMouse(270, 240, 0, 1);
  platform::headless::QueueMouse(270, 240, 1, 2);
  platform::headless::QueueMouse(330, 240, 1, 2);
  platform::headless::QueueMouse(330, 240, 0, 2);
  int whileOpen = -1;
  const settings_test::Outcome o =
      Run(dialogs::RunCellSpacingDialog, {}, [&] { whileOpen = view::viewSettings.cellSpacing; }, kOk);
  ASSERT_TRUE(o.returned);
  EXPECT_EQ(whileOpen, 1);
}

TEST_F(CellSpacingDialog, ConfinesThePointerToTheBoxWhileItStands) {
  ui::Rect range{};
  const settings_test::Outcome o = Run(dialogs::RunCellSpacingDialog, {}, [&] { range = harness::PointerRange(); }, kOk);
  ASSERT_TRUE(o.returned);
  EXPECT_TRUE(harness::SameRect({250, 200, 390, 320}, range));
}

// The last argument makes Run close the window after the look. The dialog must have been up, yet
// never return to its caller.
TEST_F(CellSpacingDialog, TheWindowsCloseButtonEndsTheProgramAtOnce) {
  const settings_test::Outcome o = Run(dialogs::RunCellSpacingDialog, {kUp}, [] {}, kOk, true);
  EXPECT_TRUE(o.looked);
  EXPECT_FALSE(o.returned);
  EXPECT_EQ(o.exitCode, 0);
}

}  // namespace
