// The window backend on a real X server: what xdotool does to the window arrives in the mouse
// driver and the key queue at the right screen positions, and the window shows the framebuffer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/present.h"
#include "platform/sdl/window_state.h"
#include "x_server.h"

namespace {

// A 1600 x 1200 screen holds the window at twice the size: 1280 x 960.
constexpr int kXWidth = 1600, kXHeight = 1200, kScale = 2;

test_x::XServer* server = nullptr;
unsigned long window = 0;

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!test_x::Installed("Xvfb") || !test_x::Installed("xdotool")) return;
    server = new test_x::XServer;
    std::string why;
    if (!server->Start(kXWidth, kXHeight, why)) {
      delete server;
      server = nullptr;
      FAIL() << why;
    }
    setenv("DISPLAY", server->Display().c_str(), 1);
  }
  static void TearDownTestSuite() {
    if (platform::GraphicsOpen()) platform::CloseGraph();
    delete server;
    server = nullptr;
  }

  void SetUp() override {
    if (!test_x::Installed("Xvfb") || !test_x::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_NE(server, nullptr);
    if (!platform::GraphicsOpen()) {
      std::int16_t driver = platform::VGA, mode = platform::VGAHi;
      platform::InitGraph(driver, mode, ""_cp);
      ASSERT_EQ(platform::GraphResult(), platform::grOk);
    }
    window = test_x::FindWindow(server->Display(), "Vexa 3D");
    ASSERT_NE(window, 0u);
    Xdo({"windowsize", std::to_string(window), std::to_string(640 * kScale), std::to_string(480 * kScale)});
    PollFor(200);
    platform::ClearKeyQueue();
    platform::TakeCloseRequest();
    platform::CloseRequestAnswered();
  }

  static void Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    int code;
    test_x::Run(server->Display(), args, code);
    ASSERT_EQ(code, 0) << args[1];
  }

  // Keeps the program polling, as it does while it waits, for about this long.
  static void PollFor(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
      std::int16_t x, y, b;
      platform::MouseGetState(x, y, b);
      platform::KeyPressed();
    }
  }
};

struct ClickCase {
  const char* name;
  int windowX, windowY;
  int xdotoolButton;  // 1 left, 2 middle, 3 right
  std::int16_t expectedX, expectedY, expectedButtons;
};

class Clicks : public Window, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, ArriveAsPolledStatesAtTheScreenPosition) {
  const ClickCase& c = GetParam();
  Xdo({"mousemove", "--window", std::to_string(window), std::to_string(c.windowX), std::to_string(c.windowY),
       "click", std::to_string(c.xdotoolButton)});
  // The press must be seen by a read, though it was over before the program polled at all.
  std::int16_t x = -1, y = -1, b = 0, pressX = -1, pressY = -1, pressButtons = 0;
  bool released = false;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && !released) {
    platform::MouseGetState(x, y, b);
    if (b != 0 && pressButtons == 0) {
      pressX = x;
      pressY = y;
      pressButtons = b;
    }
    released = pressButtons != 0 && b == 0;
  }
  EXPECT_EQ(pressButtons, c.expectedButtons);
  EXPECT_EQ(pressX, c.expectedX);
  EXPECT_EQ(pressY, c.expectedY);
  EXPECT_TRUE(released);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clicks,
    ::testing::Values(ClickCase{"LeftInside", 401, 301, 1, 200, 150, 1},
                      ClickCase{"RightAtTheTopLeftCorner", 0, 0, 3, 0, 0, 2},
                      ClickCase{"MiddleAtTheBottomRightCorner", 1279, 959, 2, 639, 479, 4},
                      ClickCase{"LeftOnTheLastPixelOfAScreenPixel", 21, 9, 1, 10, 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, ClicksTheProgramDoesNotReadForAWhileAreNotKeptForLater) {
  Xdo({"mousemove", "--window", std::to_string(window), "401", "301", "click", "1"});
  // Only the keyboard for a while, as a run that watches for Esc.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  while (std::chrono::steady_clock::now() < end) platform::KeyPressed();
  std::int16_t x = -1, y = -1, b = 0;
  bool pressed = false;
  for (int i = 0; i < 200; ++i) {
    platform::MouseGetState(x, y, b);
    pressed = pressed || b != 0;
  }
  EXPECT_FALSE(pressed);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
}

TEST_F(Window, TheDriverClampsTheWindowPositionToItsRange) {
  platform::MouseSetHorizontalRange(100, 200);
  platform::MouseSetVerticalRange(50, 60);
  Xdo({"mousemove", "--window", std::to_string(window), "1000", "10", "click", "1"});
  std::int16_t x = -1, y = -1, b = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && b == 0) platform::MouseGetState(x, y, b);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 50);
  PollFor(100);
  platform::MouseSetHorizontalRange(0, 639);
  platform::MouseSetVerticalRange(0, 479);
}

