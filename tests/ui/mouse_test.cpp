#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "ui/helpers.h"
#include "ui_test_support.h"

namespace {

using ui_test::ScreenTest;

class MouseTest : public ScreenTest {};

// What a pointer shape shows at a pixel, by the driver's AND/XOR rule.
enum class Look { Transparent, Black, White, Inverted };
// Bit 15 is the leftmost column, so column 7 is tested with 0x8000 >> 7 = 0x0100. A set screen bit
// keeps the background and a set pointer bit flips the result: 1 and 1 invert the background, 0
// and 1 give white. Column and row must both be 0 to 15.
Look LookAt(const platform::PointerShape& s, int col, int row) {
  const bool screen = s.screenMask[row] & (0x8000 >> col);
  const bool pointer = s.pointerMask[row] & (0x8000 >> col);
  if (screen) return pointer ? Look::Inverted : Look::Transparent;
  return pointer ? Look::White : Look::Black;
}

TEST_F(MouseTest, ShowMouseCallsTheDriverOnlyOnAChange) {
  struct Case {
    std::vector<bool> calls;
    std::uint32_t shows, hides;
    bool shownAtEnd;
  };
  const Case cases[] = {
      {{false}, 0, 0, false},                     // a hide before any show leaves the driver alone
      {{true, true, false}, 1, 1, false},         // two shows, one hide: hidden
      {{true, false, false, true}, 2, 1, true},   // the first hide hides, the next show shows
      {{false, true, true, true}, 1, 0, true},
  };
  for (const Case& c : cases) {
    // Clears the call counts and the remembered state, so each sequence starts as if no show or
    // hide had happened yet.
    harness::ResetProgramState();
    for (bool show : c.calls) ui::ShowMouse(show);
    // Function 1 is the driver's show call and function 2 its hide call. For true, false, false,
    // true the repeated false is swallowed, leaving two shows and one hide.
    EXPECT_EQ(platform::MouseFunctionCalls(1), c.shows);
    EXPECT_EQ(platform::MouseFunctionCalls(2), c.hides);
    EXPECT_EQ(platform::MousePointerShown(), c.shownAtEnd);
  }
}

TEST_F(MouseTest, EachShapeIsInstalledOnlyWhenTheOtherIsActive) {
  struct Case {
    std::vector<char> calls;  // 'h' hand, 'c' cross-hair
    std::uint32_t installs;
    bool anyInstalled;
    // Null when no shape is expected, in which case the comparison of the masks is skipped.
    const platform::PointerShape* current;
  };
  const Case cases[] = {
      {{'c'}, 0, false, nullptr},  // the driver's own pointer stays until the hand comes
      {{'h', 'h'}, 1, true, &ui::handPointerShape},
      {{'h', 'c', 'c'}, 2, true, &ui::crossPointerShape},
      {{'h', 'c', 'h', 'h'}, 3, true, &ui::handPointerShape},
  };
  for (const Case& c : cases) {
    harness::ResetProgramState();
    // Alternating calls each install a shape while repeats do not: h, c, h, h makes three
    // installs, not four.
    for (char k : c.calls) k == 'h' ? ui::UseHandPointer() : ui::UseCrossPointer();
    EXPECT_EQ(platform::MouseFunctionCalls(9), c.installs);
    EXPECT_EQ(platform::MouseShapeInstalled(), c.anyInstalled);
    if (c.current) {
      const platform::PointerShape& s = platform::MouseCurrentShape();
      EXPECT_EQ(s.hotX, c.current->hotX);
      EXPECT_EQ(s.hotY, c.current->hotY);
      // Shapes are compared by content, row by row, so the driver may hold a copy instead of the
      // program's own object.
      for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(s.screenMask[r], c.current->screenMask[r]) << "row " << r;
        EXPECT_EQ(s.pointerMask[r], c.current->pointerMask[r]) << "row " << r;
      }
    }
  }
}

