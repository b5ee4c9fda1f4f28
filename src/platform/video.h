// Video BIOS and the VGA graphics controller, as far as the program touches them.
#pragma once

#include <cstdint>

namespace platform {

// Video BIOS mode 12h: clears the screen, puts the palette registers and the DAC back to the
// BIOS defaults and the graphics controller to its power-on state.
void ResetScreenMode();

// Port output. The graphics controller is reached through index port 0x3CE and data port 0x3CF;
// other ports are ignored.
void PortOut(std::uint16_t port, std::uint8_t value);
// The graphics controller's register i (0..8) as last written, for tests.
std::uint8_t GraphicsControllerRegister(std::uint8_t index);

}  // namespace platform
