// The plane editor opened from the main screen and driven as a user clicks: its screen as it opens
// and after each change of orientation, painting with both buttons, the Datum field, and what it
// leaves behind when it closes (the borrowed view settings and frame option, `next`, the screen).
#include "dialogs/plane_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness/frame.h"
#include "harness/input.h"
#include "harness/poll_steps.h"
#include "harness/program_state.h"
#include "harness/state_checks.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "screen/main_screen.h"
#include "screen/start_up.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "sim/step.h"
#include "ui/mouse.h"
#include "ui/view_port.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace {

using harness::At;
using harness::Click;
using harness::Frame;
using harness::TextAt;

// Centres of the editor's controls.
constexpr int kDoneX = 38, kDoneY = 461;
constexpr int kStartX = 386, kStartY = 461;
constexpr int kPlanePlusX = 598, kPlanePlusY = 410;
constexpr int kRadioX = 618;
constexpr int kRadioY[3] = {344, 364, 384};
constexpr int kSwatchX[4] = {457, 505, 553, 601};
constexpr int kSwatchY = 443;
// Where the pointer rests between steps: inside the preview, where nothing reacts.
constexpr int kRestX = 530, kRestY = 200;

bool EditorWaiting() {
  return platform::MousePointerShown() && platform::headless::QueuedMousePolls() == 0 &&
         TextAt(178, 11, "EDITOR"_cp, 15);
}

// After a step's input: a few idle passes, so that a refresh the input calls for has run as well
// when the next step looks.
void ThenRest() { harness::Move(kRestX, kRestY, 3); }

std::string Bytes(const platform::ShortText& text) { return std::string(text.Bytes()); }

bool SameShape(const platform::PointerShape& a, const platform::PointerShape& b) {
  for (int r = 0; r < 16; ++r)
    if (a.screenMask[r] != b.screenMask[r] || a.pointerMask[r] != b.pointerMask[r]) return false;
  return a.hotX == b.hotX && a.hotY == b.hotY;
}

class PlaneEditorTest : public testing::Test {
 protected:
  // The main screen as start-up leaves it, from which the main loop opens the editor.
  void SetUp() override {
    harness::ResetProgramState();
    ASSERT_EQ(platform::RunGuarded([] { screen::StartUp(); }), 0);
  }
  void TearDown() override { harness::ResetProgramState(); }

  // Opens the editor and takes the steps; the last one is expected to leave it with "Fertig".
  void RunEditor(std::initializer_list<harness::Step> steps) {
    harness::SetSteps(steps);
    platform::headless::SetPollBudget(platform::headless::PollCount() + 2'000'000);
    const int code = platform::RunGuarded([] { dialogs::RunPlaneEditor(); });
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(harness::AllStepsDone());
  }

  static harness::Step Done() {
    return {EditorWaiting, [] { Click(kDoneX, kDoneY); }};
  }
};

struct PixelCase {
  const char* what;
  int x, y;
  std::uint8_t colour;
};

struct TextCase {
  int x, y;
  platform::ShortText text;
  std::uint8_t colour;
};

void ExpectPixels(const Frame& f, std::initializer_list<PixelCase> cases) {
  for (const PixelCase& c : cases)
    EXPECT_EQ(At(f, c.x, c.y), c.colour) << c.what << " at (" << c.x << ", " << c.y << ")";
}

void ExpectTexts(const Frame& f, std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases)
    EXPECT_TRUE(TextAt(f, c.x, c.y, c.text, c.colour))
        << "\"" << Bytes(c.text) << "\" at (" << c.x << ", " << c.y << ") in " << int(c.colour)
        << ", found \"" << harness::ReadText(f, c.x, c.y, static_cast<int>(c.text.size()), c.colour) << "\"";
}

bool AllOf(const Frame& f, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (At(f, x, y) != colour) return false;
  return true;
}

// The grid's closing lines for a plane of `columns` x `rows` cells of `size` pixels: the lines are
// there, and the grid square beyond them is empty.
void ExpectGridShape(const Frame& f, int columns, int rows, int size) {
  const int right = 8 + columns * size, bottom = 33 + rows * size;
  for (int i = 0; i <= columns; ++i) EXPECT_EQ(At(f, 8 + i * size, 33), 13) << "vertical line " << i;
  for (int i = 0; i <= rows; ++i) EXPECT_EQ(At(f, 8, 33 + i * size), 13) << "horizontal line " << i;
  EXPECT_EQ(At(f, right, bottom), 13);
  if (right < 408) {
    EXPECT_TRUE(AllOf(f, right + 1, 33, 408, 433, 14)) << "beyond x = " << right;
  }
  if (bottom < 433) {
    EXPECT_TRUE(AllOf(f, 8, bottom + 1, 408, 433, 14)) << "beyond y = " << bottom;
  }
}

