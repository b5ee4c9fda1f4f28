// A freshly opened graphics screen on the headless backend, and helpers that read it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/headless/headless.h"

namespace platform_test {

using Frame = std::vector<std::uint8_t>;

inline Frame Snapshot() {
  const std::uint8_t* p = platform::ScreenPixels();
  return Frame(p, p + platform::kScreenWidth * platform::kScreenHeight);
}

inline std::uint8_t At(const Frame& f, int x, int y) { return f[y * platform::kScreenWidth + x]; }

// Equality of two frames, naming the first pixel that differs.
inline ::testing::AssertionResult SameFrame(const Frame& expected, const Frame& actual) {
  for (int y = 0; y < platform::kScreenHeight; ++y)
    for (int x = 0; x < platform::kScreenWidth; ++x)
      if (At(expected, x, y) != At(actual, x, y))
        return ::testing::AssertionFailure()
               << "first difference at (" << x << ", " << y << "): expected "
               << int(At(expected, x, y)) << ", got " << int(At(actual, x, y));
  return ::testing::AssertionSuccess();
}

inline void ClearScreen() {
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), platform::ClipOn);
  platform::ClearViewPort();
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Reset();
    std::int16_t driver = platform::Detect, mode = 0;
    platform::InitGraph(driver, mode, platform::ShortText{});
    ASSERT_EQ(platform::GraphResult(), platform::grOk);
  }
  void TearDown() override { platform::headless::Reset(); }
};

}  // namespace platform_test
