#include "harness/frame_compare.h"

#include "platform/graph.h"

namespace harness {

FrameDifference CompareFrames(const std::uint8_t* expected, const std::uint8_t* actual,
                              std::optional<FrameRect> leftOut) {
  FrameDifference d;
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (leftOut && x >= leftOut->x1 && x <= leftOut->x2 && y >= leftOut->y1 && y <= leftOut->y2) continue;
      const std::size_t i = static_cast<std::size_t>(y) * platform::kScreenWidth + static_cast<std::size_t>(x);
      if (expected[i] == actual[i]) continue;
      if (d.count++ == 0) d = {1, x, y, expected[i], actual[i]};
    }
  return d;
}

}  // namespace harness
