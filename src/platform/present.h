// Turning the framebuffer into what the user sees: the pointer composited from its masks, then
// every palette index mapped through the palette registers and the DAC. Shared by the window
// backend and the headless screenshots, so both show the same picture.
#pragma once

#include <cstdint>

namespace platform {

struct Rgb {
  std::uint8_t r, g, b;  // 8-bit levels
};

// The colour index 0..15 as currently shown: palette register, then DAC, 6-bit levels widened
// to 8 bits (level * 255 / 63, rounded).
Rgb PresentedColour(std::uint8_t colourIndex);
std::uint8_t PaletteRegister(std::uint8_t colourIndex);
void DacRegister(std::uint8_t dacRegister, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
// The default palette registers and DAC of the 16-colour mode.
void ResetPalette();

// The screen's palette indices (kScreenWidth * kScreenHeight, row by row), with the mouse pointer
// composited when it is shown and withPointer is set; valid until the next call or drawing.
const std::uint8_t* PresentedIndices(bool withPointer);
// Renders the screen into out (kScreenWidth * kScreenHeight pixels, 0x00RRGGBB), as
// PresentedIndices gives it.
void RenderFrame(std::uint32_t* out, bool withPointer);

}  // namespace platform
