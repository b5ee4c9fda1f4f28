// What a test does from inside the program's input polls, through the headless backend's one
// poll hook: at every poll the frame is recorded (when asked for), the watcher runs, then the
// next step's condition is tried and, when it holds, its action runs.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "harness/frame.h"

namespace harness {

// A step's action typically queues input for the next polls.
struct Step {
  std::function<bool()> condition;
  std::function<void()> action;
};
void SetSteps(std::initializer_list<Step> steps);
bool AllStepsDone();

// Runs at every poll before the steps; for recording what the screen shows meanwhile.
void SetWatcher(std::function<void()> watcher);

// From now on the frame at every poll whose screen differs from the last frame recorded (the
// first poll's always), so a modal call can be looked at afterwards.
void RecordFrames();
const std::vector<Frame>& RecordedFrames();

// No steps, no watcher, nothing recorded, and the hook taken off the backend.
void ClearPollSteps();

}  // namespace harness