TEST_F(MouseTest, CrossHairIsALineInColumnSevenAndRowSeven) {
  const platform::PointerShape& s = ui::crossPointerShape;
  EXPECT_EQ(s.hotX, 7);
  EXPECT_EQ(s.hotY, 7);
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      // The vertical line fills all 16 rows, but the horizontal one stops at column 14, which
      // gives it seven pixels on either side of the hot spot. Column 15 of row 7 must therefore be
      // transparent.
      const bool onLine = col == 7 || (row == 7 && col <= 14);
      EXPECT_EQ(LookAt(s, col, row), onLine ? Look::White : Look::Transparent) << col << "," << row;
    }
}

TEST_F(MouseTest, HandIsOutlinedLightFilledBlackWithItsHotSpotOnTheFingertip) {
  const platform::PointerShape& s = ui::handPointerShape;
  EXPECT_EQ(s.hotX, 5);
  EXPECT_EQ(s.hotY, 0);
  EXPECT_EQ(LookAt(s, 5, 0), Look::White);
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      const Look look = LookAt(s, col, row);
      // An inverted pixel would change with the background; without any, the hand looks the same
      // over every colour.
      EXPECT_NE(look, Look::Inverted) << col << "," << row;
      // Left of the finger is transparent down to the knuckles, right of it down to the back of the hand.
      const bool clear = (row < 8 && col < 3) || (row < 5 && col > 6);
      // Only these two areas are required to be clear. Pixels such as column 8 in row 6 may be of
      // either kind, so the knuckles can be redrawn without touching the test.
      if (clear) {
        EXPECT_EQ(look, Look::Transparent) << col << "," << row;
      }
      // The lower half is the solid palm: nothing of the screen shows through.
      if (row >= 8) {
        EXPECT_NE(look, Look::Transparent) << col << "," << row;
      }
    }
  // The finger: outline in columns 3 and 6, black inside.
  for (int row = 1; row < 5; ++row) {
    // The rows start at 1 because row 0 is the fingertip, where column 5 is white instead of
    // black.
    EXPECT_EQ(LookAt(s, 3, row), Look::White);
    EXPECT_EQ(LookAt(s, 4, row), Look::Black);
    EXPECT_EQ(LookAt(s, 5, row), Look::Black);
    EXPECT_EQ(LookAt(s, 6, row), Look::White);
  }
  // The palm's outline: its bottom row and both side columns.
  for (int col = 0; col < 16; ++col) EXPECT_EQ(LookAt(s, col, 15), Look::White) << col;
  for (int row = 8; row < 16; ++row) {
    EXPECT_EQ(LookAt(s, 0, row), Look::White) << row;
    EXPECT_EQ(LookAt(s, 15, row), Look::White) << row;
  }
}

TEST_F(MouseTest, RangeCornersInAnyOrderGiveTheSameRange) {
  struct Case {
    std::int16_t x1, y1, x2, y2;
    std::int16_t minX, minY, maxX, maxY;
  };
  // Each axis is sorted by itself: in the last case x comes reversed and y in order, and 300, 100,
  // 200, 150 gives 200 to 300 by 100 to 150.
  const Case cases[] = {
      {0, 0, 639, 479, 0, 0, 639, 479},
      {639, 479, 0, 0, 0, 0, 639, 479},
      {0, 479, 639, 0, 0, 0, 639, 479},
      {300, 100, 200, 150, 200, 100, 300, 150},
  };
  for (const Case& c : cases) {
    ui::SetMouseRange({c.x1, c.y1, c.x2, c.y2});
    std::int16_t a, b, d, e;
    platform::MouseRange(a, b, d, e);
    EXPECT_EQ(a, c.minX);
    EXPECT_EQ(b, c.minY);
    EXPECT_EQ(d, c.maxX);
    EXPECT_EQ(e, c.maxY);
  }
}

