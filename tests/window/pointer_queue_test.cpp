// The window's pointer handed to the driver read by read, on numbers: what each read returns
// after the events of one pump. The queue is polled from the headless backend's polls, as the
// window backend polls it from its own.
#include "platform/sdl/detail/pointer_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace {

using platform::sdl::PointerQueue;

PointerQueue queue;
std::uint64_t now = 1000;

struct Seen {
  int x, y, buttons;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) { *os << "(" << s.x << ", " << s.y << ", " << s.buttons << ")"; }

class PointerQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Reset();
    queue.Reset();
    now = 1000;
    platform::headless::SetPollHook([] { queue.Poll(now); });
  }
  void TearDown() override { platform::headless::Reset(); }

  static Seen Read() {
    std::int16_t x, y, b;
    platform::MouseGetState(x, y, b);
    return {x, y, b};
  }
  std::vector<Seen> Reads(int n) {
    std::vector<Seen> seen;
    for (int i = 0; i < n; ++i) seen.push_back(Read());
    return seen;
  }
  // A poll that is no mouse read.
  static void KeyboardPoll() { platform::KeyPressed(); }
  // A program that polls only the keyboard, every millisecond, for the given time.
  static void KeyboardPollsFor(std::uint64_t ms) {
    for (std::uint64_t i = 0; i < ms; ++i) {
      now += 1;
      KeyboardPoll();
    }
  }
};

TEST_F(PointerQueueTest, APressAndItsReleaseInOnePumpAreEachReadOnce) {
  queue.Moved(10, 20);
  queue.ButtonsChanged(1);
  queue.ButtonsChanged(0);
  EXPECT_EQ(Reads(3), (std::vector<Seen>{{10, 20, 1}, {10, 20, 0}, {10, 20, 0}}));
}

TEST_F(PointerQueueTest, EveryPositionOfADragIsReadInOrder) {
  queue.Moved(5, 5);
  queue.ButtonsChanged(2);
  for (int x = 6; x <= 9; ++x) queue.Moved(x, 5);
  queue.ButtonsChanged(0);
  queue.Moved(100, 100);  // after the release: where the released state is shown
  EXPECT_EQ(Reads(7), (std::vector<Seen>{{5, 5, 2}, {6, 5, 2}, {7, 5, 2}, {8, 5, 2}, {9, 5, 2}, {100, 100, 0},
                                         {100, 100, 0}}));
}

TEST_F(PointerQueueTest, WithoutAButtonOnlyWhereThePointerIsNowCounts) {
  for (int x = 1; x <= 50; ++x) queue.Moved(x, 2 * x);
  EXPECT_EQ(Reads(2), (std::vector<Seen>{{50, 100, 0}, {50, 100, 0}}));
  EXPECT_TRUE(queue.Settled());
}

TEST_F(PointerQueueTest, WindowPixelsOfOneScreenPixelAreOnePosition) {
  queue.Moved(3, 3);
  queue.ButtonsChanged(1);
  queue.Moved(3, 3);
  queue.Moved(4, 3);
  queue.Moved(4, 3);
  queue.ButtonsChanged(0);
  EXPECT_EQ(Reads(3), (std::vector<Seen>{{3, 3, 1}, {4, 3, 1}, {4, 3, 0}}));
}

TEST_F(PointerQueueTest, AStateShownByAKeyboardPollIsReadByTheNextRead) {
  queue.ButtonsChanged(1);
  queue.ButtonsChanged(0);
  KeyboardPoll();
  KeyboardPoll();
  EXPECT_EQ(Reads(2), (std::vector<Seen>{{320, 240, 1}, {320, 240, 0}}));
}

TEST_F(PointerQueueTest, StatesNobodyReadsForAWhileGiveWayToTheLatest) {
  queue.ButtonsChanged(1);
  queue.ButtonsChanged(0);
  queue.ButtonsChanged(1);
  KeyboardPoll();
  KeyboardPollsFor(PointerQueue::kStaleMs - 1);
  EXPECT_FALSE(queue.Settled());
  KeyboardPollsFor(1);
  EXPECT_EQ(Reads(2), (std::vector<Seen>{{320, 240, 1}, {320, 240, 1}}));
  EXPECT_TRUE(queue.Settled());
}

// Between two polls the program may not have run at all (descheduled on a loaded machine, or in
// a pause): such a gap counts as a short one, and a click made just before it is still read.
TEST_F(PointerQueueTest, AGapBetweenPollsLosesNoClick) {
  queue.ButtonsChanged(1);
  queue.ButtonsChanged(0);
  KeyboardPoll();
  now += 10 * PointerQueue::kStaleMs;
  KeyboardPoll();
  KeyboardPollsFor(PointerQueue::kStaleMs - PointerQueue::kLongestPollGapMs - 1);
  EXPECT_EQ(Reads(2), (std::vector<Seen>{{320, 240, 1}, {320, 240, 0}}));
  EXPECT_TRUE(queue.Settled());
}

TEST_F(PointerQueueTest, AnEndlessDragKeepsItsLatestPosition) {
  queue.ButtonsChanged(1);
  for (int i = 0; i < 3 * static_cast<int>(PointerQueue::kLongest); ++i) queue.Moved(i % 640, i / 640);
  queue.ButtonsChanged(0);
  const int last = 3 * static_cast<int>(PointerQueue::kLongest) - 1;
  Seen previous{};
  int reads = 0;
  for (Seen s = Read(); s.buttons == 1; s = Read()) {
    previous = s;
    ++reads;
  }
  EXPECT_EQ(previous, (Seen{last % 640, last / 640, 1}));
  EXPECT_LE(reads, static_cast<int>(PointerQueue::kLongest));
}

}  // namespace
