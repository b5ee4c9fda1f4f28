// The video library started on a driver that shows a window. Left to itself it falls back to
// drivers that draw off screen, where the program would wait for clicks nobody can make.
#pragma once

#include <string>

namespace platform::sdl {

// The names of the video library's drivers that show nothing on a screen.
bool DrawsOffScreen(const std::string& driver);

// The drivers to try, in the library's order, without the off-screen ones; for its
// comma-separated driver hint.
std::string VisibleDrivers();

// Starts the video subsystem. A driver chosen through the video library's own environment
// variable is used as it is; otherwise only drivers that show a window are tried. False, with
// the line that tells the user why and what to do instead, when none starts.
bool StartVideo(std::string& whyNot);

}  // namespace platform::sdl
