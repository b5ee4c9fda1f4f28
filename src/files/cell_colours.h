// The colours a living cell shows on the screen, for files that other programs draw: the
// program's 16 palette indices as the screen shows them, and the three shades of a state, darkest
// to brightest (blue 1..3, red 4..6, green 7..9), on the faces the scene gives them.
#pragma once

#include <array>
#include <cstdint>

#include "sim/model.h"

namespace files {

struct Colour {
  std::uint8_t r, g, b;
};
using Palette = std::array<Colour, 16>;  // by palette index

// The top and bottom faces take the darkest shade, the x sides the middle, the y sides the
// brightest; a living state 1..3 only.
constexpr std::uint8_t HorizontalShade(sim::CellState s) { return static_cast<std::uint8_t>(3 * s - 2); }
constexpr std::uint8_t XSideShade(sim::CellState s) { return static_cast<std::uint8_t>(3 * s - 1); }
constexpr std::uint8_t YSideShade(sim::CellState s) { return static_cast<std::uint8_t>(3 * s); }

}  // namespace files
