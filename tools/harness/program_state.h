// The whole program's state back to what a freshly loaded program has, so that every test starts
// from the same machine whatever ran before it in the same process, and a fixture for the tests
// that draw: that state with the screen open as start-up leaves it.
#pragma once

#include <gtest/gtest.h>

#include "harness/headless_screen.h"
#include "ui/fast_draw.h"

namespace harness {

// Each stateful module's own reset: the headless machine (screen, mouse driver, keys, speaker,
// console, close requests, DOS status), the test's poll steps, the toolkit (mouse record, pointer,
// fonts, menu area), the model, the view and the main screen. The file selector keeps nothing between
// two runs.
void ResetProgramState();

// ResetProgramState(), then the screen opened through OpenHeadlessScreen with a poll budget
// that stops a test whose program waits for input that never comes; ResetProgramState() again
// afterwards.
class ScreenTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kPollBudget = 200000;
  void SetUp() override;
  void TearDown() override;

 private:
  ui::ScreenFont font_{};
};

}  // namespace harness
