// The views whose projections the fast projectors are checked against: the main screen's range
// corners, the full-screen run's largest zoom, the plane editor's and the neighbourhood dialog's
// small views.
#pragma once

#include <cstdint>

namespace view_test {

struct Setting {
  std::uint16_t distance;
  std::int16_t zoom;
  std::uint8_t extent;
  std::int8_t spacing;
};

inline constexpr Setting kReachableSettings[] = {
    {600, 140, 15, 1}, {1500, 50, 28, 1}, {600, 325, 28, 1}, {1500, 300, 4, 6}, {400, 65, 28, 1}, {230, 44, 3, 4},
};

}  // namespace view_test
