// The graphics view port between actions: the whole screen. Every menu, box and dialog draws in
// it, and code that selects a smaller area selects it again afterwards.
#pragma once

namespace ui {

// (0, 0)-(GetMaxX, GetMaxY), clipping on.
void SelectWholeScreen();

}  // namespace ui
