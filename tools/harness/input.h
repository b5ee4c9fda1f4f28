// Input as a user gives it, queued on the headless backend for the program's next mouse polls.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace harness {

// Buttons: bit 0 left, bit 1 right, bit 2 middle.
struct MouseStep {
  int x, y, buttons, polls;
};

// One after the other; returns the mouse polls they take together.
std::uint64_t QueueMouseSteps(std::initializer_list<MouseStep> steps);
std::uint64_t QueueMouseSteps(const std::vector<MouseStep>& steps);

// The pointer at (x, y) without buttons for `polls` mouse polls.
void Move(int x, int y, int polls = 1);
// A press as a user makes it: the pointer comes to (x, y) without buttons for one mouse poll,
// the buttons are held there for `held` polls and released in place for two.
void Press(int x, int y, int buttons, int held = 2);
void Click(int x, int y);
void RightClick(int x, int y);

// Where the driver has the pointer now; valid once the queued states are used up.
std::pair<int, int> PointerPosition();
// Mouse polls (driver function 3) made so far.
std::uint32_t MousePolls();

}  // namespace harness
