// The small helpers every screen of the program uses: a flag switched over, and the exchange of
// two signed 16-bit coordinates.
#pragma once

#include <cstdint>

namespace ui {

// Flags are bytes, 0 off and anything else on; the switched flag is 0 or 1.
constexpr std::uint8_t Toggled(std::uint8_t flag) { return flag ? 0 : 1; }

constexpr void SwapValues(std::int16_t& a, std::int16_t& b) {
  const std::int16_t t = a;
  a = b;
  b = t;
}

}  // namespace ui
