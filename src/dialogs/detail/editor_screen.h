// The plane editor's screen: its panels, labels and buttons, and the fields and markers that
// follow the editor's state. Every operation draws; the caller hides the pointer around it.
// Internal to the dialogs.
#pragma once

#include "dialogs/detail/editor_state.h"
#include "ui/rect.h"

namespace dialogs {

// The whole screen as it opens, with the palette, the orientation and the Datum; not the extents,
// the plane, the grid or the preview.
void DrawEditorScreen(PlaneEditorState& editor);
// The generation counter in the Datum field.
void ShowDatum();
// X, Y and Z in their fields, then ShowPlaneCount.
void ShowExtents(const PlaneEditorState& editor);
// The number of planes of the orientation: the extent of its fixed axis.
void ShowPlaneCount(const PlaneEditorState& editor);
// Keeps the plane within its axis, then writes it.
void ShowPlane(PlaneEditorState& editor);
// The three orientation buttons with the circle in the chosen one; the plane kept within its
// axis (and written when that changed it); ShowPlaneCount.
void ShowOrientation(PlaneEditorState& editor);
// The four swatches with the "L" and "R" markers on the states the buttons paint.
void DrawPalette(const PlaneEditorState& editor);
// The pointer's column and row (from 1) in the top bar, and the two fields cleared.
void ShowPointerCell(int column, int row);
void ClearPointerCell();

}  // namespace dialogs
