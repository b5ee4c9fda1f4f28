// The one comparison of two frames of palette indices (640 x 480, row by row), for the tests'
// SameFrame and the script runner's `expect-screen`: like SDL's test library comparing two
// surfaces, a plain function that counts the pixels that differ and names the first of them.
#pragma once

#include <cstdint>
#include <optional>

namespace harness {

// Both corners belong to it; x1 <= x2, y1 <= y2.
struct FrameRect {
  int x1, y1, x2, y2;
};

struct FrameDifference {
  int count = 0;                          // pixels that differ; 0 when the frames agree
  int x = 0, y = 0;                       // the first of them in row order
  std::uint8_t expected = 0, actual = 0;  // its colour index in each frame
};

// Every pixel but those inside `leftOut`.
FrameDifference CompareFrames(const std::uint8_t* expected, const std::uint8_t* actual,
                              std::optional<FrameRect> leftOut = std::nullopt);

}  // namespace harness
