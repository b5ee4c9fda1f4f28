/*
 * Draws panels, shadowed text, buttons and toggles on the headless screen and compares the pixels
 * with colours stated directly or with reference frames. The drawing tests start from a patterned
 * background, so paint that strays outside a widget shows up. The mouse tests also set up the
 * mouse and draw a button, then queue what the coming polls will deliver, call the tracking
 * routine once or in a loop, and check the click flag. Most of them also check the polls used and
 * the frames recorded on the way. The queue has to be filled before the call, because a tracking
 * call polls by itself until it is done.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/widgets.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

class WidgetsTest : public ScreenTest {
 protected:
  void SetUp() override {
    // The base fixture comes first: the background can only be painted once the screen is set up.
    ScreenTest::SetUp();
    FillBackground();
  }
};

TEST(PointerInRectTest, EdgesBelongAndCornersMayComeInAnyOrder) {
  struct Case {
    std::int16_t x1, y1, x2, y2, x, y;
    bool inside;
  };
  // Each expected value follows from inclusive edges after sorting the corners: x = 20 is inside
  // 10 to 20, x = 21 is not. The last case is a rectangle of a single point, which still contains
  // that point.
  const Case cases[] = {
      {10, 10, 20, 20, 20, 15, true},  {20, 20, 10, 10, 10, 10, true},  {10, 10, 20, 20, 21, 15, false},
      {10, 10, 20, 20, 9, 15, false},  {10, 10, 20, 20, 15, 9, false},  {10, 10, 20, 20, 15, 21, false},
      {10, 20, 20, 10, 15, 15, true},  {-10, -10, 10, 10, 0, 0, true},  {-10, -10, 10, 10, -11, 0, false},
      {5, 5, 5, 5, 5, 5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::PointerInRect({c.x1, c.y1, c.x2, c.y2}, c.x, c.y), c.inside)
        << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " @ " << c.x << "," << c.y;
    // The outside test must be the exact complement, edges included, so no position counts as both
    // or as neither.
    EXPECT_EQ(ui::PointerOutsideRect({c.x1, c.y1, c.x2, c.y2}, c.x, c.y), !c.inside);
  }
}

// A panel's pixels stated directly: outer and inner bevel rows and columns, the dark corners.
void ExpectPanel(const Frame& f, int x1, int y1, int x2, int y2, ui::PanelStyle s) {
  // The light top row stops before x2 and the light left column before y2, since the dark right
  // column and bottom row own those two corners. For 210,154 to 480,174 the light top runs from
  // 210 to 479, and both 480,154 and 210,174 are dark. The corners must arrive sorted here, or the
  // loops check nothing.
  for (int x = x1; x < x2; ++x) EXPECT_EQ(At(f, x, y1), s.light) << "top " << x;
  // The inner bevel repeats the rule one pixel further in: light up to x2 - 2, with the pixel at
  // x2 - 1 already dark.
  for (int x = x1 + 1; x < x2 - 1; ++x) EXPECT_EQ(At(f, x, y1 + 1), s.light) << "top inner " << x;
  for (int y = y1; y < y2; ++y) EXPECT_EQ(At(f, x1, y), s.light) << "left " << y;
  for (int y = y1 + 1; y < y2 - 1; ++y) EXPECT_EQ(At(f, x1 + 1, y), s.light) << "left inner " << y;
  for (int y = y1; y <= y2; ++y) EXPECT_EQ(At(f, x2, y), s.dark) << "right " << y;
  for (int y = y1 + 1; y <= y2 - 1; ++y) EXPECT_EQ(At(f, x2 - 1, y), s.dark) << "right inner " << y;
  for (int x = x1; x <= x2; ++x) EXPECT_EQ(At(f, x, y2), s.dark) << "bottom " << x;
  for (int x = x1 + 1; x <= x2 - 1; ++x) EXPECT_EQ(At(f, x, y2 - 1), s.dark) << "bottom inner " << x;
  // ASSERT leaves this helper at the first wrong face pixel instead of reporting a whole area. It
  // returns only from the helper, so the calling test goes on.
  for (int y = y1 + 2; y <= y2 - 2; ++y)
    for (int x = x1 + 2; x <= x2 - 2; ++x) ASSERT_EQ(At(f, x, y), s.fill) << "face " << x << "," << y;
  // Just outside: untouched.
  EXPECT_EQ(At(f, x1 - 1, y1), BackgroundColour(x1 - 1, y1));
  EXPECT_EQ(At(f, x2 + 1, y2), BackgroundColour(x2 + 1, y2));
  EXPECT_EQ(At(f, x1, y1 - 1), BackgroundColour(x1, y1 - 1));
  EXPECT_EQ(At(f, x2, y2 + 1), BackgroundColour(x2, y2 + 1));
}

TEST_F(WidgetsTest, DrawPanelGivesTheSamePanelForAnyCornerOrder) {
  struct Case {
    std::int16_t x1, y1, x2, y2;
  };
  const Case orders[] = {{210, 154, 480, 174}, {480, 174, 210, 154}, {480, 154, 210, 174}, {210, 174, 480, 154}};
  const ui::PanelStyle styles[] = {ui::RaisedPanel, ui::SunkenPanel, ui::BlueCellPanel, {13, 14, 15}};
  for (const ui::PanelStyle& s : styles) {
    for (const Case& c : orders) {
      // A fresh background before each drawing keeps the panel left by the previous corner order
      // from satisfying the check.
      FillBackground();
      ui::DrawPanel({c.x1, c.y1, c.x2, c.y2}, s.light, s.fill, s.dark);
      const Frame f = Snapshot();
      ExpectPanel(f, 210, 154, 480, 174, s);
      FillBackground();
      // The overload taking a whole style must give the same frame as the one taking three
      // separate colours.
      ui::DrawPanel({c.x1, c.y1, c.x2, c.y2}, s);
      EXPECT_TRUE(SameFrame(f, Snapshot()));
    }
  }
}

TEST_F(WidgetsTest, DrawPanelIsRelativeToTheViewPort) {
  platform::SetViewPort(100, 50, 400, 300, platform::ClipOn);
  ui::DrawPanel({10, 10, 60, 40}, ui::RaisedPanel);
  // Snapshots are indexed in screen coordinates, so the view port's origin is added by hand: 10 +
  // 100 = 110 and 10 + 50 = 60 for one corner, 60 + 100 = 160 and 40 + 50 = 90 for the other.
  ExpectPanel(Snapshot(), 110, 60, 160, 90, ui::RaisedPanel);
}

TEST_F(WidgetsTest, ShadowTextPutsTheShadowDownRightAndLeavesTheColour) {
  Frame expected = Snapshot();
  // The shadow is stamped before the text, so where the two overlap the text's colour wins.
  // Swapping the stamps would change the expected frame.
  StampText(expected, 31, 41, "Hallo"_cp, 0);
  StampText(expected, 30, 40, "Hallo"_cp, 6);
  ui::ShadowText(30, 40, "Hallo"_cp, 6, 0);
  EXPECT_TRUE(SameFrame(expected, Snapshot()));
  EXPECT_EQ(platform::GetColor(), 6);
}

struct ButtonCase {
  const char* name;
  std::int16_t x1, y1, x2, y2;
  platform::ShortText label;
  int tx, ty;  // the label's place, worked out by hand
};

class ButtonLooks : public WidgetsTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonLooks, RaisedAndPressedLooks) {
  const ButtonCase& c = GetParam();
  // Taken before any drawing, this frame is the base for both expected looks.
  const Frame background = Snapshot();
  ui::DrawButton({c.x1, c.y1, c.x2, c.y2}, c.label);
  EXPECT_TRUE(SameFrame(ExpectedButton(background, c.x1, c.y1, c.x2, c.y2, c.label, c.tx, c.ty, false), Snapshot()));
  // The colour left set after drawing is part of what is checked: 15 after the raised look, 0
  // after the pressed one.
  EXPECT_EQ(platform::GetColor(), 15);
  // A label wider than its button leaves pixels outside it: start the pressed look afresh.
  FillBackground();
  ui::DrawButtonPressed({c.x1, c.y1, c.x2, c.y2}, c.label);
  EXPECT_TRUE(SameFrame(ExpectedButton(background, c.x1, c.y1, c.x2, c.y2, c.label, c.tx, c.ty, true), Snapshot()));
  EXPECT_EQ(platform::GetColor(), 0);
}

// The label's place is the corner plus half the spare room, with 8 pixels to a character each way.
// For Ok that is 550 + (57 - 16) / 2 = 570 and 338 + (20 - 8) / 2 = 344. The odd spare case gives
// (31 - 40) / 2 = -4 and so 96, where rounding down would give 95.
const ButtonCase kButtonCases[] = {
    {"Ok", 550, 338, 607, 358, "Ok"_cp, 570, 344},
    // Labels wider than their button: negative offsets truncate toward zero.
    {"WideLabelEvenSpare", 100, 100, 130, 120, "ABCDE"_cp, 95, 106},
    {"WideLabelOddSpare", 100, 100, 131, 120, "ABCDE"_cp, 96, 106},
    {"FlatterThanItsLabel", 100, 10, 160, 17, "AB"_cp, 122, 10},
    {"EmptyLabel", 200, 200, 240, 220, platform::ShortText{}, 220, 206},
    {"ArrowLabel", 300, 300, 320, 316, "\x1E"_cp, 306, 304},
};

// The case name becomes part of the test's name, so names must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Buttons, ButtonLooks, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Press tracking through scripted polls ----

constexpr std::int16_t kX1 = 550, kY1 = 338, kX2 = 607, kY2 = 358;
const platform::ShortText kOk = "Ok"_cp;

// Whether the captured frame shows the button pressed: its top-left corner is dark then.
bool ShowsPressed(const Frame& f) { return At(f, kX1, kY1) == 13; }

class TrackingTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    ui::SetupMouse();
    ui::DrawButton({kX1, kY1, kX2, kY2}, kOk);
    // Kept as the reference look: tracking must bring the screen back to exactly this frame,
    // whether or not it pressed the button.
    raised_ = Snapshot();
    ui::ShowMouse(true);
  }
  Frame raised_;
};

// The start state is handed to the tracking as arguments and costs no poll. The last number of a
// script step is how many polls it lasts, so steps of 3 and 1 make 4 polls when both are used up.
struct TrackCase {
  const char* name;
  ui::MouseState start;      // the caller's poll
  std::vector<MouseStep> script;  // what the following polls deliver
  std::uint8_t clickedBefore;
  std::uint8_t clickedAfter;
  std::uint32_t pollsUsed;  // mouse polls made by the tracking
  bool pressedWhileTracking;
};

class TrackButtonCases : public TrackingTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackButtonCases, TurnsPollsIntoAClick) {
  const TrackCase& c = GetParam();
  QueueMouseSteps(c.script);
  const std::uint32_t polls = MousePolls();
  RecordFrames();
  // The flag goes in as well as out: a drag out of the button turns an earlier 1 into 0, while a
  // press that fails the guards leaves it as it was.
  std::uint8_t clicked = c.clickedBefore;
  ui::TrackButton({kX1, kY1, kX2, kY2}, 1, c.start.x, c.start.y, c.start.buttons, kOk, clicked);
  EXPECT_EQ(clicked, c.clickedAfter);
  EXPECT_EQ(MousePolls() - polls, c.pollsUsed);
  bool pressedSeen = false;
  // The whole recording is searched, because the button is raised again by the end and the final
  // frame alone could not tell that it had been pressed.
  for (const Frame& f : RecordedFrames()) pressedSeen = pressedSeen || ShowsPressed(f);
  EXPECT_EQ(pressedSeen, c.pressedWhileTracking);
  // Every tracking ends with the button raised and the pointer shown.
  EXPECT_TRUE(SameFrame(raised_, Snapshot()));
  EXPECT_TRUE(platform::MousePointerShown());
}

// Points just past an edge test the limits: x = 608 lies one beyond the right edge 607, y = 337
// one above the top 338, x = 549 one left of 550. In the drag to 608, two polls inside and one
// outside make the 3 expected, and the queued release does not count.
const TrackCase kTrackCases[] = {
    {"PressAndReleaseInside", {575, 348, 1}, {{575, 348, 1, 3}, {575, 348, 0, 1}}, 0, 1, 4, true},
    {"ReleaseOnTheEdge", {550, 338, 1}, {{607, 358, 1, 2}, {607, 358, 0, 1}}, 0, 1, 3, true},
    {"MoveInsideThenRelease", {560, 340, 1}, {{600, 355, 1, 2}, {551, 357, 0, 1}}, 0, 1, 3, true},
    // Leaving the button ends the tracking at once: the release outside is left unread.
    {"DragOutAndReleaseOutside", {575, 348, 1}, {{575, 348, 1, 2}, {608, 348, 1, 1}, {608, 348, 0, 1}}, 0, 0, 3, true},
    {"DragOutClearsAnEarlierClick", {575, 348, 1}, {{575, 340, 1, 1}, {575, 337, 1, 1}}, 1, 0, 2, true},
    // Another button joining in is still a held press; the release of all buttons ends it.
    {"SecondButtonJoinsWhileHeld", {575, 348, 1}, {{575, 348, 3, 2}, {575, 348, 0, 1}}, 0, 1, 3, true},
    // The guards: nothing is drawn, nothing polled, clicked kept.
    {"BothButtonsNeverPress", {575, 348, 3}, {{575, 348, 0, 1}}, 0, 0, 0, false},
    {"RightButtonNeverPresses", {575, 348, 2}, {{575, 348, 0, 1}}, 0, 0, 0, false},
    {"NoButton", {575, 348, 0}, {{575, 348, 0, 1}}, 0, 0, 0, false},
    {"PressOutside", {549, 348, 1}, {{575, 348, 0, 1}}, 0, 0, 0, false},
    {"EarlierClickKeptWhenTheGuardsFail", {575, 348, 2}, {{575, 348, 0, 1}}, 1, 1, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Tracking, TrackButtonCases, ::testing::ValuesIn(kTrackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackingTest, ReturningIntoTheButtonPressesItAgainOnTheNextPass) {
  // The caller's loop: poll, track, until clicked.
  platform::headless::QueueMouse(575, 348, 1, 1);  // press inside
  // The first of these two polls ends the tracking of pass one. The second is the caller's own in
  // pass two, where the guards reject it without polling. Pass three then reads the pointer back
  // inside, tracks the held press and sees the release, which gives the 3 passes expected.
  platform::headless::QueueMouse(620, 348, 1, 2);  // out: tracking ends, the caller polls outside
  platform::headless::QueueMouse(575, 348, 1, 2);  // back in, still held: pressed again
  platform::headless::QueueMouse(575, 348, 0, 1);  // released inside
  std::uint8_t clicked = 0;
  int passes = 0;
  // The limit turns a click that never arrives into a failed check instead of an endless loop.
  while (!clicked && passes < 20) {
    ui::MouseState m{};
    ui::PollMouse(m.x, m.y, m.buttons);
    ui::TrackButton({kX1, kY1, kX2, kY2}, 1, m.x, m.y, m.buttons, kOk, clicked);
    ++passes;
  }
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(passes, 3);
}

// ---- Toggles ----

constexpr std::int16_t kTx1 = 100, kTy1 = 200, kTx2 = 180, kTy2 = 224;

TEST_F(TrackingTest, ToggleActsAtThePressAndDrawsItsFaceOneInside) {
  // Only the button from the set-up is on this frame. Both expected faces are built from it, so
  // the toggle's outermost ring of pixels must stay untouched.
  const Frame background = Snapshot();
  const platform::ShortText on = "EIN"_cp, off = "AUS"_cp;
  // Face (101, 201)-(179, 223): label offsets 101 + (78 - 24) div 2 = 128, 201 + (22 - 8) div 2 = 208.
  const Frame pressedFace = ExpectedButton(background, 101, 201, 179, 223, on, 128, 208, true);
  const Frame raisedFace = ExpectedButton(background, 101, 201, 179, 223, off, 128, 208, false);
  struct Press {
    std::uint8_t stateAfter;
    const Frame* face;
  };
  const Press presses[] = {{1, &pressedFace}, {0, &raisedFace}, {1, &pressedFace}};
  // The state lives outside the loop, so each press flips what the last one left: 0 to 1, back to
  // 0, then to 1 again.
  std::uint8_t state = 0;
  for (const Press& p : presses) {
    // Held, dragged away, released somewhere else: the toggle waits for the release wherever it is.
    platform::headless::QueueMouse(140, 210, 1, 2);
    platform::headless::QueueMouse(400, 400, 1, 2);
    platform::headless::QueueMouse(400, 400, 0, 1);
    RecordFrames();
    const std::uint32_t polls = MousePolls();
    // Reset for each press, so the 1 checked below was set by this press and not by an earlier
    // one.
    std::uint8_t clicked = 0;
    ui::TrackToggle({kTx1, kTy1, kTx2, kTy2}, 1, 140, 210, 1, on, off, state, clicked);
      EXPECT_EQ(state, p.stateAfter);
    EXPECT_EQ(clicked, 1);
    // Two polls held inside, two held outside and one for the release make 5. That uses up the
    // queue, so the next press starts with its own steps.
    EXPECT_EQ(MousePolls() - polls, 5u);
    ASSERT_FALSE(RecordedFrames().empty());
    // Already at the first poll of the wait the new face is there.
    EXPECT_TRUE(SameFrame(*p.face, RecordedFrames().front()));
    EXPECT_TRUE(SameFrame(*p.face, Snapshot()));
    EXPECT_TRUE(platform::MousePointerShown());
  }
}

TEST_F(TrackingTest, ToggleGuardsTouchNeitherFlag) {
  struct Case {
    ui::MouseState m;
  };
  // Three cases fail by their buttons: both, the right one alone, and none. The other two fail by
  // place, one pixel left of x = 100 and one below y = 224.
  const Case cases[] = {{{140, 210, 3}}, {{140, 210, 2}}, {{140, 210, 0}}, {{99, 210, 1}}, {{140, 225, 1}}};
  for (const Case& c : cases) {
    const Frame before = Snapshot();
    const std::uint64_t polls = platform::headless::PollCount();
    // The flags start at the values a wrongly accepted press would change: state would flip from 1
    // to 0, and clicked would become 1.
    std::uint8_t state = 1, clicked = 0;
    ui::TrackToggle({kTx1, kTy1, kTx2, kTy2}, 1, c.m.x, c.m.y, c.m.buttons, "EIN"_cp, "AUS"_cp, state, clicked);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(clicked, 0);
    EXPECT_TRUE(SameFrame(before, Snapshot()));
    EXPECT_EQ(platform::headless::PollCount(), polls);
  }
}

}  // namespace
