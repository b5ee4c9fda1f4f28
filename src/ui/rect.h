// The toolkit's one rectangle: two corners in the program's signed 16-bit coordinates, relative
// to the graphics view port, both corners belonging to it. A dialog's layout is a table of these.
#pragma once

#include <cstdint>

#include "ui/helpers.h"

namespace ui {

struct Rect {
  std::int16_t x1, y1, x2, y2;
};

// The corners put in order, x1 <= x2 and y1 <= y2 (signed comparisons).
constexpr Rect Ordered(Rect r) {
  if (r.x1 > r.x2) SwapValues(r.x1, r.x2);
  if (r.y1 > r.y2) SwapValues(r.y1, r.y2);
  return r;
}

// The rectangle d pixels in from every edge (out for a negative d).
constexpr Rect Inset(Rect r, int d) {
  return {static_cast<std::int16_t>(r.x1 + d), static_cast<std::int16_t>(r.y1 + d),
          static_cast<std::int16_t>(r.x2 - d), static_cast<std::int16_t>(r.y2 - d)};
}

}  // namespace ui
