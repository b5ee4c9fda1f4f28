#include "platform/sdl/detail/video_driver.h"

#include <SDL.h>

#include <cstdlib>

namespace platform::sdl {

bool DrawsOffScreen(const std::string& driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::string VisibleDrivers() {
  // The Wayland library finds its server through XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a
  // whole path, and without either it writes its own complaint to the terminal.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool waylandReachable = (runtime && *runtime) || (wayland && wayland[0] == '/');
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (DrawsOffScreen(name) || (name == "wayland" && !waylandReachable)) continue;
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

bool StartVideo(std::string& whyNot) {
  // SDL_GetHint also reads the variable of the same name from the environment.
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool explicitChoice = chosen != nullptr && *chosen != '\0';
  if (!explicitChoice) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, VisibleDrivers().c_str(), SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  const std::string way = " Start it on a desktop, or run it without a window through vexa3d-script.";
  if (explicitChoice) {
    whyNot = "Vexa 3D: the video driver \"" + std::string(chosen) + "\" chosen by SDL_VIDEODRIVER does not start (" +
             SDL_GetError() + ")." + way;
  } else {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland))
      whyNot = "Vexa 3D: there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." + way;
    else
      whyNot = std::string("Vexa 3D: the display ") + (x && *x ? x : wayland) + " cannot be opened (" +
               SDL_GetError() + ")." + way;
  }
  return false;
}

}  // namespace platform::sdl
