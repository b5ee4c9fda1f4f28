// The main loop driven as a user clicks: the view buttons and their limits, the menus, the quit
// question from the menu and from the window's close button, and presses that do not complete.
#include "shell/detail/main_loop.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "shell_test_support.h"
#include "sim/model.h"
#include "view/view_settings.h"

namespace {

using harness::Click;
using harness::ReadText;

// A pixel of the view area that no grid line of these views reaches; RedrawView clears it.
constexpr int kMarkX = 630, kMarkY = 470;

// Input is queued first and consumed once the loop runs, so a test prepares the state after SetUp,
// queues its clicks, and then starts the loop.
class MainLoopTest : public testing::Test {
 protected:
  void SetUp() override { shell_test::StartProgram(); }

  // Must come after StartProgram has drawn the screen and before the loop runs. Colour 5 staying
  // at this pixel means that the view area was not cleared in between.
  void MarkViewArea() { platform::PutPixelAbs(kMarkX, kMarkY, 5); }
  bool ViewRedrawn() { return platform::GetPixelAbs(kMarkX, kMarkY) != 5; }

  // Queues the quit question answered with "JA" behind whatever the test has queued, then runs the
  // loop until it returns. Clicks must therefore be queued before this call. A failed ASSERT here
  // leaves only this helper; the test's own checks still follow.
  void QuitAndRun() {
    shell_test::ChooseQuit(true);
    const shell_test::LoopOutcome outcome = shell_test::RunLoop();
    ASSERT_EQ(outcome.exitCode, 0);
    ASSERT_TRUE(outcome.returned);
  }
};

struct ViewCase {
  const char* name;
  int x, y;  // where the button is clicked
  view::ViewSettings before;
  view::ViewSettings after;
  // Stated separately instead of being derived from before and after, because the standard view
  // button redraws even when it changes no value.
  bool redrawn;
};

// Varies the four values the buttons act on and gives the last three members the same fixed
// numbers in each case. The order follows the members of ViewSettings, as this is aggregate
// initialisation.
view::ViewSettings Settings(std::uint16_t distance, std::int16_t turn, std::int16_t tilt, std::int16_t zoom) {
  return {distance, turn, tilt, zoom, 1, 270, 200};
}

class ViewButtonTest : public MainLoopTest, public testing::WithParamInterface<ViewCase> {};

// The settings are overwritten after start-up and before the loop sees the click, so each case
// starts exactly at or near a limit. Only the four values a button can move are compared
// afterwards.
TEST_P(ViewButtonTest, ChangesWithinLimitsAndRedrawsOnlyOnAChange) {
  const ViewCase& c = GetParam();
  view::viewSettings = c.before;
  MarkViewArea();
  Click(c.x, c.y);
  QuitAndRun();
  const view::ViewSettings& v = view::viewSettings;
  EXPECT_EQ(v.distance, c.after.distance);
  EXPECT_EQ(v.turnAngle, c.after.turnAngle);
  EXPECT_EQ(v.tiltAngle, c.after.tiltAngle);
  EXPECT_EQ(v.zoom, c.after.zoom);
  EXPECT_EQ(ViewRedrawn(), c.redrawn);
}

// The cases fix steps and limits: zoom moves by 10 within 50 to 300, distance by 100 within 600 to
// 1500, turn by 5 within -50 to 40, tilt by 5 within -60 to 60. A distance of 40000 is not pulled
// back to 1500: minus gives 39900. Read as a signed 16-bit number it would be -25536, and plus
// would wrongly find room below the limit. The standard view sets turn -10, tilt 30 and zoom 150
// but keeps the distance, 900 in its case.
INSTANTIATE_TEST_SUITE_P(
    Controls, ViewButtonTest,
    testing::Values(
        ViewCase{"ZoomPlus", 38, 272, Settings(600, -30, 20, 140), Settings(600, -30, 20, 150), true},
        ViewCase{"ZoomPlusAtLimit", 38, 272, Settings(600, -30, 20, 300), Settings(600, -30, 20, 300), false},
        ViewCase{"ZoomMinus", 62, 272, Settings(600, -30, 20, 60), Settings(600, -30, 20, 50), true},
        ViewCase{"ZoomMinusAtLimit", 62, 272, Settings(600, -30, 20, 50), Settings(600, -30, 20, 50), false},
        ViewCase{"DistancePlus", 38, 332, Settings(600, -30, 20, 140), Settings(700, -30, 20, 140), true},
        ViewCase{"DistancePlusAtLimit", 38, 332, Settings(1500, -30, 20, 140), Settings(1500, -30, 20, 140), false},
        ViewCase{"DistanceMinus", 62, 332, Settings(1500, -30, 20, 140), Settings(1400, -30, 20, 140), true},
        ViewCase{"DistanceMinusAtLimit", 62, 332, Settings(600, -30, 20, 140), Settings(600, -30, 20, 140), false},
        // A distance above 32767 is large, not negative.
        ViewCase{"DistancePlusAboveSignedRange", 38, 332, Settings(40000, -30, 20, 140),
                 Settings(40000, -30, 20, 140), false},
        ViewCase{"DistanceMinusAboveSignedRange", 62, 332, Settings(40000, -30, 20, 140),
                 Settings(39900, -30, 20, 140), true},
        ViewCase{"StandardView", 50, 190, Settings(900, -30, 20, 140), Settings(900, -10, 30, 150), true},
        ViewCase{"StandardViewUnchanged", 50, 190, Settings(600, -10, 30, 150), Settings(600, -10, 30, 150), true},
        ViewCase{"TurnLeft", 28, 190, Settings(600, -30, 20, 140), Settings(600, -25, 20, 140), true},
        ViewCase{"TurnLeftAtLimit", 28, 190, Settings(600, 40, 20, 140), Settings(600, 40, 20, 140), false},
        ViewCase{"TurnRight", 72, 190, Settings(600, -30, 20, 140), Settings(600, -35, 20, 140), true},
        ViewCase{"TurnRightAtLimit", 72, 190, Settings(600, -50, 20, 140), Settings(600, -50, 20, 140), false},
        ViewCase{"TiltUp", 50, 168, Settings(600, -30, 20, 140), Settings(600, -30, 25, 140), true},
        ViewCase{"TiltUpAtLimit", 50, 168, Settings(600, -30, 60, 140), Settings(600, -30, 60, 140), false},
        ViewCase{"TiltDown", 50, 212, Settings(600, -30, 20, 140), Settings(600, -30, 15, 140), true},
        ViewCase{"TiltDownAtLimit", 50, 212, Settings(600, -30, -60, 140), Settings(600, -30, -60, 140), false},
        // Negative angles are compared as signed numbers.
        ViewCase{"TiltDownFromNegative", 50, 212, Settings(600, -30, -55, 140), Settings(600, -30, -60, 140),
                 true}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

struct MissCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*queue)();
};

// Nothing happens unless the left button alone is pressed and released over the control.
class IncompletePressTest : public MainLoopTest, public testing::WithParamInterface<MissCase> {};

// The cases aim at the zoom plus button or just beside it, where one completed click would turn
// the start-up zoom of 140 into 150 and clear the mark.
TEST_P(IncompletePressTest, ChangesNothing) {
  MarkViewArea();
  GetParam().queue();
  QuitAndRun();
  EXPECT_EQ(view::viewSettings.zoom, 140);
  EXPECT_FALSE(ViewRedrawn());
}

INSTANTIATE_TEST_SUITE_P(
    Presses, IncompletePressTest,
    testing::Values(
        MissCase{"ReleasedOutside",
                 [] {
                   // Pressed on the plus button, dragged away with the button still held, and
                   // released outside: the release position decides, not the press alone. The
                   // third argument is the button state, 1 for left and 0 for none.
                   platform::headless::QueueMouse(38, 272, 1, 2);
                   platform::headless::QueueMouse(200, 300, 1, 2);
                   platform::headless::QueueMouse(200, 300, 0, 3);
                 }},
        MissCase{"RightButton", [] { harness::RightClick(38, 272); }},
        MissCase{"BothButtons",
                 [] {
                   // State 3 has both buttons down. The left one is among them and the release is
                   // over the control, so only the additional right button keeps this from being a
                   // click.
                   platform::headless::QueueMouse(38, 272, 3, 2);
                   platform::headless::QueueMouse(38, 272, 0, 3);
                 }},
        MissCase{"BesideTheButton", [] { Click(49, 272); }}),
    [](const testing::TestParamInfo<MissCase>& info) { return std::string(info.param.name); });

// Zoom 200 and generation 3 differ from the start values, so a restart hidden behind "NEIN" would
// show. The click after it must still work and gives 210.
TEST_F(MainLoopTest, QuitAnsweredNeinKeepsEverythingAsItWas) {
  view::viewSettings.zoom = 200;
  sim::generationCounter = 3;
  shell_test::ChooseQuit(false);
  // Still running: the view buttons still act, and a second quit with "JA" ends the loop.
  Click(38, 272);
  QuitAndRun();
  EXPECT_EQ(view::viewSettings.zoom, 210);
  EXPECT_EQ(sim::generationCounter, 3);
  // "DATEI" is 5 characters of 8 by 8 pixels centred on (50, 15), so its text begins 20 pixels to
  // the left and 4 above. Finding it shows that the menu bar is intact after the box has gone.
  EXPECT_EQ(ReadText(50 - 20, 15 - 4, 5, 15), "DATEI");
}

TEST_F(MainLoopTest, QuitQuestionStandsInTheCentre) {
  std::set<std::string> titles;
  // The box exists only while the loop runs, so it has to be read from a watcher. The question
  // text is tested first, so that the title is taken only while the box stands there; the set
  // folds repeated sightings into one.
  harness::SetWatcher([&titles] {
    // "Sind Sie sicher?" is 16 characters: the box spans (236, 200)-(404, 280).
    if (ReadText(256, 233, 16, 15) == "Sind Sie sicher?") titles.insert(ReadText(292, 208, 7, 6));
  });
  QuitAndRun();
  EXPECT_EQ(titles, std::set<std::string>{"BEENDEN"});
}

TEST_F(MainLoopTest, CloseButtonAsksTheQuitQuestion) {
  // The first request comes at the loop's first poll, while it waits for a control.
  harness::SetSteps({{[] { return true; },
                         [] {
                           // The request and its answer are queued in one step, so the click is
                           // already waiting when the question comes up.
                           platform::RequestClose();
                           Click(350, 260);  // "NEIN"
                         }},
                        // A later close request asks again instead of ending the program.
                        {[] { return platform::headless::QueuedMousePolls() == 0; },
                         [] {
                           // Reached only when the "NEIN" click has been used up and the loop is
                           // still polling, which shows that the first request did not end it.
                           platform::RequestClose();
                           Click(290, 260);  // "JA"
                         }}});
  const shell_test::LoopOutcome outcome = shell_test::RunLoop();
  EXPECT_EQ(outcome.exitCode, 0);
  // After "JA" the loop returns to its caller, unlike a close request inside a modal loop, where
  // CloseInsideTest expects returned to be false.
  EXPECT_TRUE(outcome.returned);
  EXPECT_TRUE(harness::AllStepsDone());
}

// Whatever a control starts is a modal loop of its own: a close request there ends the program
// at once, with exit code 0 and without the quit question.
struct ModalCase {
  const char* name;
  void (*open)();   // the user's way into it
  bool (*shown)();  // it is up and polling
};

// Derives from MainLoopTest so that each way into a modal loop starts from a freshly started
// program.
class CloseInsideTest : public MainLoopTest, public testing::WithParamInterface<ModalCase> {};

TEST_P(CloseInsideTest, EndsTheProgramAtOnce) {
  // A small cluster that the default rules keep alive, so a run draws cells and polls after each.
  for (int x = 7; x <= 9; ++x) sim::universe.current[sim::SlotIndex(x, 8, 8)] = sim::Blue;
  // Both arrays begin with the same cells, the row x 7 to 9 at y 8, z 8.
  sim::universe.next = sim::universe.current;
  GetParam().open();
  // The request waits until the case's own screen or state is up. Sent earlier, it would reach the
  // main loop instead and bring up the quit question.
  harness::SetSteps({{GetParam().shown, [] { platform::RequestClose(); }}});
  const shell_test::LoopOutcome outcome = shell_test::RunLoop();
  // Guards against a false pass: if the modal loop never appeared, its step would stay undone and
  // no close request would have been made.
  EXPECT_TRUE(harness::AllStepsDone());
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_FALSE(outcome.returned);
}

// The two Start cases use the same click and differ in the moment of closing: one while generation
// 1 is being drawn with the pointer hidden and no box yet, the other once the box is up. Jump is
// caught in mid-run, from generation 3 on.
INSTANTIATE_TEST_SUITE_P(
    Loops, CloseInsideTest,
    testing::Values(
        ModalCase{"FileMenu", [] { Click(50, 15); }, [] { return ReadText(20, 42, 3, 15) == "Neu"; }},
        ModalCase{"FileSelector", [] { shell_test::ChooseMenuEntry(50, 15, 10, 32, 2); },
                  [] { return ReadText(280, 103, 10, 15) == "Bild laden"; }},
        ModalCase{"QuitQuestion", [] { shell_test::ChooseMenuEntry(50, 15, 10, 32, 6); },
                  [] { return ReadText(256, 233, 16, 15) == "Sind Sie sicher?"; }},
        ModalCase{"StartWhileDrawing", [] { Click(50, 455); },
                  [] {
                    return sim::generationCounter == 1 && !platform::MousePointerShown() &&
                           !shell_test::GoAbBoxShown();
                  }},
        ModalCase{"StartInGoAb", [] { Click(50, 455); }, shell_test::GoAbBoxShown},
        ModalCase{"Jump", [] { Click(50, 430); }, [] { return sim::generationCounter >= 3; }}),
    [](const testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.name); });

