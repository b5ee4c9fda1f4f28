// The plane grid on the left of the editor screen: the shown plane of the universe as a grid of
// square cells, painted with the left and the right mouse button.
#pragma once

#include <cstdint>

#include "dialogs/detail/editor_state.h"

namespace dialogs {

// Clears the grid square, takes the cell size from the extents, draws the grid lines and a box for
// every living cell of the shown plane, with the pointer hidden meanwhile.
void DrawPlaneGrid(PlaneEditorState& editor);
// A box for every cell of the shown plane, the dead ones flat, which erases what lived there;
// no clearing and no lines. The caller hides the pointer.
void DrawPlaneCells(const PlaneEditorState& editor);
// Called on every pass of the editor's loop with the pointer position just polled. Outside the paint area it
// only puts up the hand pointer. Inside, it paints until the pointer leaves the area (the loop's
// other controls wait meanwhile), then makes `next` equal to `current` again. Returns the buttons
// held as the pointer left, 0 when it was not inside.
std::int16_t PaintInPlane(const PlaneEditorState& editor, std::int16_t x, std::int16_t y);
// Every cell of the shown plane dead in `current`; nothing is drawn and `next` is left to the
// caller.
void ClearPlane(const PlaneEditorState& editor);

}  // namespace dialogs
