// What SDL does not tell about an X11 window: whether a window manager is there to make it fill
// the screen, and the request to it. SDL's own full-screen switch on X11 takes the new size for
// granted and keeps it even when nobody granted it; a request sent past SDL leaves SDL's sizes to
// what the server reports.
#pragma once

#include <SDL.h>

namespace platform::sdl {

enum class FullScreenWay {
  kVideoLibrary,   // not X11: the video library's own switch
  kWindowManager,  // a window manager that supports full-screen windows is running
  kGeometry,       // a bare X server: the window itself is moved over the whole screen
};

FullScreenWay HowToFillTheScreen(SDL_Window* window);
// Asks the window manager to add or remove the window's full-screen state.
void AskWindowManagerForFullScreen(SDL_Window* window, bool on);

}  // namespace platform::sdl