// Two clicks must bring flag and look back to where they began, so the state in between has to be
// captured while the loop is running.
TEST_F(MainLoopTest, FullScreenToggleFollowsEveryClick) {
  Click(50, 380);
  std::uint8_t afterFirst = 0;
  std::uint8_t facePressed = 0;
  // An empty mouse queue means that the first click has been handled. The second click and the
  // quit are queued only then, so they cannot disturb the values read here.
  harness::SetSteps({{[] { return platform::headless::QueuedMousePolls() == 0; },
                         [&] {
                           afterFirst = sim::runFlags.fullScreen;
                           facePressed = platform::GetPixelAbs(15, 371);
                           Click(50, 380);
                           shell_test::ChooseQuit(true);
                         }}});
  const shell_test::LoopOutcome outcome = shell_test::RunLoop();
  ASSERT_TRUE(outcome.returned);
  EXPECT_NE(afterFirst, 0);
  EXPECT_EQ(facePressed, 13);  // the face's top-left edge in its pressed look
  EXPECT_EQ(sim::runFlags.fullScreen, 0);
  // (15, 371) is the top-left corner of the toggle's face: 13 while pressed, 15 when raised again.
  EXPECT_EQ(platform::GetPixelAbs(15, 371), 15);
}

// Every value is first moved away from what the test expects "Neu" to restore, or set to something
// recognisable that must survive, so neither a missing reset nor one too many goes unnoticed.
TEST_F(MainLoopTest, NeuClearsTheUniverseAndTheRulesButKeepsValuesAndSettings) {
  sim::universe.extents = {20, 8, 12};
  sim::universe.current[sim::SlotIndex(2, 2, 2)] = sim::Red;
  sim::universe.next[sim::SlotIndex(2, 2, 2)] = sim::Red;
  sim::generationCounter = 17;
  sim::CellValue(sim::Green) = 9;
  sim::neighbourhoodCycleLength = 3;
  sim::displayOptions.gridShown = 1;
  view::viewSettings.zoom = 250;
  shell_test::ChooseMenuEntry(50, 15, 10, 32, 1);
  QuitAndRun();
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(2, 2, 2)], sim::Dead);
  // Both arrays are checked, since a cell left in next would survive a clearing of current alone.
  EXPECT_EQ(sim::universe.next[sim::SlotIndex(2, 2, 2)], sim::Dead);
  EXPECT_EQ(sim::universe.extents.x, 15);
  EXPECT_EQ(sim::universe.extents.y, 15);
  EXPECT_EQ(sim::universe.extents.z, 15);
  EXPECT_EQ(sim::generationCounter, 0);
  for (int g = 1; g <= 5; ++g)
    for (int j = 1; j <= 4; ++j) {
      EXPECT_EQ(sim::RuleAt(g, j).active, 0);
      // The cleared result runs with the second index: 0 for j = 1 up to 3 for j = 4, the same in
      // all five groups. It is not simply zero like active.
      EXPECT_EQ(sim::RuleAt(g, j).result, j - 1);
    }
  EXPECT_EQ(sim::CellValue(sim::Green), 9);
  EXPECT_EQ(sim::neighbourhoodCycleLength, 3);
  EXPECT_EQ(sim::displayOptions.gridShown, 1);
  EXPECT_EQ(view::viewSettings.zoom, 250);
  EXPECT_EQ(ReadText(54, 65, 5, 0), "    0");
  // The red count on the status panel. One red cell was set above, so a 0 here shows that the
  // panel counts the cleared universe.
  EXPECT_EQ(ReadText(54, 91, 5, 4), "    0");
}

