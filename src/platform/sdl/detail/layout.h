// Where the 640 x 480 screen sits in a window of any size, and where a window position falls on
// the screen. Free of SDL so it can be checked on numbers alone.
#pragma once

namespace platform::sdl {

struct Rect {
  int x, y, w, h;
};

// The largest picture of the screen's aspect that fits, centred: a whole multiple of 640 x 480
// where at least one fits, otherwise scaled down.
Rect PresentationRect(int windowWidth, int windowHeight);

// The screen pixel under a window position, clamped to the screen.
void WindowToScreen(const Rect& picture, int windowX, int windowY, int& screenX, int& screenY);

// The initial window: the largest whole multiple of the screen that fits the usable display
// area, at least 1.
int InitialScale(int usableWidth, int usableHeight);

}  // namespace platform::sdl
