/*
 * Holds the steps, the watcher and the recording in file-wide state and serves them from one
 * callback on the backend's poll hook. Each setter installs that same callback, so they can be set
 * in any order.
 */
#include "harness/poll_steps.h"

#include <cstdint>
#include <deque>

#include "platform/graph.h"
#include "platform/headless/headless.h"

namespace harness {
namespace {

std::deque<Step> pendingSteps;
std::function<void()> currentWatcher;
bool recording = false;
std::vector<Frame> recorded;
std::uint64_t lastRecordedChange = 0;

void OnPoll() {
  // The stored count may stem from an earlier recording, so an empty list takes the frame without
  // comparing.
  if (recording && (recorded.empty() || platform::ScreenChangeCount() != lastRecordedChange)) {
    lastRecordedChange = platform::ScreenChangeCount();
    recorded.push_back(Snapshot());
  }
  if (currentWatcher) currentWatcher();
  if (!pendingSteps.empty() && pendingSteps.front().condition()) {
    // The action may set new steps, so it runs on its own copy.
    const Step step = pendingSteps.front();
    // Removed before the action runs; otherwise an action that calls SetSteps would lose its first
    // new step here.
    pendingSteps.pop_front();
    step.action();
  }
}

void Install() { platform::headless::SetPollHook(&OnPoll); }

}  // namespace

void SetSteps(std::initializer_list<Step> steps) {
  pendingSteps.assign(steps.begin(), steps.end());
  Install();
}

bool AllStepsDone() { return pendingSteps.empty(); }

void SetWatcher(std::function<void()> watcher) {
  currentWatcher = std::move(watcher);
  Install();
}

void RecordFrames() {
  recorded.clear();
  recording = true;
  Install();
}

const std::vector<Frame>& RecordedFrames() { return recorded; }

void ClearPollSteps() {
  pendingSteps.clear();
  currentWatcher = nullptr;
  recording = false;
  recorded.clear();
  platform::headless::SetPollHook(nullptr);
}

}  // namespace harness
