#include "platform/sdl/detail/pointer_queue.h"

#include <algorithm>

#include "platform/mouse_driver.h"

namespace platform::sdl {

void PointerQueue::Moved(int x, int y) {
  x_ = x;
  y_ = y;
  if (buttons_ != 0) {
    Push({x, y, buttons_});
    return;
  }
  if (queue_.empty()) {
    MouseMovedTo(x, y);
    return;
  }
  // A change still waiting: its state goes with the pointer, and is shown where the pointer is
  // once the states before it were read.
  State& newest = queue_.back();
  newest.x = x;
  newest.y = y;
  if (queue_.size() == 1 && frontShown_) MouseMovedTo(x, y);
}

void PointerQueue::ButtonsChanged(std::int16_t buttons) {
  buttons_ = buttons;
  Push({x_, y_, buttons});
}

void PointerQueue::Push(const State& s) {
  if (!queue_.empty()) {
    State& newest = queue_.back();
    // Several window pixels fall on one screen pixel.
    if (newest.x == s.x && newest.y == s.y && newest.buttons == s.buttons) return;
    if (queue_.size() >= kLongest && newest.buttons == s.buttons) {
      newest = s;
      return;
    }
  }
  queue_.push_back(s);
}

void PointerQueue::ShowFront(std::uint64_t nowMs) {
  const State& s = queue_.front();
  MouseMovedTo(s.x, s.y);
  MouseButtonsChanged(s.buttons);
  frontShown_ = true;
  // The driver counts a read before it polls: a read under way already has its number.
  readsAtShow_ = MouseFunctionCalls(3);
  frontReturnedBy_ = MouseReadUnderWay() ? readsAtShow_ : readsAtShow_ + 1;
  lastPollMs_ = nowMs;
  unreadMs_ = 0;
}

void PointerQueue::ShowNext(std::uint64_t nowMs) {
  const std::uint32_t reads = MouseFunctionCalls(3);
  if (frontShown_ && reads == readsAtShow_) {
    unreadMs_ += nowMs > lastPollMs_ ? std::min(nowMs - lastPollMs_, kLongestPollGapMs) : 0;
    lastPollMs_ = nowMs;
    if (queue_.size() >= 2 && unreadMs_ >= kStaleMs) {
      const State latest = queue_.back();
      queue_.assign(1, latest);
      frontShown_ = false;
    }
  }
  while (!queue_.empty()) {
    if (!frontShown_) {
      ShowFront(nowMs);
      return;
    }
    if (static_cast<std::int32_t>(reads - frontReturnedBy_) <= 0) return;
    if (queue_.size() == 1) {
      // The last state simply stays in the driver.
      queue_.clear();
      frontShown_ = false;
      return;
    }
    queue_.pop_front();
    frontShown_ = false;
  }
}

}  // namespace platform::sdl
