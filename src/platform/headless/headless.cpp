#include "platform/headless/headless.h"

#include <deque>
#include <limits>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/speaker.h"
#include "platform/video.h"

namespace platform::headless {
namespace {

struct MouseStep {
  int x, y, buttons;
  std::uint64_t polls;  // mouse polls this state is still to be delivered for
};

struct PendingKey {
  std::uint8_t code;
  std::uint64_t duePoll;  // readable from this poll number on
};

struct State {
  std::deque<MouseStep> mouseQueue;
  std::uint32_t mouseReadsCharged = 0;  // mouse reads already counted against the queue
  std::deque<PendingKey> pendingKeys;
  std::uint64_t polls = 0;
  std::uint64_t budget = std::numeric_limits<std::uint64_t>::max();
  bool budgetExhausted = false;
  PollHook hook = nullptr;
  bool mousePresent = true;
  bool screenOpenFails = false;
  bool screenOpen = false;
  std::uint16_t tone = 0;
  std::uint64_t waited = 0;
};

State state;

// The driver counts a state read before its backend poll, so while a poll serves a read, that
// read is counted but not finished; every other counted read has used up one queued poll.
void ChargeFinishedMouseReads() {
  std::uint32_t finished = MouseFunctionCalls(3);
  if (MouseReadUnderWay() && finished > 0) --finished;
  while (state.mouseReadsCharged < finished) {
    ++state.mouseReadsCharged;
    if (state.mouseQueue.empty()) continue;
    if (--state.mouseQueue.front().polls == 0) state.mouseQueue.pop_front();
  }
}

void DeliverMouse() {
  ChargeFinishedMouseReads();
  if (state.mouseQueue.empty()) return;
  const MouseStep& step = state.mouseQueue.front();
  MouseMovedTo(step.x, step.y);
  MouseButtonsChanged(static_cast<std::int16_t>(step.buttons));
}

void DeliverKeys() {
  while (!state.pendingKeys.empty() && state.pendingKeys.front().duePoll <= state.polls) {
    QueueKey(state.pendingKeys.front().code);
    state.pendingKeys.pop_front();
  }
}

void AddKey(std::uint8_t code, std::uint64_t afterPolls) {
  // Keys keep their queued order even when a later one is due sooner.
  std::uint64_t due = state.polls + 1 + afterPolls;
  if (!state.pendingKeys.empty() && state.pendingKeys.back().duePoll > due)
    due = state.pendingKeys.back().duePoll;
  state.pendingKeys.push_back({code, due});
}

}  // namespace

void Reset() {
  if (GraphicsOpen()) CloseGraph();
  state = State{};
  ResetScreenMode();
  MouseResetDriver();
  state.mouseReadsCharged = MouseFunctionCalls(3);
  ClearKeyQueue();
  ClearSpeakerLog();
  ClearConsoleLines();
  ResetCloseRequest();
  ForgetDroppedFiles();
  ResetDosServices();
}

void QueueMouse(int x, int y, int buttons, int polls) {
  if (polls <= 0) return;
  // Every read made while the queue was dry (a read in progress included: the hook runs after the
  // state is delivered) was served by the state that held, so none of them is owed to this one.
  if (state.mouseQueue.empty()) state.mouseReadsCharged = MouseFunctionCalls(3);
  state.mouseQueue.push_back({x, y, buttons, static_cast<std::uint64_t>(polls)});
}

std::uint64_t QueuedMousePolls() {
  ChargeFinishedMouseReads();
  std::uint64_t total = 0;
  for (const MouseStep& step : state.mouseQueue) total += step.polls;
  return total;
}

void QueueKeys(std::initializer_list<std::uint8_t> codes, std::uint64_t afterPolls) {
  for (std::uint8_t c : codes) AddKey(c, afterPolls);
}

void QueueKeyBytes(const std::uint8_t* codes, std::size_t count, std::uint64_t afterPolls) {
  for (std::size_t i = 0; i < count; ++i) AddKey(codes[i], afterPolls);
}

void QueueText(const ShortText& text, std::uint64_t afterPolls) {
  QueueKeyBytes(text.chars.data(), text.length, afterPolls);
}

void QueueExtendedKey(std::uint8_t scanCode, std::uint64_t afterPolls) {
  AddKey(0, afterPolls);
  AddKey(scanCode, afterPolls);
}

void SetPollBudget(std::uint64_t polls) { state.budget = polls; }
bool BudgetExhausted() { return state.budgetExhausted; }
std::uint64_t PollCount() { return state.polls; }
void SetPollHook(PollHook hook) { state.hook = hook; }
void SetMousePresent(bool present) { state.mousePresent = present; }
void SetScreenOpenFails(bool fails) { state.screenOpenFails = fails; }
bool ScreenOpen() { return state.screenOpen; }
std::uint16_t CurrentTone() { return state.tone; }
std::uint64_t WaitedMilliseconds() { return state.waited; }

}  // namespace platform::headless

namespace platform::backend {

using platform::headless::state;

bool OpenScreen() {
  if (state.screenOpenFails) return false;
  state.screenOpen = true;
  return true;
}

void CloseScreen() { state.screenOpen = false; }

void Poll() {
  if (state.polls >= state.budget) {
    state.budgetExhausted = true;
    Halt(platform::headless::kBudgetExhaustedExitCode);
  }
  ++state.polls;
  platform::headless::DeliverMouse();
  platform::headless::DeliverKeys();
  if (state.hook) state.hook();
}

bool MousePresent() { return state.mousePresent; }
void ToneOn(std::uint16_t hertz) { state.tone = hertz; }
void ToneOff() { state.tone = 0; }
void Wait(std::uint16_t milliseconds) { state.waited += milliseconds; }
// No pace without a window: a script's polls are the program's own, one for one.
void BeginPacedWork(std::uint32_t) {}
void PacedStep() {}
void EndPacedWork() {}

}  // namespace platform::backend
