// The main screen's 3D view area: the redraw after a change of the view, and the picture of a
// generation as the run modes draw it.
#pragma once

#include <cstdint>

namespace screen {

// The view area cleared and drawn anew as an empty grid, whatever "3D-Raster" says, the pointer
// hidden meanwhile; the whole screen is selected afterwards.
void RedrawView();
// Clears the view port the caller selected and draws the grid as "3D-Raster" says, then every
// living cell; poll non-zero: view::runPoll after every cell position.
void DrawPicture(std::uint8_t poll);
// The universe drawn once in the view area, as "Zeichnen" draws it without "Vollbild"; the whole
// screen is selected afterwards. The caller hides the pointer around it.
void DrawUniverseInView();

}  // namespace screen
