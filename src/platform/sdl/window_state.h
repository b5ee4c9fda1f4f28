// The window as the desktop program's command line asks for it, and what the window backend was
// asked to do with it, for tests. Whether the window really fills the screen is the window
// manager's business.
#pragma once

#include <cstdint>

namespace platform::sdl {

// Before the screen opens: the window scale times the screen (0: the largest that fits the
// desktop) and whether it starts in full screen.
void SetWindowOptions(int scale, bool fullScreen);

// Whether full screen is asked for now (Alt+Enter or the start-up option).
bool FullScreenRequested();

// The pace of a run (platform/pace.h), in milliseconds, from the command line or the keys; up
// to kLongestPaceMs. A change takes effect at once, also within a picture, and the window's title
// shows it.
void SetPace(std::uint32_t milliseconds);
std::uint32_t Pace();

}  // namespace platform::sdl