TEST_F(PlaneEditorTest, OpensWithXYChosenPlaneOneAndTheButtonsOnBlueAndDead) {
  Frame opened;
  RunEditor({{EditorWaiting, [&] { opened = harness::Snapshot(); Click(kDoneX, kDoneY); }}});

  ExpectPixels(opened, {
      // Panels: raised background, every other panel sunken (dark edge top left).
      {"background, light corner", 0, 0, 15},        {"background, dark corner", 639, 479, 13},
      {"top bar, dark edge", 4, 4, 13},              {"top bar, light edge", 420, 25, 15},
      {"grid panel, dark edge", 4, 29, 13},          {"grid panel, light edge", 420, 444, 15},
      {"preview panel, dark edge", 424, 4, 13},      {"preview panel, light edge", 635, 250, 15},
      {"controls panel, dark edge", 424, 254, 13},   {"controls panel, light edge", 635, 475, 15},
      {"button panel, dark edge", 4, 448, 13},       {"button panel, light edge", 420, 475, 15},
      // Buttons raised: light top left, dark bottom right.
      {"Fertig, light", 8, 452, 15},                 {"Fertig, dark", 68, 471, 13},
      {"Start, light", 357, 452, 15},                {"Start, dark", 416, 471, 13},
      {"Aktualisieren, light", 454, 220, 15},        {"Aktualisieren, dark", 605, 240, 13},
      {"+ X, light", 590, 270, 15},                  {"- Z, dark", 626, 326, 13},
      {"- plane, dark", 626, 418, 13},
      // The orientation buttons pressed, the circle in the first.
      {"radio 1, dark edge", 610, 336, 13},          {"radio 1, circle", 618, 344, 0},
      {"radio 1, circle's edge", 622, 344, 0},       {"radio 1, outside the circle", 623, 344, 14},
      {"radio 2, empty", 618, 364, 14},              {"radio 3, empty", 618, 384, 14},
      // The swatches: dead 15/14/13, blue 3/2/1, red 6/5/4, green 9/8/7.
      {"dead swatch, light", 434, 428, 15},          {"dead swatch, face", 450, 452, 14},
      {"blue swatch, light", 482, 428, 3},           {"blue swatch, face", 500, 452, 2},
      {"blue swatch, dark", 528, 458, 1},            {"red swatch, face", 550, 452, 5},
      {"green swatch, face", 600, 452, 8},           {"green swatch, dark", 624, 458, 7},
      // The grid of 15 x 15 cells of 26 pixels, empty; the universe is empty.
      {"first grid line", 8, 100, 13},               {"last grid line", 398, 100, 13},
      {"beyond the last line", 399, 100, 14},        {"a cell", 21, 46, 14},
  });
  ExpectGridShape(opened, 15, 15, 26);
  ExpectTexts(opened, {
      {178, 11, "EDITOR"_cp, 15},
      {12, 11, "Datum:"_cp, 0},
      {68, 11, "0"_cp, 15},
      {342, 11, "X:"_cp, 0},
      {382, 11, "Y:"_cp, 0},
      {434, 274, "Zellenanzahl X:"_cp, 0},
      {434, 294, "Zellenanzahl Y:"_cp, 0},
      {434, 314, "Zellenanzahl Z:"_cp, 0},
      {560, 274, "15"_cp, 15},
      {560, 294, "15"_cp, 15},
      {560, 314, "15"_cp, 15},
      {434, 340, "X,Y Koordinatensystem"_cp, 0},
      {434, 360, "X,Z Koordinatensystem"_cp, 0},
      {434, 380, "Y,Z Koordinatensystem"_cp, 0},
      // The plane number stands on the label's blanks.
      {434, 406, "Ebene:"_cp, 0},
      {514, 406, "von"_cp, 0},
      {490, 406, " 1"_cp, 15},
      {545, 406, "15"_cp, 15},
      // "L" on the blue swatch, "R" on the dead one.
      {488, 440, "L"_cp, 15},
      {466, 440, "R"_cp, 15},
      {14, 457, "Fertig"_cp, 15},
      {81, 457, "Speichern"_cp, 15},
      {177, 457, "Laden"_cp, 15},
      {240, 457, "Neu"_cp, 15},
      {282, 457, "Loeschen"_cp, 15},
      {366, 457, "Start"_cp, 15},
      {477, 226, "Aktualisieren"_cp, 15},
      {594, 274, "+"_cp, 15},
      {614, 314, "-"_cp, 15},
  });
  // No pointer cell is shown before the pointer has been in the grid.
  EXPECT_TRUE(AllOf(opened, 360, 11, 376, 19, 14));
  EXPECT_TRUE(AllOf(opened, 400, 11, 416, 19, 14));
  // The preview: its grid and the white marker of plane 1 stand in the drawing area.
  int gridPixels = 0, markerPixels = 0;
  for (int y = 8; y <= 219; ++y)
    for (int x = 428; x <= 631; ++x) {
      gridPixels += At(opened, x, y) == 13;
      markerPixels += At(opened, x, y) == 15;
    }
  EXPECT_GT(gridPixels, 1000);
  EXPECT_GT(markerPixels, 4);
}

