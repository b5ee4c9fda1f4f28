// The cell spacing dialog ("Zellabstand"): sets how far every cube of the 3D view is drawn
// inside its cell. Each press changes the setting at once; the view is not redrawn, so the new
// spacing shows the next time cells are drawn.
#pragma once

namespace dialogs {

// Called with the pointer shown; returns with the pointer shown and free over the whole screen.
void RunCellSpacingDialog();

}  // namespace dialogs
