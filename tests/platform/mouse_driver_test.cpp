// The mouse driver: show count, range and clamping, polling, shapes, and the pointer drawn
// over a frame by the AND/XOR rule.
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/mouse_driver.h"
#include "platform_fixture.h"

namespace {

using namespace platform;
using namespace platform_test;

// Checks the mouse driver's state through its calls, then the pointer pixels that CompositePointer
// writes into buffers the tests own, one byte per pixel. ScreenTest::SetUp resets the headless
// backend and opens a graphics screen before each test, and the tests that loop over cases also
// call MouseResetDriver, so that one case's show count, range and shape do not reach the next.
// Movement by the user comes in through MouseMovedTo or headless::QueueMouse, movement by the
// program through MouseSetPosition, and MouseGetState reads both back. To be drawn, the pointer
// must be shown before CompositePointer is called.
class MouseDriverTest : public ScreenTest {};

TEST_F(MouseDriverTest, FreshDriverIsHiddenWithItsOwnPointerAtTheCentre) {
  EXPECT_EQ(MouseShowCount(), -1);
  EXPECT_FALSE(MousePointerShown());
  EXPECT_FALSE(MouseShapeInstalled());
  std::int16_t x, y, b;
  MouseGetState(x, y, b);
  // The centre is half of 640 and half of 480, while the range read below ends at the last pixel,
  // 639 and 479.
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  EXPECT_EQ(b, 0);
  std::int16_t x1, y1, x2, y2;
  MouseRange(x1, y1, x2, y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 639);
  EXPECT_EQ(y2, 479);
}

// 'S' shows (function 1), 'H' hides (function 2).
TEST_F(MouseDriverTest, ShowCountRisesToZeroAtMostAndFallsWithoutLimit) {
  struct Case {
    const char* calls;
    int count;
  };
  // Each case starts from the -1 of a reset. "SSH" gives 0, 0, -1: the second show is not stored
  // up, so a single hide is enough to hide the pointer. "HHHSSS" sinks to -4 and climbs back only
  // to -1, still hidden after as many shows as hides.
  const Case kCases[] = {{"", -1},   {"S", 0},   {"SS", 0},    {"SSH", -1},
                         {"H", -2},  {"HS", -1}, {"HSS", 0},   {"HHSS", -1},
                         {"SHS", 0}, {"SHH", -2}, {"HHHSSS", -1}};
  for (const Case& c : kCases) {
    MouseResetDriver();
    for (const char* p = c.calls; *p; ++p) (*p == 'S') ? MouseShowPointer() : MouseHidePointer();
    EXPECT_EQ(MouseShowCount(), c.count) << c.calls;
    EXPECT_EQ(MousePointerShown(), c.count == 0) << c.calls;
  }
}

TEST_F(MouseDriverTest, PositionStaysInsideTheRange) {
  struct Case {
    const char* name;
    // The two ends may come in either order: 300, 50 means the same range as 50, 300.
    std::int16_t xa, xb, ya, yb;  // range ends in the order given
    int moveX, moveY;             // where the user moves the pointer
    int x, y;                     // where the driver reports it
  };
  // A coordinate outside the range moves to the nearest end, each axis on its own: 1000, -40 in
  // 50..300 by 20..200 becomes 300, 20. A range wider than the screen is itself cut to 0..639 and
  // 0..479, so 2000, -2000 becomes 639, 0.
  const Case kCases[] = {
      {"inside", 0, 639, 0, 479, 100, 200, 100, 200},
      {"left of the range", 50, 300, 20, 200, 10, 100, 50, 100},
      {"below the range", 50, 300, 20, 200, 100, 450, 100, 200},
      {"corner beyond", 50, 300, 20, 200, 1000, -40, 300, 20},
      {"ends given high first", 300, 50, 200, 20, 1000, 1000, 300, 200},
      {"whole screen high first", 639, 0, 479, 0, -5, 900, 0, 479},
      {"one point", 77, 77, 88, 88, 0, 0, 77, 88},
      {"range beyond the screen", -100, 1000, -100, 1000, 2000, -2000, 639, 0},
  };
  for (const Case& c : kCases) {
    MouseResetDriver();
    MouseSetHorizontalRange(c.xa, c.xb);
    MouseSetVerticalRange(c.ya, c.yb);
    MouseMovedTo(c.moveX, c.moveY);
    std::int16_t x, y, b;
    MouseGetState(x, y, b);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
    // The pointer already stands at the clamped spot, so a call that stored the raw position would
    // move it away and fail the checks below.
    MouseSetPosition(static_cast<std::int16_t>(c.moveX), static_cast<std::int16_t>(c.moveY));
    MouseGetState(x, y, b);
    EXPECT_EQ(x, c.x) << c.name << " (set by the program)";
    EXPECT_EQ(y, c.y) << c.name << " (set by the program)";
  }
}

TEST_F(MouseDriverTest, NarrowingTheRangePullsThePointerIn) {
  // Nothing moves the pointer once the ranges are set, so 600 has to become 200 and 400 has to
  // become 60 without any new movement.
  MouseSetPosition(600, 400);
  MouseSetHorizontalRange(100, 200);
  MouseSetVerticalRange(50, 60);
  std::int16_t x, y, b;
  MouseGetState(x, y, b);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 60);
}