TEST_F(PlaneEditorTest, EachOrientationShowsItsPlaneShapeCountAndCircle) {
  sim::universe.extents = {28, 10, 5};
  Frame shown[5];
  RunEditor({
      {EditorWaiting, [&] { shown[0] = harness::Snapshot(); Click(kRadioX, kRadioY[1]); ThenRest(); }},
      {EditorWaiting, [&] { shown[1] = harness::Snapshot(); Click(kRadioX, kRadioY[2]); ThenRest(); }},
      // Plane 12 of the 28 along x, then back to x,y, where z has only 5 planes.
      {EditorWaiting, [&] {
         shown[2] = harness::Snapshot();
         for (int i = 0; i < 11; ++i) Click(kPlanePlusX, kPlanePlusY);
         ThenRest();
       }},
      {EditorWaiting, [&] { shown[3] = harness::Snapshot(); Click(kRadioX, kRadioY[0]); ThenRest(); }},
      {EditorWaiting, [&] { shown[4] = harness::Snapshot(); Click(kDoneX, kDoneY); }},
  });

  struct Case {
    int frame, orientation, columns, rows;
    platform::ShortText plane, count;
  };
  const Case cases[] = {
      {0, 1, 10, 28, " 1"_cp, " 5"_cp}, {1, 2, 28, 5, " 1"_cp, "10"_cp}, {2, 3, 10, 5, " 1"_cp, "28"_cp},
      {3, 3, 10, 5, "12"_cp, "28"_cp},  {4, 1, 10, 28, " 5"_cp, " 5"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << ", orientation " << c.orientation);
    const Frame& f = shown[c.frame];
    for (int o = 1; o <= 3; ++o)
      EXPECT_EQ(At(f, kRadioX, kRadioY[o - 1]), o == c.orientation ? 0 : 14) << "radio " << o;
    ExpectGridShape(f, c.columns, c.rows, 14);
    ExpectTexts(f, {{490, 406, c.plane, 15}, {545, 406, c.count, 15}});
  }
}

TEST_F(PlaneEditorTest, TheChosenOrientationsButtonAndAPressLeavingARadioButtonChangeNothing) {
  Frame before, after;
  RunEditor({
      {EditorWaiting, [&] {
         before = harness::Snapshot();
         Click(kRadioX, kRadioY[0]);
         // Pressed on orientation 2, released beside it.
         harness::QueueMouseSteps({{kRadioX, kRadioY[1], 0, 1},
                                   {kRadioX, kRadioY[1], 1, 2},
                                   {kRadioX - 20, kRadioY[1], 1, 1},
                                   {kRadioX - 20, kRadioY[1], 0, 2}});
         ThenRest();
       }},
      {EditorWaiting, [&] { after = harness::Snapshot(); Click(kDoneX, kDoneY); }},
  });
  EXPECT_TRUE(harness::SameFrame(before, after));
}

TEST_F(PlaneEditorTest, BothButtonsPaintTheirStatesAndTogetherNothing) {
  Frame painted;
  bool crossInside = false, handOutside = false;
  RunEditor({
      {EditorWaiting, [] {
         // The right button paints red, the left one keeps blue.
         harness::Press(kSwatchX[2], kSwatchY, 2);
         harness::Press(21, 46, 1);         // column 0, row 0: (1,1,1) blue
         harness::Press(47, 46, 2);         // column 1, row 0: (1,2,1) red
         harness::Press(73, 98, 3);         // column 2, row 2: both buttons, nothing
         harness::Move(99, 124, 3);         // column 3, row 3
       }},
      {[] { return platform::headless::QueuedMousePolls() == 0; },
       [&] {
         painted = harness::Snapshot();
         crossInside = SameShape(platform::MouseCurrentShape(), ui::crossPointerShape);
         ThenRest();
       }},
      {EditorWaiting, [&] {
         handOutside = SameShape(platform::MouseCurrentShape(), ui::handPointerShape);
         Click(kDoneX, kDoneY);
       }},
  });
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(1, 1, 1)], sim::Blue);
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(1, 2, 1)], sim::Red);
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(3, 3, 1)], sim::Dead);
  EXPECT_TRUE(sim::universe.next == sim::universe.current);
  ExpectPixels(painted, {{"blue box, face", 21, 46, 2},  {"blue box, light edge", 9, 34, 3},
                         {"blue box, dark edge", 33, 58, 1}, {"red box, face", 47, 46, 5},
                         {"both buttons, nothing", 73, 98, 14}, {"the grid line between", 34, 46, 13}});
  // The pointer's column and row while it is in the grid; cleared once it has left.
  ExpectTexts(painted, {{360, 11, " 4"_cp, 15}, {400, 11, " 4"_cp, 15}});
  EXPECT_TRUE(crossInside) << "the cross-hair inside the grid";
  EXPECT_TRUE(handOutside) << "the hand outside";
}

