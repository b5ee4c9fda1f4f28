#include "dialogs/detail/editor_steps.h"

namespace dialogs {

namespace {

struct Candidate {
  EditorButton button;
  EditorStep step;
};

// The steps that go before a pending refresh, and those that wait for it.
constexpr Candidate kBeforeRefresh[] = {
    {kLoadButton, EditorStep::kLoad}, {kSaveButton, EditorStep::kSave}, {kClearButton, EditorStep::kClearPlane},
    {kNewButton, EditorStep::kNew},   {kStartButton, EditorStep::kStart},
};
// Table order is priority: plane buttons go before extents, and "+" before "-".
constexpr Candidate kAfterRefresh[] = {
    {kPlanePlusButton, EditorStep::kPlanePlus},  {kPlaneMinusButton, EditorStep::kPlaneMinus},
    {kPlusXButton, EditorStep::kExtentPlus},     {kPlusYButton, EditorStep::kExtentPlus},
    {kPlusZButton, EditorStep::kExtentPlus},     {kMinusXButton, EditorStep::kExtentMinus},
    {kMinusYButton, EditorStep::kExtentMinus},   {kMinusZButton, EditorStep::kExtentMinus},
};

bool SameExtents(const sim::UniverseExtents& a, const sim::UniverseExtents& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

std::uint8_t& Extent(sim::UniverseExtents& e, int axis) {
  switch (axis) {
    case 0: return e.x;
    case 1: return e.y;
    default: return e.z;
  }
}

}  // namespace

void CheckExtents(const sim::UniverseExtents& extents, sim::UniverseExtents& known, PreviewRefresh& refresh) {
  if (SameExtents(extents, known)) {
    refresh.marker = true;
  } else {
    // Learning the extents here means the next call with the same ones asks only for the marker.
    known = extents;
    refresh.preview = true;
  }
}

EditorChoice ChooseEditorStep(const EditorClicks& clicked, const PreviewRefresh& refresh) {
  // The first match wins and other flags stay set: with "Laden" and "Start" both clicked, this
  // returns kLoad, and kStart once the load flag is cleared.
  for (const Candidate& c : kBeforeRefresh)
    if (clicked[c.button]) return {c.step, c.button};
  if (refresh.marker || refresh.preview || refresh.cells) return {EditorStep::kRefresh, kEditorButtonCount};
  for (const Candidate& c : kAfterRefresh)
    if (clicked[c.button]) return {c.step, c.button};
  return {EditorStep::kNone, kEditorButtonCount};
}

int ExtentAxis(EditorButton button) {
  switch (button) {
    case kPlusXButton: case kMinusXButton: return 0;
    case kPlusYButton: case kMinusYButton: return 1;
    default: return 2;
  }
}

bool StepExtent(sim::UniverseExtents& extents, int axis, int delta) {
  std::uint8_t& e = Extent(extents, axis);
  // Each direction has its own limit: an image may bring an extent below 4, which "+" still raises.
  if (delta > 0 ? e >= kMostCells : e <= kFewestCells) return false;
  // An extent of 3 from an image refuses "-" but goes to 4 with "+"; 28 refuses "+".
  e = static_cast<std::uint8_t>(e + delta);
  return true;
}

std::uint8_t LimitedPlane(std::uint8_t plane, std::uint8_t count) {
  if (plane > count) return count;
  if (plane < 1) return 1;
  return plane;
}

bool PaintedState(std::int16_t buttons, sim::CellState cell, sim::CellState leftState, sim::CellState rightState,
                  sim::CellState& painted) {
  // Compares the whole button value, so both buttons together (3) paint nothing.
  if (buttons == 1)
    painted = leftState;
  else if (buttons == 2)
    painted = rightState;
  else
    return false;
  // `painted` is already set even when this returns false, so only the result tells whether to
  // paint.
  return cell != painted;
}

}  // namespace dialogs