TEST_F(MouseDriverTest, ReadingTheStatePollsTheBackendFirst) {
  headless::QueueMouse(10, 20, 3, 1);
  headless::QueueMouse(30, 40, 1, 1);
  // Taken after the queueing, so that the difference below counts the poll of the first read
  // alone.
  const std::uint64_t polls = headless::PollCount();
  std::int16_t x, y, b;
  MouseGetState(x, y, b);
  EXPECT_EQ(headless::PollCount(), polls + 1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(b, 3);
  // One read uses up one queued state, so the second state shows only now, even though both were
  // waiting before the first read.
  MouseGetState(x, y, b);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(b, 1);
}

TEST_F(MouseDriverTest, EveryFunctionIsCounted) {
  PointerShape shape{};
  MouseShowPointer();
  MouseShowPointer();
  MouseHidePointer();
  std::int16_t x, y, b;
  MouseGetState(x, y, b);
  MouseSetPosition(1, 1);
  MouseSetHorizontalRange(0, 10);
  MouseSetVerticalRange(0, 10);
  MouseSetVerticalRange(0, 10);
  MouseSetPointerShape(shape);
  // Indexed by function number: show is 1, hide 2, state 3, position 4, horizontal range 7,
  // vertical range 8 and shape 9. Repeated calls add up even when they change nothing, as the
  // second show and the second vertical range do.
  const std::uint32_t kExpected[10] = {0, 2, 1, 1, 1, 0, 0, 1, 2, 1};
  for (int f = 0; f <= 9; ++f) EXPECT_EQ(MouseFunctionCalls(f), kExpected[f]) << "function " << f;
  EXPECT_EQ(MouseFunctionCalls(33), 0u);
  MouseResetDriver();
  EXPECT_EQ(MouseFunctionCalls(1), 0u);
}

TEST_F(MouseDriverTest, InstalledShapeReplacesTheDriversOwn) {
  // Held as a copy, so that it still has the driver's own shape after another one is installed.
  const PointerShape defaultShape = MouseCurrentShape();
  PointerShape shape{};
  for (int r = 0; r < 16; ++r) {
    // Each row gets its own pattern, 0x3333 and 0xF0F3 for row 3, so swapped rows or swapped masks
    // would be noticed. The largest product, 0x1111 * 15, is 0xFFFF and still fits 16 bits.
    shape.screenMask[r] = static_cast<std::uint16_t>(0x1111 * r);
    shape.pointerMask[r] = static_cast<std::uint16_t>(0xF0F0 ^ r);
  }
  shape.hotX = 5;
  shape.hotY = 0;
  MouseSetPointerShape(shape);
  EXPECT_TRUE(MouseShapeInstalled());
  const PointerShape& now = MouseCurrentShape();
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(now.screenMask[r], shape.screenMask[r]);
    EXPECT_EQ(now.pointerMask[r], shape.pointerMask[r]);
  }
  EXPECT_EQ(now.hotX, 5);
  MouseResetDriver();
  EXPECT_FALSE(MouseShapeInstalled());
  EXPECT_EQ(MouseCurrentShape().screenMask[3], defaultShape.screenMask[3]);
}

// Row 0 of the shape holds the four cases in columns 0..3; every other bit leaves the screen.
PointerShape FourCaseShape(std::int16_t hotX, std::int16_t hotY) {
  PointerShape s{};
  for (int r = 0; r < 16; ++r) {
    s.screenMask[r] = 0xFFFF;
    s.pointerMask[r] = 0x0000;
  }
  // column:           0 keep, 1 black, 2 white, 3 invert
  s.screenMask[0] = 0b1001'1111'1111'1111;
  // The highest bit is column 0. Screen mask and pointer mask bits of 1 and 0 keep the pixel, 0
  // and 0 give 0, 0 and 1 give 15, and 1 and 1 give the pixel XOR 15.
  s.pointerMask[0] = 0b0011'0000'0000'0000;
  s.hotX = hotX;
  s.hotY = hotY;
  return s;
}