// The blue cell is the witness that the universe survives: it must still be in its slot and be
// counted as 1 on the panel, while the counter goes from 42 to 0.
TEST_F(MainLoopTest, DatumAufNullResetsOnlyTheCounter) {
  sim::generationCounter = 42;
  sim::universe.current[sim::SlotIndex(1, 1, 1)] = sim::Blue;
  shell_test::ChooseMenuEntry(150, 15, 100, 32, 6);
  QuitAndRun();
  EXPECT_EQ(sim::generationCounter, 0);
  EXPECT_EQ(sim::universe.current[sim::SlotIndex(1, 1, 1)], sim::Blue);
  EXPECT_EQ(ReadText(54, 65, 5, 0), "    0");
  EXPECT_EQ(ReadText(54, 78, 5, 1), "    1");
}

struct SwitchCase {
  int entry;
  // A pointer to member lets one test body reach whichever option the entry switches. Entries are
  // numbered from 1.
  std::uint8_t sim::DisplayOptions::*field;
};

class OptionSwitchTest : public MainLoopTest, public testing::WithParamInterface<SwitchCase> {};

// Three choices are an odd number, so the chosen option must end opposite to its start: from on it
// goes off, on, off. The options not chosen must keep their state throughout.
TEST_P(OptionSwitchTest, EachChoiceSwitchesItsOptionOnly) {
  const SwitchCase& c = GetParam();
  const sim::DisplayOptions before = sim::displayOptions;
  shell_test::ChooseMenuEntry(150, 15, 100, 32, c.entry);
  shell_test::ChooseMenuEntry(150, 15, 100, 32, c.entry);
  shell_test::ChooseMenuEntry(150, 15, 100, 32, c.entry);
  QuitAndRun();
  for (auto field : {&sim::DisplayOptions::gridShown, &sim::DisplayOptions::cellFrames,
                     &sim::DisplayOptions::infiniteUniverse}) {
    // Compared as on or off, not byte by byte, because any non-zero value means on.
    const bool expectOn = field == c.field ? !(before.*field) : before.*field != 0;
    EXPECT_EQ(sim::displayOptions.*field != 0, expectOn);
  }
}

