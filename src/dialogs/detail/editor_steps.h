// The plane editor's decisions, apart from the drawing that shows their result: which step a
// pass of the editor's loop carries out, when the preview has to follow, what an extent or plane
// button changes and what one poll of the paint loop paints.
#pragma once

#include <array>
#include <cstdint>

#include "sim/model.h"

namespace dialogs {

// The push buttons in the order a pass tracks a press.
enum EditorButton : std::uint8_t {
  kPlusXButton, kPlusYButton, kPlusZButton, kMinusXButton, kMinusYButton, kMinusZButton,
  kPlanePlusButton, kPlaneMinusButton,
  kDoneButton, kSaveButton, kLoadButton, kNewButton, kClearButton, kStartButton, kRefreshButton,
  kEditorButtonCount
};

// One click flag per button; a flag stays set until its step runs.
using EditorClicks = std::array<std::uint8_t, kEditorButtonCount>;

// What the preview still owes the screen.
struct PreviewRefresh {
  bool marker = false;   // the universe frame with the marker of the shown plane
  bool preview = false;  // cleared, then grid and frame
  bool cells = false;    // as preview, and the cells on top ("Aktualisieren")
};

// Before a change of plane or orientation: with the extents the preview knows, only the marker
// moves; with changed extents the preview is drawn anew (without cells) and learns them.
void CheckExtents(const sim::UniverseExtents& extents, sim::UniverseExtents& known, PreviewRefresh& refresh);

enum class EditorStep : std::uint8_t {
  kNone, kLoad, kSave, kClearPlane, kNew, kStart, kRefresh, kPlanePlus, kPlaneMinus, kExtentPlus, kExtentMinus
};

struct EditorChoice {
  EditorStep step;
  // The button whose click the step takes (its flag is cleared); kEditorButtonCount when the
  // step takes none (kNone, kRefresh).
  EditorButton button;
};

// The one step of a pass: the first that applies of "Laden", "Speichern", "Loeschen", "Neu",
// "Start", a pending refresh, "+"/"-" plane, "+" X/Y/Z, "-" X/Y/Z. "Fertig" and "Aktualisieren"
// are not steps: the first ends the loop, the second sets the refresh of the cells.
EditorChoice ChooseEditorStep(const EditorClicks& clicked, const PreviewRefresh& refresh);

// The axis (0 x, 1 y, 2 z) of an extent button.
int ExtentAxis(EditorButton button);

inline constexpr std::uint8_t kFewestCells = 4;
inline constexpr std::uint8_t kMostCells = 28;

// One cell more (delta +1, while below 28) or fewer (-1, while above 4) along the axis; false
// when the extent was at that limit and nothing changed.
bool StepExtent(sim::UniverseExtents& extents, int axis, int delta);
// The plane kept within 1..count.
std::uint8_t LimitedPlane(std::uint8_t plane, std::uint8_t count);

// What one poll of the paint loop stores in the cell under the pointer: the left state for the
// left button alone, the right state for the right one alone. False (nothing to paint) for no
// button, both buttons, or a cell that is already in that state.
bool PaintedState(std::int16_t buttons, sim::CellState cell, sim::CellState leftState, sim::CellState rightState,
                  sim::CellState& painted);

}  // namespace dialogs
