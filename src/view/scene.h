// The 3D picture: the view area of the main screen, the grid on the floor and the two back walls,
// the outline of the universe box with its plane marker, and the living cells as shaded cubes
// drawn back to front. The main screen's redraw after a change of the view is screen's.
//
// Everything draws relative to the view port the caller has set.
#pragma once

#include <cstdint>

namespace view {

// Runs after every cell position of DrawAllCells(poll) when it is set; the run modes install it
// at start-up (the mouse poll of a running simulation). nullptr: no poll. It may draw, and put
// back before it returns what it saved, but must leave the view port and the line style as it
// found them: the cubes after it are drawn as if it had not run.
using CellPoll = void (*)();
extern CellPoll runPoll;

// The drawing order's flags. topFacesShown: no cell of the current drawing has shown its bottom
// face yet, layers go bottom-up; highYFacesShown: no cell of the current layer has shown its
// low-y face yet, rows go in ascending y. DrawCell clears them; between drawings both are set.
extern std::uint8_t topFacesShown, highYFacesShown;
// Both flags set, as at start-up.
void ResetDrawingOrder();

// The view area's top left corner: right of the control panel and below the menu bar.
inline constexpr std::int16_t kViewAreaLeft = 101, kViewAreaTop = 31;
// (kViewAreaLeft, kViewAreaTop)-(GetMaxX, GetMaxY), clipping on; ui::SelectWholeScreen goes back
// to the whole screen.
void SelectViewArea();

// Draws the grid only when flag is exactly 1.
void DrawGrid(std::uint8_t flag);
// The box outline; kind 3, 2 or 1 adds the marker of plane `plane` along X, Y or Z.
void DrawUniverseFrame(std::uint8_t kind, std::uint8_t plane);
// Every living cell in the painter's order; poll non-zero: runPoll after every cell position.
// Cubes, and faces of cubes, that what is drawn after them paints over completely are left out:
// the picture at the end is that of DrawAllCellsInFull, pixel for pixel.
void DrawAllCells(std::uint8_t poll);
// The same, drawing every living cell's cube.
void DrawAllCellsInFull(std::uint8_t poll);
// The cube of cell (x, y, z), 1-based; also updates the drawing-order flags (for a dead cell too).
void DrawCell(std::int16_t x, std::int16_t y, std::int16_t z);
// Solid fill in `fill`; outline in `frame` when cell frames are shown, else in `fill`.
void SetCellColours(std::uint8_t fill, std::uint8_t frame);

}  // namespace view
