/*
 * Runs the drop-down menu against scripted mouse input and checks its picture, the choice it
 * reports and the screen it leaves. RunDropDownMenu blocks while it polls, so the mouse steps are
 * queued before the call, and the open menu is seen through frames recorded during it. The fixture
 * keeps a copy of the screen from before, which has to reappear when the menu closes. The expected
 * layout is computed here from the box's corners, separately from the menu's own code.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ui/menu.h"
#include "ui/widgets.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

const ui::MenuEntries kEntries{"Neu"_cp, "Bild laden..."_cp, "Bild speichern..."_cp, "Konfiguration laden..."_cp,
                               "Konfiguration speichern..."_cp, "Programm beenden"_cp};
constexpr std::int16_t kX1 = 10, kY1 = 32, kX2 = 240, kY2 = 162;

// Entry i (1-based) of the box above.
struct Rect {
  int x1, y1, x2, y2;
};
// Entries start 6 pixels inside the box's top left corner and follow every 20 rows, each 18 rows
// high with both edges counted. Entry 6 covers rows 38 + 100 = 138 to 155. Two rows stay free
// between neighbours: entry 5 ends at 135, so 136 and 137 belong to no entry.
Rect Entry(int i) { return {16, 38 + 20 * (i - 1), 233, 55 + 20 * (i - 1)}; }
// Column 120 lies inside the span 16 to 233 that the entries share, so the index makes no
// difference.
int MidX(int) { return 120; }
// Eight rows below the entry's top edge: for entry 4 that is 98 + 8 = 106, well inside 98 to 115.
int MidY(int i) { return Entry(i).y1 + 8; }

class MenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FillBackground();
    ui::SetupMouse();
    ui::ShowMouse(true);
    // Taken last, after the background is painted and the pointer is shown, so it holds exactly
    // what a closing menu must restore.
    before_ = Snapshot();
  }
  Frame before_;
};

TEST_F(MenuTest, OpenMenuShowsTheGroovedFrameAndTheEntries) {
  // A step is x, y, button mask and the number of polls it lasts. This press outside the box
  // closes the menu at its first poll, and the first recorded frame is the menu as drawn.
  QueueMouseSteps({{300, 300, 1, 1}});
  RecordFrames();
  std::uint8_t choice = 0;
  ui::RunDropDownMenu({kX1, kY1, kX2, kY2}, kEntries, choice);
  ASSERT_FALSE(RecordedFrames().empty());
  const Frame open = RecordedFrames().front();

  struct Pixel {
    int x, y;
    std::uint8_t colour;
  };
  const Pixel pixels[] = {
      // the raised outer bevel, its far corners dark
      {10, 32, 15}, {11, 33, 15}, {100, 32, 15}, {10, 100, 15}, {240, 32, 13}, {10, 162, 13}, {240, 162, 13},
      {239, 33, 13}, {11, 161, 13}, {100, 162, 13}, {100, 161, 13}, {240, 100, 13}, {239, 100, 13},
      // the face between the bevels
      {12, 34, 14}, {12, 100, 14}, {238, 100, 14}, {100, 160, 14},
      // the sunken inner bevel three pixels in: dark top and left, light bottom and right
      {13, 35, 13}, {14, 36, 13}, {100, 35, 13}, {100, 36, 13}, {13, 100, 13}, {14, 100, 13}, {237, 35, 13},
      {236, 36, 13}, {13, 159, 13}, {14, 158, 13}, {237, 100, 15}, {236, 100, 15}, {100, 159, 15}, {100, 158, 15},
      {237, 159, 15}, {236, 158, 15},
      // the face round the entries
      {15, 100, 14}, {234, 100, 14}, {235, 100, 14}, {100, 37, 14}, {100, 136, 14}, {100, 137, 14}, {100, 156, 14},
      {100, 157, 14},
      // entry 6 at (16, 138)-(233, 155)
      {16, 138, 15}, {232, 138, 15}, {233, 138, 13}, {16, 155, 13}, {233, 155, 13}, {16, 154, 15},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(At(open, p.x, p.y), p.colour) << p.x << "," << p.y;
  // Outside the box nothing changed.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (x < kX1 || x > kX2 || y < kY1 || y > kY2) {
        ASSERT_EQ(At(open, x, y), At(before_, x, y)) << x << "," << y;
      }

  // Each entry is exactly a raised button with its label: drawing it again over the picture
  // changes nothing.
  std::memcpy(platform::ScreenPixels(), open.data(), open.size());
  // By now the menu has closed and restored the old screen, which is why the recorded picture was
  // copied back before the buttons are drawn over it. Entries count from 1 here but the label
  // array from 0.
  for (int i = 1; i <= kEntries.count; ++i) {
    const Rect r = Entry(i);
    ui::DrawButton({static_cast<std::int16_t>(r.x1), static_cast<std::int16_t>(r.y1), static_cast<std::int16_t>(r.x2),
                    static_cast<std::int16_t>(r.y2)},
                   kEntries.text[i - 1]);
  }
  EXPECT_TRUE(SameFrame(open, Snapshot()));
}

TEST_F(MenuTest, CornersInEitherOrderGiveTheSameMenu) {
  std::vector<Frame> pictures;
  std::vector<std::uint8_t> choices;
  const Rect orders[] = {{10, 32, 240, 162}, {240, 162, 10, 32}, {240, 32, 10, 162}};
  for (const Rect& o : orders) {
    // A click on entry 5, at (120, 126), whichever corner order the box was given in.
    QueueMouseSteps({{MidX(5), MidY(5), 1, 1}, {MidX(5), MidY(5), 0, 1}});
    RecordFrames();
    std::uint8_t choice = 0;
    ui::RunDropDownMenu({static_cast<std::int16_t>(o.x1), static_cast<std::int16_t>(o.y1),
                         static_cast<std::int16_t>(o.x2), static_cast<std::int16_t>(o.y2)},
                        kEntries, choice);
      ASSERT_FALSE(RecordedFrames().empty());
    pictures.push_back(RecordedFrames().front());
    choices.push_back(choice);
    // The loop does not repaint the background, so the next menu opens over whatever this one
    // leaves behind.
    EXPECT_TRUE(SameFrame(before_, Snapshot()));
  }
  // The first picture is the reference, and the other corner orders must match it pixel for pixel.
  for (std::size_t i = 1; i < pictures.size(); ++i) {
    EXPECT_TRUE(SameFrame(pictures[0], pictures[i]));
    EXPECT_EQ(choices[i], 5);
  }
}

// A mouse script and the 1-based entry it selects. Since the test starts with choice 0, an
// expected 0 means that nothing was chosen.
struct MenuCase {
  const char* name;
  std::vector<MouseStep> script;
  std::uint8_t choice;
};

class MenuTracking : public MenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTracking, ChoosesByReleaseOverAnEntryAndPutsTheScreenBack) {
  const MenuCase& c = GetParam();
  QueueMouseSteps(c.script);
  // Values that occur in none of the scripts, so a write to the shared mouse record would be
  // noticed.
  ui::mouse = {-7, -8, 77};
  // Driver function 9 installs a pointer shape. An unchanged count shows that the menu keeps the
  // caller's shape.
  const std::uint32_t shapeCalls = platform::MouseFunctionCalls(9);
  std::uint8_t choice = 0;
  ui::RunDropDownMenu({kX1, kY1, kX2, kY2}, kEntries, choice);
  EXPECT_EQ(choice, c.choice);
  EXPECT_TRUE(SameFrame(before_, Snapshot()));
  EXPECT_TRUE(platform::MousePointerShown());
  EXPECT_EQ(platform::MouseFunctionCalls(9), shapeCalls);
  // The menu polls into its own sample.
  EXPECT_EQ(ui::mouse.x, -7);
  EXPECT_EQ(ui::mouse.y, -8);
  EXPECT_EQ(ui::mouse.buttons, 77);
}

// Only the left button alone, mask 1, can choose an entry; 2 and 3 do nothing inside the box. The
// release decides: pressed on 3 and let go on 5 gives 5. After a release in the gap at row 136 the
// menu is still open and the next click counts. Outside, a press of any button tried here closes
// the menu. Edges belong to their area: (240, 162) is inside the box and column 241 is outside,
// and (16, 138) and (233, 155) both hit entry 6.
const MenuCase kMenuCases[] = {
    {"ClickOnAnEntry", {{MidX(4), MidY(4), 1, 2}, {MidX(4), MidY(4), 0, 1}}, 4},
    {"PressOnThreeMoveToFiveRelease",
     {{MidX(3), MidY(3), 1, 3}, {MidX(4), MidY(4), 1, 3}, {MidX(5), MidY(5), 1, 3}, {MidX(5), MidY(5), 0, 1}},
     5},
    {"ReleaseOnTheEntrysEdge", {{16, 138, 1, 1}, {233, 155, 0, 1}}, 6},
    {"DragOutOfTheBoxChoosesNothing", {{MidX(2), MidY(2), 1, 2}, {300, MidY(2), 1, 2}, {300, MidY(2), 0, 1}}, 0},
    {"ClickOutside", {{300, 300, 1, 1}, {300, 300, 0, 1}}, 0},
    {"RightClickOutsideCloses", {{5, 5, 2, 1}, {5, 5, 0, 1}}, 0},
    {"MiddleButtonOutsideCloses", {{241, 100, 4, 1}}, 0},
    {"RightClickInsideDoesNothing",
     {{MidX(3), MidY(3), 2, 3}, {MidX(3), MidY(3), 0, 2}, {MidX(1), MidY(1), 1, 1}, {MidX(1), MidY(1), 0, 1}},
     1},
    {"BothButtonsOnAnEntryDoNothing",
     {{MidX(3), MidY(3), 3, 3}, {MidX(3), MidY(3), 0, 1}, {MidX(2), MidY(2), 1, 1}, {MidX(2), MidY(2), 0, 1}},
     2},
    {"ReleaseInTheGapBetweenEntries",
     {{MidX(5), MidY(5), 1, 2}, {MidX(5), 136, 1, 2}, {MidX(5), 136, 0, 1}, {MidX(2), MidY(2), 1, 1},
      {MidX(2), MidY(2), 0, 1}},
     2},
    {"PressOnTheFrameDoesNothing",
     {{12, 100, 1, 2}, {12, 100, 0, 1}, {MidX(6), MidY(6), 1, 1}, {MidX(6), MidY(6), 0, 1}},
     6},
    {"EdgeOfTheBoxCountsAsInside",
     {{10, 32, 2, 1}, {240, 162, 1, 1}, {240, 162, 0, 1}, {MidX(1), MidY(1), 1, 1}, {MidX(1), MidY(1), 0, 1}},
     1},
};

INSTANTIATE_TEST_SUITE_P(Menu, MenuTracking, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheClosingPressIsLeftForTheCaller) {
  QueueMouseSteps({{400, 20, 1, 5}, {400, 20, 0, 1}});
  // Starts at 3 rather than 0 to show that closing without a choice leaves the caller's variable
  // untouched.
  std::uint8_t choice = 3;
  const std::uint32_t polls = MousePolls();
  ui::RunDropDownMenu({kX1, kY1, kX2, kY2}, kEntries, choice);
  EXPECT_EQ(choice, 3);
  // The press lasts five polls and the menu uses one of them, without waiting for the release. The
  // caller's own poll therefore still sees the button down.
  EXPECT_EQ(MousePolls() - polls, 1u);
  ui::PollMouse(ui::mouse.x, ui::mouse.y, ui::mouse.buttons);
  EXPECT_EQ(ui::mouse.buttons, 1);
}

TEST_F(MenuTest, EntriesHoldAtMostEleven) {
  const ui::MenuEntries many{"1"_cp, "2"_cp, "3"_cp, "4"_cp, "5"_cp, "6"_cp,
                             "7"_cp, "8"_cp, "9"_cp, "10"_cp, "11"_cp, "12"_cp};
  // Twelve labels go in and the surplus one is dropped from the end, so the eleventh stays last at
  // index 10.
  EXPECT_EQ(many.count, 11);
  EXPECT_TRUE(many.text[10] == "11"_cp);
  // All eleven are live buttons: the last one can be chosen.
  const int y = 10 + 6 + 20 * 10 + 8;
  // The box top is 10, so entry 11 starts at 10 + 6 + 200 = 216 and y = 224 lies eight rows inside
  // it.
  QueueMouseSteps({{100, y, 1, 1}, {100, y, 0, 1}});
  std::uint8_t choice = 0;
  ui::RunDropDownMenu({10, 10, 200, 10 + 6 + 20 * 11 + 6}, many, choice);
  EXPECT_EQ(choice, 11);
  EXPECT_TRUE(SameFrame(before_, Snapshot()));
}

}  // namespace
