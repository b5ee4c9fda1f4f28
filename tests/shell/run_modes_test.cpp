// "Start", "Sprung" and "Zeichnen" from the main loop, with the mouse and keys a user gives them.
#include "shell/detail/run_modes.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "shell_test_support.h"
#include "sim/model.h"
#include "ui/number_text.h"
#include "view/view_settings.h"

namespace {

using harness::Click;
using shell_test::GoAbBoxShown;
using shell_test::MainLoopWaiting;
using harness::ReadText;
using harness::RightClick;

constexpr int kStartX = 50, kStartY = 455;
constexpr int kJumpX = 50, kJumpY = 430;
constexpr int kDrawX = 50, kDrawY = 405;
constexpr int kFullScreenX = 50, kFullScreenY = 380;

// What a notice box showed while it stood; its text line is read at (L + 20, 233).
std::string NoticeText(int characters) {
  const int left = 320 - 4 * characters - 20;
  return ReadText(left + 20, 233, characters, 15);
}

class RunModesTest : public testing::Test {
 protected:
  void SetUp() override {
    shell_test::StartProgram();
    // A small cluster that the default rules keep alive and that shows in every picture.
    for (int x = 7; x <= 9; ++x) sim::universe.current[sim::SlotIndex(x, 8, 8)] = sim::Blue;
    sim::universe.next = sim::universe.current;
  }

  void RunToQuit() {
    const shell_test::LoopOutcome outcome = shell_test::RunLoop();
    ASSERT_EQ(outcome.exitCode, 0);
    ASSERT_TRUE(outcome.returned);
    ASSERT_TRUE(harness::AllStepsDone());
  }

  static harness::Step QuitWhenBack() {
    return {MainLoopWaiting, [] { shell_test::ChooseQuit(true); }};
  }

  // Records every run notice while it stands, as "TITLE TEXT".
  void WatchNotices() {
    harness::SetWatcher([this] {
      if (GoAbBoxShown()) goAbSeen = true;
      for (int n : {9, 11}) {
        const std::string text = NoticeText(n);
        if (text != "AKTIVIERT" && text != "DEAKTIVIERT") continue;
        if (ReadText(296, 208, 6, 6) == "WARTEN") notices.insert("WARTEN " + text);
        if (ReadText(292, 208, 7, 6) == "ABBRUCH") notices.insert("ABBRUCH " + text);
      }
    });
  }
  bool goAbSeen = false;
  std::set<std::string> notices;

