// The plane editor's decisions as tables: the step a pass takes, the preview's refresh after a
// change of plane or orientation, the extent and plane limits and what a paint poll stores.
#include "dialogs/detail/editor_steps.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using dialogs::EditorButton;
using dialogs::EditorChoice;
using dialogs::EditorClicks;
using dialogs::EditorStep;
using dialogs::PreviewRefresh;

// Checks the editor's decision functions with plain values, so no dialog, screen or mouse takes
// part. ChooseEditorStep turns the clicked buttons and the pending refresh into one step and the
// button behind it, and its table fixes which wins when several are set. CheckExtents works
// through its references: `known` remembers the extents from call to call, and `refresh` receives
// what has to be redrawn. Clicks starts from all zeros and sets a 1 for each listed button, so the
// order of the list has no influence on the result.
EditorClicks Clicks(std::initializer_list<EditorButton> buttons) {
  EditorClicks clicked{};
  for (EditorButton b : buttons) clicked[b] = 1;
  return clicked;
}

struct StepCase {
  const char* what;
  EditorClicks clicked;
  PreviewRefresh refresh;
  EditorStep step;
  // kEditorButtonCount stands for "no button", as for a refresh or for no step at all.
  EditorButton button;
};

// The refresh sits in the middle of the order. Load, save, clear, new and start go ahead of it,
// while plane and extent clicks wait until it is done. Each row sets the winner together with some
// that rank below it; several list the loser first, to show that only the rank decides.
TEST(EditorSteps, OneStepAPassInTheEditorsOrder) {
  using namespace dialogs;
  const PreviewRefresh none{}, marker{true, false, false}, preview{false, true, false}, cells{false, false, true};
  const StepCase cases[] = {
      {"nothing", Clicks({}), none, EditorStep::kNone, kEditorButtonCount},
      {"Fertig alone is no step", Clicks({kDoneButton}), none, EditorStep::kNone, kEditorButtonCount},
      {"Laden before everything", Clicks({kLoadButton, kSaveButton, kClearButton, kNewButton, kStartButton, kPlanePlusButton}), cells, EditorStep::kLoad,
       kLoadButton},
      {"Speichern before Loeschen", Clicks({kSaveButton, kClearButton, kNewButton}), none, EditorStep::kSave, kSaveButton},
      {"Loeschen before Neu", Clicks({kClearButton, kNewButton, kStartButton}), none, EditorStep::kClearPlane, kClearButton},
      {"Neu before Start", Clicks({kNewButton, kStartButton}), none, EditorStep::kNew, kNewButton},
      {"Start before a refresh", Clicks({kStartButton}), marker, EditorStep::kStart, kStartButton},
      {"a marker refresh", Clicks({}), marker, EditorStep::kRefresh, kEditorButtonCount},
      {"a preview refresh", Clicks({}), preview, EditorStep::kRefresh, kEditorButtonCount},
      {"a refresh of the cells", Clicks({}), cells, EditorStep::kRefresh, kEditorButtonCount},
      {"a plane click waits for the refresh", Clicks({kPlanePlusButton}), marker, EditorStep::kRefresh, kEditorButtonCount},
      {"an extent click waits for the refresh", Clicks({kMinusZButton}), preview, EditorStep::kRefresh,
       kEditorButtonCount},
      {"+ plane before - plane", Clicks({kPlanePlusButton, kPlaneMinusButton, kPlusXButton}), none, EditorStep::kPlanePlus, kPlanePlusButton},
      {"- plane before the extents", Clicks({kPlaneMinusButton, kPlusXButton, kMinusXButton}), none, EditorStep::kPlaneMinus,
       kPlaneMinusButton},
      {"+ X before + Y", Clicks({kPlusYButton, kPlusXButton}), none, EditorStep::kExtentPlus, kPlusXButton},
      {"+ Z before - X", Clicks({kPlusZButton, kMinusXButton}), none, EditorStep::kExtentPlus, kPlusZButton},
      {"- Y before - Z", Clicks({kMinusZButton, kMinusYButton}), none, EditorStep::kExtentMinus, kMinusYButton},
      {"- Z last", Clicks({kMinusZButton, kDoneButton}), none, EditorStep::kExtentMinus, kMinusZButton},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    const EditorChoice choice = ChooseEditorStep(c.clicked, c.refresh);
    EXPECT_EQ(choice.step, c.step);
    // The step alone is not enough: kExtentPlus and kExtentMinus each serve three buttons, and
    // only the button tells the axis.
    EXPECT_EQ(choice.button, c.button);
  }
}

TEST(EditorSteps, ExtentButtonsNameTheirAxis) {
  using namespace dialogs;
  const std::pair<EditorButton, int> cases[] = {{kPlusXButton, 0}, {kPlusYButton, 1}, {kPlusZButton, 2},
                                                {kMinusXButton, 0}, {kMinusYButton, 1}, {kMinusZButton, 2}};
  for (const auto& [button, axis] : cases) EXPECT_EQ(ExtentAxis(button), axis) << int(button);
}