// Sixteen stripes of the sixteen colours, single pixels of colour 15 in the corners and one
// palette change that only the presentation can show.
void DrawPattern() {
  for (int c = 0; c < 16; ++c) {
    platform::SetFillStyle(platform::SolidFill, static_cast<std::uint16_t>(c));
    platform::Bar(static_cast<std::int16_t>(c * 40), 0, static_cast<std::int16_t>(c * 40 + 39), 479);
  }
  platform::PutPixelAbs(0, 0, 15);
  platform::PutPixelAbs(639, 479, 4);
  platform::PutPixelAbs(321, 1, 0);
  platform::SetPalette(3, 62);
}

TEST_F(Window, ShowsTheFramebufferScaledWithThePaletteApplied) {
  DrawPattern();
  PollFor(300);
  std::vector<std::uint32_t> frame(640 * 480);
  platform::RenderFrame(frame.data(), true);
  test_x::Picture shot;
  ASSERT_TRUE(test_x::Capture(server->Display(), window, shot));
  ASSERT_EQ(shot.width, 640 * kScale);
  ASSERT_EQ(shot.height, 480 * kScale);
  int wrong = 0;
  for (int y = 0; y < shot.height && wrong < 5; ++y)
    for (int x = 0; x < shot.width && wrong < 5; ++x)
      if (shot.At(x, y) != frame[static_cast<std::size_t>(y / kScale) * 640 + x / kScale]) {
        ++wrong;
        ADD_FAILURE() << "window pixel (" << x << ", " << y << ") shows " << std::hex << shot.At(x, y) << " not "
                      << frame[static_cast<std::size_t>(y / kScale) * 640 + x / kScale];
      }
  EXPECT_EQ(shot.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(shot.At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(shot.At(2, 0), 0x000000u);
  EXPECT_EQ(shot.At(3 * 40 * kScale + 5, 100), 0xFFFF55u);  // DAC register 62
}

TEST_F(Window, ThePointerIsDrawnInThePictureOnlyFromItsMasks) {
  platform::SetFillStyle(platform::SolidFill, 1);
  platform::Bar(0, 0, 639, 479);
  // A 16 x 16 block: the screen mask clears its left half, the pointer mask sets its top half.
  platform::PointerShape block{};
  for (int r = 0; r < 16; ++r) {
    block.screenMask[r] = 0x00FF;
    block.pointerMask[r] = r < 8 ? 0xFFFF : 0x0000;
  }
  block.hotX = 0;
  block.hotY = 0;
  platform::MouseSetPointerShape(block);
  platform::MouseSetPosition(300, 200);
  platform::MouseShowPointer();
  PollFor(300);
  test_x::Picture shot;
  ASSERT_TRUE(test_x::Capture(server->Display(), window, shot));
  platform::MouseHidePointer();
  auto shown = [&](int x, int y) { return shot.At(x * kScale, y * kScale); };
  const std::uint32_t blue = 0x0000AA, white = 0xFFFFFF, black = 0, xored = 0xFFFF55;  // 1 ^ 15 = 14
  EXPECT_EQ(shown(303, 203), white);   // cleared, then set
  EXPECT_EQ(shown(310, 203), xored);   // kept, then inverted
  EXPECT_EQ(shown(303, 210), black);   // cleared
  EXPECT_EQ(shown(310, 210), blue);    // kept
  EXPECT_EQ(shown(299, 199), blue);    // outside the block
  EXPECT_EQ(shown(316, 216), blue);
  EXPECT_EQ(platform::GetPixelAbs(303, 203), 1);  // the framebuffer never holds the pointer
}

TEST_F(Window, AResizedWindowCentresTheLargestWholeScale) {
  DrawPattern();
  Xdo({"windowsize", std::to_string(window), "1000", "500"});
  PollFor(300);
  test_x::Picture shot;
  ASSERT_TRUE(test_x::Capture(server->Display(), window, shot));
  ASSERT_EQ(shot.width, 1000);
  ASSERT_EQ(shot.height, 500);
  // 640 x 480 at (180, 10), black around it.
  std::vector<std::uint32_t> frame(640 * 480);
  platform::RenderFrame(frame.data(), true);
  EXPECT_EQ(shot.At(179, 250), 0u);
  EXPECT_EQ(shot.At(820, 250), 0u);
  EXPECT_EQ(shot.At(500, 9), 0u);
  EXPECT_EQ(shot.At(500, 490), 0u);
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 3) ASSERT_EQ(shot.At(180 + x, 10 + y), frame[y * 640 + x]) << x << "," << y;

  Xdo({"mousemove", "--window", std::to_string(window), "280", "60", "click", "1"});
  std::int16_t x = -1, y = -1, b = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && b == 0) platform::MouseGetState(x, y, b);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  PollFor(100);
}