  // The view port at every poll of a run that is not a notice's or the "GO AB" box's own: the
  // cell polls, which must see the area the picture is drawn in.
  void WatchDrawingPorts() {
    harness::SetWatcher([this] {
      const bool notice = ReadText(296, 208, 6, 6) == "WARTEN" || ReadText(292, 208, 7, 6) == "ABBRUCH";
      if (platform::MousePointerShown() || notice || GoAbBoxShown()) return;
      platform::ViewPortType port;
      platform::GetViewSettings(port);
      drawingPorts.insert({port.x1, port.y1, port.x2, port.y2});
    });
  }
  std::set<std::array<int, 4>> drawingPorts;
};

TEST_F(RunModesTest, StartComputesOneGenerationAndWaitsInGoAb) {
  int goAbPolls = 0;
  harness::SetWatcher([&goAbPolls] {
    if (GoAbBoxShown()) ++goAbPolls;
  });
  Click(kStartX, kStartY);
  harness::SetSteps({{GoAbBoxShown, [] { RightClick(600, 460); }}, QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(sim::generationCounter, 1);
  EXPECT_GT(goAbPolls, 0);
  EXPECT_EQ(ReadText(54, 65, 5, 0), "    1");
  // The box is gone again and the cells of the generation stand in the view.
  EXPECT_FALSE(GoAbBoxShown());
  int cellPixels = 0;
  for (int y = 31; y <= 479; ++y)
    for (int x = 101; x <= 639; ++x)
      if (platform::GetPixelAbs(x, y) >= 1 && platform::GetPixelAbs(x, y) <= 3) ++cellPixels;
  EXPECT_GT(cellPixels, 0);
  EXPECT_TRUE(platform::MousePointerShown());
}

TEST_F(RunModesTest, LeftButtonInGoAbComputesTheNextGeneration) {
  Click(kStartX, kStartY);
  harness::SetSteps({{GoAbBoxShown, [] { Click(600, 460); }},
                        {[] { return sim::generationCounter == 2 && GoAbBoxShown(); },
                         [] { RightClick(600, 460); }},
                        QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(sim::generationCounter, 2);
}

// A left click while the picture is drawn switches the waiting off; generations then follow
// without the box until a right click ends the run after its picture.
TEST_F(RunModesTest, LeftClickDuringDrawingSwitchesWaitingOff) {
  WatchNotices();
  Click(kStartX, kStartY);
  harness::SetSteps({{[] { return platform::headless::QueuedMousePolls() == 0 && !MainLoopWaiting(); },
                         [] { Click(600, 460); }},
                        {[] { return sim::generationCounter >= 3; }, [] { RightClick(600, 460); }},
                        QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(sim::runFlags.waitEachGeneration, 0);
  EXPECT_NE(sim::runFlags.abortRequested, 0);
  EXPECT_FALSE(goAbSeen);
  EXPECT_GE(sim::generationCounter, 3);
  EXPECT_TRUE(notices.count("WARTEN DEAKTIVIERT"));
  EXPECT_TRUE(notices.count("ABBRUCH AKTIVIERT"));
}

// A second right click before the picture is complete cancels the abort: the run goes on and
// waits in the box after the generation.
TEST_F(RunModesTest, SecondRightClickCancelsTheAbort) {
  WatchNotices();
  Click(kStartX, kStartY);
  harness::SetSteps({{[] { return platform::headless::QueuedMousePolls() == 0 && !MainLoopWaiting(); },
                         [] {
                           RightClick(600, 460);
                           RightClick(600, 460);
                         }},
                        {GoAbBoxShown, [] { Click(600, 460); }},
                        {[] { return sim::generationCounter == 2 && GoAbBoxShown(); },
                         [] { RightClick(600, 460); }},
                        QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(sim::generationCounter, 2);
  EXPECT_EQ(notices, (std::set<std::string>{"ABBRUCH AKTIVIERT", "ABBRUCH DEAKTIVIERT"}));
}

// While the abort is requested, left clicks in the drawing do nothing.
TEST_F(RunModesTest, LeftClickIsIgnoredWhileAbortIsRequested) {
  Click(kStartX, kStartY);
  harness::SetSteps({{[] { return platform::headless::QueuedMousePolls() == 0 && !MainLoopWaiting(); },
                         [] {
                           RightClick(600, 460);
                           Click(600, 460);
                         }},
                        QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(sim::generationCounter, 1);
  EXPECT_NE(sim::runFlags.waitEachGeneration, 0);
}

struct JumpCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  std::int16_t generations;
};

class JumpTest : public RunModesTest, public testing::WithParamInterface<JumpCase> {};

// One key is read per generation; only Esc ends the run.
TEST_P(JumpTest, RunsUntilEscThenDraws) {
  const JumpCase& c = GetParam();
  platform::headless::QueueKeyBytes(c.keys.data(), c.keys.size());
  std::set<std::string> standing;
  harness::SetWatcher([&standing] {
    if (ReadText(212, 233, 27, 15) == shell_test::Bytes("<ESC> DRÜCKEN UM ZU BEENDEN"_cp))
      standing.insert(ReadText(256, 208, 16, 6));
  });
  Click(kJumpX, kJumpY);
  harness::SetSteps({QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(sim::generationCounter, c.generations);
  EXPECT_EQ(ReadText(54, 65, 5, 0), shell_test::Bytes(ui::RightAligned(c.generations, 5)));
  EXPECT_EQ(standing, std::set<std::string>{shell_test::Bytes("SIMULATION LÄUFT"_cp)});
  // The picture has cleared the notice: its raised frame at (192, 200) is gone.
  EXPECT_EQ(platform::GetPixelAbs(192, 200), 0);
  EXPECT_EQ(platform::GetPixelAbs(192, 254), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, JumpTest,
                         testing::Values(JumpCase{"EscAtOnce", {27}, 1}, JumpCase{"OtherKeyFirst", {'a', 27}, 2},
                                         JumpCase{"TwoOtherKeys", {13, 8, 27}, 3},
                                         // An extended key is 0 and its scan code, one key.
                                         JumpCase{"ExtendedKeyWithScanCode27", {0, 27, 27}, 2}),
                         [](const testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

TEST_F(RunModesTest, JumpIgnoresTheMouse) {
  platform::headless::QueueKeys({27}, 200);
  Click(kJumpX, kJumpY);
  harness::SetSteps({{[] { return sim::generationCounter == 2; }, [] { RightClick(600, 460); }},
                        QuitWhenBack()});
  RunToQuit();
  EXPECT_GE(sim::generationCounter, 2);
  EXPECT_EQ(sim::runFlags.abortRequested, 0);
}

TEST_F(RunModesTest, DrawComputesNothing) {
  sim::generationCounter = 4;
  const auto before = sim::universe.current;
  Click(kDrawX, kDrawY);
  harness::SetSteps({QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(sim::generationCounter, 4);
  EXPECT_TRUE(sim::universe.current == before);
  int cellPixels = 0;
  for (int y = 31; y <= 479; ++y)
    for (int x = 101; x <= 639; ++x)
      if (platform::GetPixelAbs(x, y) >= 1 && platform::GetPixelAbs(x, y) <= 3) ++cellPixels;
  EXPECT_GT(cellPixels, 0);
}

// "Zeichnen" with "Vollbild": the picture covers the whole screen while the box waits; then the
// menu bar and the control panel come back and the rest keeps the full-screen picture.
TEST_F(RunModesTest, FullScreenDrawingCoversTheShellUntilGoAb) {
  std::uint8_t menuBarDuringWait = 255;
  std::uint8_t panelDuringWait = 255;
  Click(kFullScreenX, kFullScreenY);
  Click(kDrawX, kDrawY);
  harness::SetSteps({{GoAbBoxShown,
                         [&] {
                           menuBarDuringWait = platform::GetPixelAbs(5, 1);
                           panelDuringWait = platform::GetPixelAbs(1, 200);
                           Click(600, 460);
                         }},
                        QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(menuBarDuringWait, 0);
  EXPECT_EQ(panelDuringWait, 0);
  EXPECT_EQ(platform::GetPixelAbs(5, 1), 15);
  EXPECT_EQ(platform::GetPixelAbs(1, 200), 15);
  EXPECT_EQ(ReadText(30, 11, 5, 15), "DATEI");
  EXPECT_EQ(ReadText(54, 65, 5, 0), "    0");
}

struct FullScreenCase {
  const char* name;
  int x, y;
  void (*keys)();
};

class FullScreenRunTest : public RunModesTest, public testing::WithParamInterface<FullScreenCase> {};

// The full-screen picture borrows the centre and a larger zoom; both are put back exactly.
TEST_P(FullScreenRunTest, PutsTheViewSettingsBack) {
  const FullScreenCase& c = GetParam();
  view::viewSettings.zoom = 90;
  c.keys();
  view::ViewSettings during{};
  Click(kFullScreenX, kFullScreenY);
  Click(c.x, c.y);
  harness::SetSteps({{GoAbBoxShown,
                         [&during] {
                           during = view::viewSettings;
                           RightClick(600, 460);
                         }},
                        QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(during.zoom, 115);
  EXPECT_EQ(during.centreX, 320);
  EXPECT_EQ(during.centreY, 215);
  EXPECT_EQ(view::viewSettings.zoom, 90);
  EXPECT_EQ(view::viewSettings.centreX, 270);
  EXPECT_EQ(view::viewSettings.centreY, 200);
  EXPECT_EQ(ReadText(30, 11, 5, 15), "DATEI");
  EXPECT_EQ(platform::GetPixelAbs(100, 300), 13);  // the control panel's right edge
}

INSTANTIATE_TEST_SUITE_P(Modes, FullScreenRunTest,
                         testing::Values(FullScreenCase{"Start", kStartX, kStartY, [] {}},
                                         FullScreenCase{"Sprung", kJumpX, kJumpY,
                                                        [] { platform::headless::QueueKeys({27}); }},
                                         FullScreenCase{"Zeichnen", kDrawX, kDrawY, [] {}}),
                         [](const testing::TestParamInfo<FullScreenCase>& info) {
                           return std::string(info.param.name);
                         });

// "Start" in full screen counts without drawing the panel, then shows the final numbers.
TEST_F(RunModesTest, FullScreenStartShowsTheCounterAfterTheRun) {
  Click(kFullScreenX, kFullScreenY);
  Click(kStartX, kStartY);
  harness::SetSteps({{GoAbBoxShown, [] { Click(600, 460); }},
                        {[] { return sim::generationCounter == 2 && GoAbBoxShown(); },
                         [] { RightClick(600, 460); }},
                        QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(sim::generationCounter, 2);
  EXPECT_EQ(ReadText(54, 65, 5, 0), "    2");
}

// A right click in the box of "Zeichnen" only sets the flag, which the next "Start" clears.
TEST_F(RunModesTest, AbortFromDrawingIsClearedByTheNextStart) {
  Click(kFullScreenX, kFullScreenY);
  Click(kDrawX, kDrawY);
  harness::SetSteps({{GoAbBoxShown, [] { RightClick(600, 460); }},
                        {MainLoopWaiting,
                         [] {
                           Click(kFullScreenX, kFullScreenY);
                           Click(kStartX, kStartY);
                         }},
                        {GoAbBoxShown, [] { RightClick(600, 460); }},
                        QuitWhenBack()});
  RunToQuit();
  EXPECT_EQ(sim::generationCounter, 1);
}

// After a notice during the drawing the picture goes on in its own area: the view area, or the
// whole screen with "Vollbild".
TEST_F(RunModesTest, DrawingGoesOnInItsAreaAfterANotice) {
  for (const bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen);
    shell_test::StartProgram();
    for (int x = 7; x <= 9; ++x) sim::universe.current[sim::SlotIndex(x, 8, 8)] = sim::Blue;
    sim::universe.next = sim::universe.current;
    drawingPorts.clear();
    WatchDrawingPorts();
    if (fullScreen) Click(kFullScreenX, kFullScreenY);
    Click(kStartX, kStartY);
    harness::SetSteps({{[] { return platform::headless::QueuedMousePolls() == 0 && !MainLoopWaiting(); },
                           [] { Click(600, 460); }},
                          {[] { return sim::generationCounter >= 2; }, [] { RightClick(600, 460); }},
                          QuitWhenBack()});
    RunToQuit();
    const std::array<int, 4> expected = fullScreen ? std::array<int, 4>{0, 0, 639, 479}
                                                   : std::array<int, 4>{101, 31, 639, 479};
    EXPECT_EQ(drawingPorts, (std::set<std::array<int, 4>>{expected}));
  }
}

}  // namespace