INSTANTIATE_TEST_SUITE_P(Options, OptionSwitchTest,
                         testing::Values(SwitchCase{1, &sim::DisplayOptions::gridShown},
                                         SwitchCase{2, &sim::DisplayOptions::cellFrames},
                                         SwitchCase{3, &sim::DisplayOptions::infiniteUniverse}));

// The OPTIONEN entries as the menu shows them on the screen, read from entry 1..3's buttons.
TEST_F(MainLoopTest, OptionsMenuShowsTheSwitchesCurrentStates) {
  // Collects every distinct label seen during the whole run, so the test checks which states were
  // shown, not their order or how long they stood.
  std::set<std::string> shown;
  harness::SetWatcher([&shown] {
    // Entries are 27 characters on buttons (106, y1)-(331, y1 + 17): the label starts at x 110.
    for (int entry = 0; entry < 3; ++entry) {
      // Entries lie 20 pixels apart, so the three labels are read at y 42, 62 and 82.
      const std::string text = ReadText(110, 32 + 6 + 20 * entry + 4, 27, 15);
      // None of the expected labels is blank or contains a question mark, so such a reading is not
      // an entry and is dropped.
      if (text.find('?') == std::string::npos && text.find_first_not_of(' ') != std::string::npos)
        shown.insert(text);
    }
  });
  shell_test::ChooseMenuEntry(150, 15, 100, 32, 3);  // universe to wrap-around
  shell_test::ChooseMenuEntry(150, 15, 100, 32, 1);  // grid on
  shell_test::ChooseMenuEntry(150, 15, 100, 32, 3);  // universe back to unbounded
  shell_test::ChooseMenuEntry(150, 15, 100, 32, 2);  // frames off
  // Opens the menu once more after the last switch, so that "Zellrahmen AUS" gets onto the screen.
  // Entry 6 resets the counter and is none of the three switches, so it adds no further state.
  shell_test::ChooseMenuEntry(150, 15, 100, 32, 6);
  QuitAndRun();
  EXPECT_EQ(shown, (std::set<std::string>{
                       "3D-Raster               AUS", "3D-Raster               EIN",
                       "Zellrahmen              EIN", "Zellrahmen              AUS",
                       "Zelluniversum     UNENDLICH", "Zelluniversum       ENDLICH",
                   }));
}