TEST_F(MouseDriverTest, PointerIsCompositedByTheAndXorRule) {
  struct Case {
    std::uint8_t screen;
    std::uint8_t keep, black, white, invert;
  };
  // The last value is the screen colour XOR 15: 6 becomes 9 and 10 becomes 5.
  for (const Case& c : {Case{6, 6, 0, 15, 9}, Case{0, 0, 0, 15, 15}, Case{15, 15, 0, 15, 0}, Case{10, 10, 0, 15, 5}}) {
    std::vector<std::uint8_t> frame(kScreenWidth * kScreenHeight, c.screen);
    // Has to come before the shape and the show: a reset drops the installed shape and returns the
    // count to -1, from where one show reaches 0.
    MouseResetDriver();
    MouseSetPointerShape(FourCaseShape(2, 3));
    MouseSetPosition(102, 53);  // the shape's top-left lands at (100, 50)
    MouseShowPointer();
    CompositePointer(frame.data());
    const std::uint8_t* row = frame.data() + 50 * kScreenWidth;
    EXPECT_EQ(row[100], c.keep) << "screen " << int(c.screen);
    EXPECT_EQ(row[101], c.black) << "screen " << int(c.screen);
    EXPECT_EQ(row[102], c.white) << "screen " << int(c.screen);
    EXPECT_EQ(row[103], c.invert) << "screen " << int(c.screen);
    // Nothing else changed.
    int changed = 0;
    for (std::uint8_t p : frame) changed += p != c.screen;
    // A drawn pixel may equal the background, so the number varies: three pixels change over 6,
    // but only two over 0, where black is no change.
    EXPECT_EQ(changed, (c.black != c.screen) + (c.white != c.screen) + (c.invert != c.screen));
  }
}

TEST_F(MouseDriverTest, HiddenPointerIsNotComposited) {
  std::vector<std::uint8_t> frame(kScreenWidth * kScreenHeight, 4);
  MouseSetPointerShape(FourCaseShape(0, 0));
  MouseSetPosition(100, 50);
  CompositePointer(frame.data());
  // Column 1 of the shape is the black case, so a drawn pointer would have turned this 4 into 0.
  EXPECT_EQ(frame[50 * kScreenWidth + 101], 4);
}

// A pointer hanging over any edge is cut there; a guard behind the frame stays untouched.
TEST_F(MouseDriverTest, PointerIsClippedAtTheScreenEdges) {
  PointerShape solid{};
  for (int r = 0; r < 16; ++r) {
    // A zero screen mask with a full pointer mask paints 15 in all 256 pixels, so any missing or
    // stray pixel shows.
    solid.screenMask[r] = 0x0000;
    solid.pointerMask[r] = 0xFFFF;
  }
  struct Case {
    std::int16_t hotX, hotY, x, y;
  };
  // What remains visible is 8 x 8 pixels, then one pixel, then columns 0..3 of row 479, then
  // columns 630..639 of rows 0..2.
  for (const Case& c : {Case{8, 8, 0, 0}, Case{0, 0, 639, 479}, Case{15, 0, 3, 479}, Case{0, 15, 630, 2}}) {
    constexpr std::size_t kPixels = kScreenWidth * kScreenHeight;
    // The guard is 4096 bytes on both sides, a little over six rows, so a row drawn just above or
    // just below the frame lands in it.
    std::vector<std::uint8_t> buffer(kPixels + 2 * 4096, 2);
    std::uint8_t* frame = buffer.data() + 4096;
    MouseResetDriver();
    solid.hotX = c.hotX;
    solid.hotY = c.hotY;
    MouseSetPointerShape(solid);
    MouseSetPosition(c.x, c.y);
    MouseShowPointer();
    CompositePointer(frame);
    const int left = c.x - c.hotX, top = c.y - c.hotY;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      // Signed, because bytes of the front guard have negative offsets.
      const std::ptrdiff_t off = static_cast<std::ptrdiff_t>(i) - 4096;
      bool covered = false;
      if (off >= 0 && off < static_cast<std::ptrdiff_t>(kPixels)) {
        const int px = static_cast<int>(off % kScreenWidth), py = static_cast<int>(off / kScreenWidth);
        // Columns are tested as well as rows, so a pixel that ran past column 639 into the start
        // of the next row counts as an error.
        covered = px >= left && px < left + 16 && py >= top && py < top + 16;
      }
      ASSERT_EQ(buffer[i], covered ? 15 : 2) << "pointer at " << c.x << "," << c.y << " offset " << off;
    }
  }
}

// The driver's own pointer before any shape is installed is an arrow with its tip at the hot
// spot: the tip pixel is drawn, the area far right of it is not.
TEST_F(MouseDriverTest, DefaultPointerIsDrawnAtItsHotSpot) {
  std::vector<std::uint8_t> frame(kScreenWidth * kScreenHeight, 1);
  MouseSetPosition(200, 200);
  MouseShowPointer();
  CompositePointer(frame.data());
  const PointerShape& s = MouseCurrentShape();
  int changed = 0;
  for (int r = 0; r < 16; ++r)
    for (int col = 0; col < 16; ++col) {
      // At 200, 200 the whole 16 x 16 shape lies on the screen, so these indices need no clipping.
      const int x = 200 - s.hotX + col, y = 200 - s.hotY + r;
      changed += frame[y * kScreenWidth + x] != 1;
    }
  EXPECT_GT(changed, 10);
  EXPECT_NE(frame[(200 + 1) * kScreenWidth + 200 + 1], 1);
  EXPECT_EQ(frame[(200 + 1) * kScreenWidth + 200 + 15], 1);
}

TEST_F(MouseDriverTest, PresenceComesFromTheBackend) {
  EXPECT_TRUE(MouseDriverInstalled());
  headless::SetMousePresent(false);
  EXPECT_FALSE(MouseDriverInstalled());
}

}  // namespace
