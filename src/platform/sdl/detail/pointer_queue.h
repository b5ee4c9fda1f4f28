// What the window's pointer did between two reads of the mouse state, handed to the driver read
// by read. The program reads the state, not the events: a press and its release that arrive in
// one pump must both be read, and while a button is held every position of a drag must be read
// in order, as the original driver's state was polled faster than any mouse moved. A pointer
// moved with no button held goes to the driver at once: nothing but a drag waits.
//
// Free of SDL: fed with screen positions and button masks, and driven from every backend poll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/graph.h"

namespace platform::sdl {

class PointerQueue {
 public:
  void Reset() { *this = PointerQueue{}; }
  // The user moved the pointer to this screen position.
  void Moved(int x, int y);
  // The user pressed or released buttons; the mask is the whole new state.
  void ButtonsChanged(std::int16_t buttons);
  // In every backend poll, after the events: puts the next state into the driver once the one
  // before it has been read. nowMs is the backend's clock.
  void Poll(std::uint64_t nowMs) {
    if (!queue_.empty()) ShowNext(nowMs);
  }
  // Whether every state has reached the driver and been read, except the last, which stays.
  bool Settled() const { return queue_.empty() || (queue_.size() == 1 && frontShown_); }
  std::int16_t HeldButtons() const { return buttons_; }
  int X() const { return x_; }
  int Y() const { return y_; }

  // A queue this long holds several seconds of the fastest drag; beyond it the newest position
  // is moved instead of another one queued.
  static constexpr std::size_t kLongest = 4096;
  // A state nobody read for this long, with more behind it, is history: the program only
  // watches the keyboard, and the clicks of that time are not kept for later. The time is that
  // of the polls: of a longer gap between two of them only kLongestPollGapMs count, as then the
  // program was not running (a loaded machine, a pause) rather than not reading.
  static constexpr std::uint64_t kStaleMs = 250;
  static constexpr std::uint64_t kLongestPollGapMs = 50;

 private:
  struct State {
    int x, y;
    std::int16_t buttons;
  };
  void Push(const State& s);
  void ShowNext(std::uint64_t nowMs);
  void ShowFront(std::uint64_t nowMs);

  std::deque<State> queue_;
  int x_ = kScreenWidth / 2, y_ = kScreenHeight / 2;  // where the user put the pointer
  std::int16_t buttons_ = 0;
  bool frontShown_ = false;
  // The read that returns the front: the one under way when it was shown during a read, the
  // next one otherwise.
  std::uint32_t frontReturnedBy_ = 0;
  std::uint32_t readsAtShow_ = 0;
  std::uint64_t lastPollMs_ = 0;
  std::uint64_t unreadMs_ = 0;   // polled time since the front was shown, while nobody read it
};

}  // namespace platform::sdl
