// The neighbourhood dialog ("Zellnachbarn"): edits the four neighbourhood entries and the length
// of their cycle, showing the chosen entry as a 3 x 3 x 3 block drawn by the scene drawing.
#pragma once

namespace dialogs {

// Called with the pointer shown and the whole screen as view port; returns with the pointer
// shown. While it runs, the universe, its extents, the view settings and the cell frames option
// hold the picture; they are back as they were when it returns. Only the neighbourhood table
// and the cycle length keep the changes.
void RunNeighbourhoodDialog();

}  // namespace dialogs
