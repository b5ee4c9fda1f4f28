// The palette registers and the DAC, and the presentation of the framebuffer through them.
// Drawing only ever stores palette indices; the colours are looked up here, per frame.
#include <array>
#include <cstring>

#include "platform/detail/graph_internal.h"
#include "platform/graph.h"
#include "platform/mouse_driver.h"
#include "platform/present.h"

namespace platform {

namespace {

using Dac = std::array<std::array<std::uint8_t, 3>, 256>;

constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                         56, 57, 58, 59, 60, 61, 62, 63};

// The 16-colour mode's DAC: register i shows the EGA colour i, whose bits are
// b g r B G R from bit 0 up (a lower-case bit is worth 42 levels, an upper-case one 21).
constexpr Dac MakeDefaultDac() {
  Dac d{};
  for (int i = 0; i < 64; ++i) {
    d[i][0] = static_cast<std::uint8_t>(42 * ((i >> 2) & 1) + 21 * ((i >> 5) & 1));
    d[i][1] = static_cast<std::uint8_t>(42 * ((i >> 1) & 1) + 21 * ((i >> 4) & 1));
    d[i][2] = static_cast<std::uint8_t>(42 * (i & 1) + 21 * ((i >> 3) & 1));
  }
  return d;
}
constexpr Dac kDefaultDac = MakeDefaultDac();

std::array<std::uint8_t, 16> paletteRegisters = kDefaultPalette;
Dac dac = kDefaultDac;

std::uint8_t Widen(std::uint8_t level) { return static_cast<std::uint8_t>((level * 255 + 31) / 63); }

}  // namespace

void ResetPalette() {
  paletteRegisters = kDefaultPalette;
  dac = kDefaultDac;
  MarkScreenChanged();
}

void SetRGBPalette(std::int16_t dacRegister, std::int16_t red, std::int16_t green, std::int16_t blue) {
  if (dacRegister < 0 || dacRegister > 255) {
    graph_detail::state.result = grError;
    return;
  }
  // The DAC keeps six bits of each level.
  dac[dacRegister][0] = static_cast<std::uint8_t>(red & 0x3F);
  dac[dacRegister][1] = static_cast<std::uint8_t>(green & 0x3F);
  dac[dacRegister][2] = static_cast<std::uint8_t>(blue & 0x3F);
  MarkScreenChanged();
}

void SetPalette(std::uint16_t colourIndex, std::int16_t dacRegister) {
  if (colourIndex > 15 || dacRegister < 0 || dacRegister > 63) {
    graph_detail::state.result = grError;
    return;
  }
  paletteRegisters[colourIndex] = static_cast<std::uint8_t>(dacRegister);
  MarkScreenChanged();
}

std::uint8_t PaletteRegister(std::uint8_t colourIndex) { return paletteRegisters[colourIndex & 0x0F]; }

void DacRegister(std::uint8_t dacRegister, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  red = dac[dacRegister][0];
  green = dac[dacRegister][1];
  blue = dac[dacRegister][2];
}

Rgb PresentedColour(std::uint8_t colourIndex) {
  const auto& level = dac[paletteRegisters[colourIndex & 0x0F]];
  return {Widen(level[0]), Widen(level[1]), Widen(level[2])};
}

const std::uint8_t* PresentedIndices(bool withPointer) {
  const std::uint8_t* src = ScreenPixels();
  if (!withPointer || !MousePointerShown()) return src;
  static std::uint8_t composed[kScreenWidth * kScreenHeight];
  std::memcpy(composed, src, sizeof composed);
  CompositePointer(composed);
  return composed;
}

void RenderFrame(std::uint32_t* out, bool withPointer) {
  std::uint32_t lut[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb c = PresentedColour(static_cast<std::uint8_t>(i));
    lut[i] = (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
  }
  const std::uint8_t* src = PresentedIndices(withPointer);
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) out[i] = lut[src[i] & 0x0F];
}

}  // namespace platform
