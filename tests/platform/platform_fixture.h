// A freshly opened graphics screen on the headless backend, with nothing but the platform layer
// under it; frames and their comparison come from the test harness.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "harness/frame.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"

namespace platform_test {

using harness::At;
using harness::Frame;
using harness::SameFrame;
using harness::Snapshot;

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
