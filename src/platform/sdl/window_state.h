// What the window backend was asked to do with the window, for tests: whether the user switched
// to full screen (Alt+Enter). Whether the window really fills the screen is the window
// manager's business.
#pragma once

namespace platform::sdl {

bool FullScreenRequested();

}  // namespace platform::sdl
