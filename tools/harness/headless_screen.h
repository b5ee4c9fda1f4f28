// The screen as start-up leaves it, on the headless backend: a fresh machine, the graphics screen
// open in mode 12h, the font captured through the graphics library and the mouse module at its
// start state. Callers link platform_headless.
#pragma once

#include <cstdint>

#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"

namespace harness {

// False when the screen could not be opened.
inline bool OpenHeadlessScreen(ui::ScreenFont& font) {
  platform::headless::Reset();
  std::int16_t driver = platform::VGA, mode = platform::VGAHi;
  platform::InitGraph(driver, mode, platform::ShortText{});
  if (platform::GraphResult() != platform::grOk) return false;
  platform::ResetScreenMode();
  ui::SetScreenFont(font);
  ui::InitFastDrawing();
  ui::InitMouseState();
  return true;
}

}  // namespace harness