// Three calls in a row share `known`, while `refresh` is cleared between them so that no flag left
// by one call can satisfy the next. Equal extents ask for the marker; z going from 15 to 11 asks
// for the preview instead.
TEST(EditorSteps, CheckExtentsMovesTheMarkerOrRedrawsThePreview) {
  sim::UniverseExtents known{15, 15, 15};
  PreviewRefresh refresh;
  dialogs::CheckExtents({15, 15, 15}, known, refresh);
  EXPECT_TRUE(refresh.marker);
  EXPECT_FALSE(refresh.preview);

  refresh = {};
  dialogs::CheckExtents({15, 15, 11}, known, refresh);
  EXPECT_FALSE(refresh.marker);
  EXPECT_TRUE(refresh.preview);
  // CheckExtents must store the new extents itself, or every later call would find the same
  // difference and redraw the preview again.
  EXPECT_EQ(known.z, 11);
  EXPECT_FALSE(refresh.cells);

  // The preview has learnt the new extents: the next change only moves the marker.
  refresh = {};
  dialogs::CheckExtents({15, 15, 11}, known, refresh);
  EXPECT_TRUE(refresh.marker);
  EXPECT_FALSE(refresh.preview);
}

struct ExtentCase {
  std::uint8_t before;
  int delta;
  bool changed;
  std::uint8_t after;
};

TEST(EditorSteps, ExtentsStopAt4And28) {
  // The limits hold for one direction each: 28 stops "+" and 4 stops "-". That is why 2 can rise
  // to 3, although 3 is still below the lower limit.
  const ExtentCase cases[] = {
      {15, +1, true, 16}, {27, +1, true, 28}, {28, +1, false, 28}, {15, -1, true, 14},
      {5, -1, true, 4},   {4, -1, false, 4},
      // An image may bring an extent below 4: "+" raises it, "-" leaves it.
      {2, +1, true, 3},   {2, -1, false, 2},
  };
  for (int axis = 0; axis < 3; ++axis)
    for (const ExtentCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "axis " << axis << " extent " << int(c.before) << " delta " << c.delta);
      // Three different values, so a step on the wrong axis cannot go unnoticed.
      sim::UniverseExtents e{10, 11, 12};
      std::uint8_t* field = axis == 0 ? &e.x : axis == 1 ? &e.y : &e.z;
      *field = c.before;
      // Taken after the case's value is written, so the two axes not stepped are compared with
      // what they held just before the call.
      const sim::UniverseExtents others = e;
      EXPECT_EQ(dialogs::StepExtent(e, axis, c.delta), c.changed);
      EXPECT_EQ(e.x, axis == 0 ? c.after : others.x);
      EXPECT_EQ(e.y, axis == 1 ? c.after : others.y);
      EXPECT_EQ(e.z, axis == 2 ? c.after : others.z);
    }
}

// The second argument is the axis's extent and itself a valid plane: 12 of 11 becomes 11, 15 of 15
// stays. Planes count from 1, so 0 is raised to 1.
TEST(EditorSteps, PlaneStaysWithinItsAxis) {
  EXPECT_EQ(dialogs::LimitedPlane(12, 11), 11);
  EXPECT_EQ(dialogs::LimitedPlane(20, 10), 10);
  EXPECT_EQ(dialogs::LimitedPlane(5, 15), 5);
  EXPECT_EQ(dialogs::LimitedPlane(15, 15), 15);
  EXPECT_EQ(dialogs::LimitedPlane(0, 15), 1);
}

struct PaintCase {
  std::int16_t buttons;
  sim::CellState cell;
  bool paints;
  // Meaningful only where `paints` is true; the 0 in the other rows is a filler that is not
  // compared.
  sim::CellState painted;
};

// The buttons are compared as a whole value, not bit by bit: 3 (both) and 5 (left with another)
// store nothing, although the left button's bit is set in each. A cell that already has the
// button's state stores nothing either, so holding the button still causes no repeated painting.
TEST(EditorSteps, PaintPollStoresTheStateOfTheButtonHeld) {
  // Left paints red, right paints dead.
  const PaintCase cases[] = {
      {0, sim::Blue, false, 0},       {1, sim::Blue, true, sim::Red}, {1, sim::Dead, true, sim::Red},
      {1, sim::Red, false, 0},        {2, sim::Red, true, sim::Dead}, {2, sim::Green, true, sim::Dead},
      {2, sim::Dead, false, 0},       {3, sim::Blue, false, 0},       {4, sim::Blue, false, 0},
      {5, sim::Blue, false, 0},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << " cell " << int(c.cell));
    // Neither of the two states passed in, so a call that reports painting without writing the
    // state fails below.
    sim::CellState painted = 99;
    EXPECT_EQ(dialogs::PaintedState(c.buttons, c.cell, sim::Red, sim::Dead, painted), c.paints);
    if (c.paints) {
      EXPECT_EQ(painted, c.painted);
    }
  }
}

}  // namespace