// The three options stand in the order grid, frames, infinite universe, matching the three
// expected texts below them.
struct EntryCase {
  sim::DisplayOptions options;
  const char* grid;
  const char* frames;
  const char* universe;
};

// Does not use MainLoopTest: the entry functions are called directly and need neither a started
// program nor a running loop.
class OptionEntryTest : public testing::TestWithParam<EntryCase> {};

// Every text keeps its 27 characters, with the state flush right. "ENDLICH" is two characters
// shorter than "UNENDLICH", so those two places must be filled with blanks when the tail is
// rewritten, or "UN" would remain in front.
TEST_P(OptionEntryTest, TailsAreRewrittenInPlace) {
  const EntryCase& c = GetParam();
  sim::displayOptions = c.options;
  EXPECT_EQ(shell_test::Bytes(shell::GridEntry()), c.grid);
  EXPECT_EQ(shell_test::Bytes(shell::FramesEntry()), c.frames);
  EXPECT_EQ(shell_test::Bytes(shell::UniverseEntry()), c.universe);
}

// Across the cases each entry takes both states, and the bytes 7, 255 and 2 check that on is not
// tied to the value 1.
INSTANTIATE_TEST_SUITE_P(
    Entries, OptionEntryTest,
    testing::Values(EntryCase{{0, 1, 1}, "3D-Raster               AUS", "Zellrahmen              EIN",
                              "Zelluniversum     UNENDLICH"},
                    // Any non-zero byte counts as on.
                    EntryCase{{7, 0, 0}, "3D-Raster               EIN", "Zellrahmen              AUS",
                              "Zelluniversum       ENDLICH"},
                    EntryCase{{1, 255, 2}, "3D-Raster               EIN", "Zellrahmen              EIN",
                              "Zelluniversum     UNENDLICH"}));

}  // namespace