TEST_F(Window, AltEnterSwitchesToFullScreenAndBack) {
  Xdo({"mousemove", "--window", std::to_string(window), "600", "400"});
  PollFor(100);
  // Xvfb has no window manager to make the window fill the screen; what can be seen is that
  // the switch is asked for, both ways, and that it is no Enter for the program.
  ASSERT_FALSE(platform::sdl::FullScreenRequested());
  Xdo({"key", "alt+Return"});
  PollFor(300);
  EXPECT_TRUE(platform::sdl::FullScreenRequested());
  Xdo({"key", "alt+Return"});
  PollFor(300);
  EXPECT_FALSE(platform::sdl::FullScreenRequested());
  Xdo({"key", "Return"});
  PollFor(300);
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 13);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_FALSE(platform::sdl::FullScreenRequested());
}

TEST_F(Window, KeysArriveAsDosCodes) {
  Xdo({"mousemove", "--window", std::to_string(window), "600", "400"});
  PollFor(100);
  Xdo({"key", "Escape", "Up", "BackSpace", "Return", "F1", "Delete"});
  Xdo({"type", "Ab 1"});
  const std::vector<int> expected = {27, 0, 72, 8, 13, 0, 59, 0, 83, 'A', 'b', ' ', '1'};
  std::vector<int> got;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && got.size() < expected.size())
    if (platform::KeyPressed()) got.push_back(platform::ReadKey());
  EXPECT_EQ(got, expected);
}

TEST_F(Window, TheCloseButtonIsACloseRequest) {
  // Polling as the main loop does while it waits, so the request is left to be taken.
  platform::SetMainLoopWaiting(true);
  ASSERT_TRUE(test_x::SendCloseRequest(server->Display(), window));
  bool requested = false;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && !requested) {
    platform::KeyPressed();
    requested = platform::TakeCloseRequest();
  }
  EXPECT_TRUE(requested);
  platform::CloseRequestAnswered();
  platform::SetMainLoopWaiting(false);
}

}  // namespace
