// Shared helpers of the toolkit's tests: frames, input, the screen fixture, the patterned
// background and the reference stamps all come from the test harness.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness/frame.h"
#include "harness/input.h"
#include "harness/poll_steps.h"
#include "harness/program_state.h"
#include "harness/stamps.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "platform/short_text.h"
#include "ui/mouse.h"

namespace ui_test {

using namespace harness;

}  // namespace ui_test