TEST_F(PlaneEditorTest, ADragPaintsEveryCellItCrossesAndTheFirstGenerationKeepsThem) {
  // No rule fires: a generation keeps every cell as `current` holds it, if `next` holds it too.
  sim::ResetRuleTable();
  sim::universe.extents = {28, 28, 28};
  std::vector<harness::MouseStep> drag{{10, 40, 0, 1}};
  for (int x = 10; x <= 399; x += 3) drag.push_back({x, 40, 1, 1});
  drag.push_back({399, 40, 0, 2});
  RunEditor({
      {EditorWaiting, [&] {
         harness::QueueMouseSteps(drag);
         ThenRest();
       }},
      Done(),
  });
  for (int y = 1; y <= 28; ++y) EXPECT_EQ(sim::universe.current[sim::SlotIndex(1, y, 1)], sim::Blue) << "y " << y;
  const auto painted = sim::universe.current;
  sim::AdvanceGeneration();
  EXPECT_TRUE(sim::universe.current == painted);
}

TEST_F(PlaneEditorTest, ClosingPutsBackTheViewSettingsTheFramesAndShowsTheMainViewWithoutCells) {
  const view::ViewSettings before{900, 15, -25, 210, 3, 270, 200};
  for (std::uint8_t frames : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "cell frames " << int(frames));
    view::viewSettings = before;
    sim::displayOptions.cellFrames = frames;
    for (int x = 4; x <= 9; ++x) sim::universe.current[sim::SlotIndex(x, 5, 5)] = sim::Green;
    sim::universe.next = sim::universe.current;

    // What the main screen is to show: the shell as it was, the view an empty grid, the status
    // panel counting the cells.
    const Frame mainScreen = harness::Snapshot();
    screen::RedrawView();
    ui::ShowMouse(false);
    screen::DrawStatusPanel();
    const Frame expected = harness::Snapshot();
    std::copy(mainScreen.begin(), mainScreen.end(), platform::ScreenPixels());
    platform::MarkScreenChanged();

    view::ViewSettings inside{};
    std::uint8_t framesInside = 9;
    RunEditor({{EditorWaiting, [&] {
                  inside = view::viewSettings;
                  framesInside = sim::displayOptions.cellFrames;
                  Click(kDoneX, kDoneY);
                }}});
    const view::ViewSettings& v = view::viewSettings;
    EXPECT_EQ(inside.distance, 400);
    EXPECT_EQ(inside.zoom, 65);
    EXPECT_EQ(inside.centreX, 535);
    EXPECT_EQ(inside.centreY, 98);
    EXPECT_EQ(framesInside, 0);
    EXPECT_TRUE(harness::SameViewSettings(before, v));
    EXPECT_EQ(sim::displayOptions.cellFrames, frames);
    EXPECT_TRUE(harness::SameFrame(expected, harness::Snapshot()));
    EXPECT_TRUE(platform::MousePointerShown());
  }
}

TEST_F(PlaneEditorTest, DatumClearsAllSixCharacterCells) {
  sim::generationCounter = -10000;
  Frame opened, afterRun;
  RunEditor({
      {EditorWaiting, [&] {
         opened = harness::Snapshot();
         // "Start", then a left click during the first generation ends the run after it.
         Click(kStartX, kStartY);
         harness::Press(kRestX, kRestY, 1);
         ThenRest();
       }},
      {EditorWaiting, [&] { afterRun = harness::Snapshot(); Click(kDoneX, kDoneY); }},
  });
  ExpectTexts(opened, {{68, 11, "-10000"_cp, 15}});
  ExpectTexts(afterRun, {{68, 11, "-9999"_cp, 15}});
  EXPECT_TRUE(AllOf(afterRun, 108, 11, 116, 19, 14)) << "the sixth cell and its shadow";
  EXPECT_EQ(sim::generationCounter, -9999);
}

}  // namespace