TEST_F(MouseTest, TheRangeConfinesThePolledPointer) {
  ui::SetMouseRange({300, 150, 200, 100});
  // Both coordinates lie outside the range and are pulled to the nearest edge: 600 down to 300,
  // and 20 up to 100.
  platform::headless::QueueMouse(600, 20, 0);
  std::int16_t x, y, b;
  ui::PollMouse(x, y, b);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 100);
}

TEST_F(MouseTest, SetupMouseCentresTheHiddenHandOverTheWholeScreen) {
  ui::SetupMouse();
  std::int16_t minX, minY, maxX, maxY;
  platform::MouseRange(minX, minY, maxX, maxY);
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxX, 639);
  EXPECT_EQ(maxY, 479);
  // Exactly one shape installation is allowed during the setup, and it must be the hand.
  EXPECT_EQ(platform::MouseFunctionCalls(9), 1u);
  EXPECT_EQ(platform::MouseCurrentShape().hotX, ui::handPointerShape.hotX);
  EXPECT_FALSE(platform::MousePointerShown());
  // Nothing is queued, so this poll reads the position the setup chose: the middle of 0 to 639 and
  // 0 to 479, rounded down to 319 and 239.
  ui::PollMouse(ui::mouse.x, ui::mouse.y, ui::mouse.buttons);
  EXPECT_EQ(ui::mouse.x, 319);
  EXPECT_EQ(ui::mouse.y, 239);
  EXPECT_EQ(ui::mouse.buttons, 0);
}

TEST_F(MouseTest, PollDeliversPositionAndTheWholeButtonMask) {
  ui::SetupMouse();
  struct Case {
    int x, y, buttons;
  };
  const Case cases[] = {{10, 20, 1}, {30, 40, 2}, {50, 60, 3}, {0, 479, 4}, {639, 0, 0}};
  // All samples are queued before the first poll, so the loop below also proves that they arrive
  // in order, one for each poll.
  for (const Case& c : cases) platform::headless::QueueMouse(c.x, c.y, c.buttons);
  for (const Case& c : cases) {
    std::int16_t x, y, b;
    ui::PollMouse(x, y, b);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    // The mask is passed on whole, not reduced to pressed or not: 3 means left and right together,
    // 4 the middle button.
    EXPECT_EQ(b, c.buttons);
  }
}

TEST_F(MouseTest, SetMousePositionMovesThePointer) {
  ui::SetupMouse();
  ui::SetMousePosition(320, 240);
  std::int16_t x, y, b;
  ui::PollMouse(x, y, b);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
}

TEST_F(MouseTest, MissingDriverEndsTheProgramWithItsMessage) {
  struct Case {
    bool present;
    std::vector<std::string> lines;
  };
  const Case cases[] = {{false, {"Maus oder Maustreiber nicht gefunden!"}}, {true, {}}};
  for (const Case& c : cases) {
    // The second case expects an empty console, so the message printed by the first must be gone
    // before it runs.
    harness::ResetProgramState();
    platform::headless::SetMousePresent(c.present);
    bool returned = false;
    // RunGuarded turns the end of the program into a return value, which lets the test go on. The
    // exit code is 0 with or without a driver, so the flag set after the check is what tells the
    // two apart.
    const int code = platform::RunGuarded([&] {
      ui::CheckMouseDriver();
      returned = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(returned, c.present);
    EXPECT_EQ(platform::ConsoleLines(), c.lines);
  }
}

TEST(MouseHelpers, SwapExchangesTheValues) {
  struct Case {
    std::int16_t a, b;
  };
  const Case cases[] = {{1, 2}, {2, 1}, {-1, 1}, {-32768, 32767}, {5, 5}};
  for (const Case& c : cases) {
    std::int16_t a = c.a, b = c.b;
    ui::SwapValues(a, b);
    EXPECT_EQ(a, c.b);
    EXPECT_EQ(b, c.a);
  }
}

}  // namespace
