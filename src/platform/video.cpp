// Video BIOS mode set and the VGA graphics controller's registers. The framebuffer holds a
// byte per pixel, so the registers change no pixel here; they are kept so that the program's
// register settings can be checked.
#include "platform/video.h"

#include <array>
#include <cstring>

#include "platform/graph.h"
#include "platform/present.h"

namespace platform {

namespace {

// Set/Reset, Enable Set/Reset, Color Compare, Data Rotate, Read Map Select, Graphics Mode,
// Miscellaneous (graphics at A000h), Color Don't Care, Bit Mask: as the BIOS leaves them in
// the 16-colour mode.
constexpr std::array<std::uint8_t, 9> kControllerDefaults = {0x00, 0x00, 0x00, 0x00, 0x00,
                                                             0x00, 0x05, 0x0F, 0xFF};

std::array<std::uint8_t, 9> controller = kControllerDefaults;
std::uint8_t controllerIndex = 0;

constexpr std::uint16_t kControllerIndexPort = 0x3CE;
constexpr std::uint16_t kControllerDataPort = 0x3CF;

}  // namespace

void ResetScreenMode() {
  std::memset(ScreenPixels(), 0, static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  ResetPalette();
  controller = kControllerDefaults;
  controllerIndex = 0;
  MarkScreenChanged();
}

void PortOut(std::uint16_t port, std::uint8_t value) {
  if (port == kControllerIndexPort) {
    controllerIndex = value;
  } else if (port == kControllerDataPort) {
    if (controllerIndex < controller.size()) controller[controllerIndex] = value;
  }
}

std::uint8_t GraphicsControllerRegister(std::uint8_t index) {
  return index < controller.size() ? controller[index] : 0;
}

}  // namespace platform
