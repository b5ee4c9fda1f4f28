// The window backend on a real X server: what xdotool does to the window arrives in the mouse
// driver and the key queue at the right screen positions, and the window shows the framebuffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/pace.h"
#include "platform/present.h"
#include "platform/sdl/window_state.h"
#include "clock_reads.h"
#include "png_reader.h"
#include "x_server.h"

namespace {

// A 1600 x 1200 screen holds the window at twice the size: 1280 x 960.
constexpr int kXWidth = 1600, kXHeight = 1200, kScale = 2;

test_x::XServer* server = nullptr;
unsigned long window = 0;

class Window : public ::testing::Test {
 public:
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

  // The server shows a new picture some frames after it was drawn, later still on a loaded
  // machine: keep polling and capturing until the picture holds what the test expects (or ten
  // seconds pass, and the test's checks then name what is missing).
  template <class Shows>
  static bool CaptureWhen(test_x::Picture& shot, Shows shows) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      PollFor(50);
      if (test_x::Capture(server->Display(), window, shot) && shows(shot)) return true;
    }
    return test_x::Capture(server->Display(), window, shot);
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
  std::vector<std::uint32_t> frame(640 * 480);
  platform::RenderFrame(frame.data(), true);
  auto same = [&](const test_x::Picture& s) {
    if (s.width != 640 * kScale || s.height != 480 * kScale) return false;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.At(x, y) != frame[static_cast<std::size_t>(y / kScale) * 640 + x / kScale]) return false;
    return true;
  };
  test_x::Picture shot;
  ASSERT_TRUE(CaptureWhen(shot, same));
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
  test_x::Picture shot;
  auto shown = [&](int x, int y) { return shot.At(x * kScale, y * kScale); };
  ASSERT_TRUE(CaptureWhen(shot, [&](const test_x::Picture&) { return shown(303, 203) == 0xFFFFFFu; }));
  platform::MouseHidePointer();
  const std::uint32_t blue = 0x0000AA, white = 0xFFFFFF, black = 0, xored = 0xFFFF55;  // 1 ^ 15 = 14
  EXPECT_EQ(shown(303, 203), white);   // cleared, then set
  EXPECT_EQ(shown(310, 203), xored);   // kept, then inverted
  EXPECT_EQ(shown(303, 210), black);   // cleared
  EXPECT_EQ(shown(310, 210), blue);    // kept
  EXPECT_EQ(shown(299, 199), blue);    // outside the block
  EXPECT_EQ(shown(316, 216), blue);
  EXPECT_EQ(platform::GetPixelAbs(303, 203), 1);  // the framebuffer never holds the pointer
}

// The first press the program reads after a click of xdotool at the window position.
void ExpectClickLandsAt(int windowX, int windowY, std::int16_t screenX, std::int16_t screenY) {
  Window::Xdo({"mousemove", "--window", std::to_string(window), std::to_string(windowX), std::to_string(windowY),
               "click", "1"});
  std::int16_t x = -1, y = -1, b = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && b == 0) platform::MouseGetState(x, y, b);
  EXPECT_EQ(b, 1) << "click at " << windowX << "," << windowY;
  EXPECT_EQ(x, screenX) << "click at " << windowX << "," << windowY;
  EXPECT_EQ(y, screenY) << "click at " << windowX << "," << windowY;
  Window::PollFor(100);
}

// The window shows exactly the screen at (left, top), each screen pixel as scale x scale window
// pixels, and black around it.
::testing::AssertionResult ShowsTheScreen(const test_x::Picture& shot, int left, int top, int scale) {
  std::vector<std::uint32_t> frame(640 * 480);
  platform::RenderFrame(frame.data(), true);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= left && x < left + 640 * scale && y >= top && y < top + 480 * scale;
      const std::uint32_t expected =
          inside ? frame[static_cast<std::size_t>((y - top) / scale) * 640 + (x - left) / scale] : 0;
      if (shot.At(x, y) != expected)
        return ::testing::AssertionFailure() << "window pixel (" << x << ", " << y << ") shows " << std::hex
                                             << shot.At(x, y) << ", not " << expected;
    }
  return ::testing::AssertionSuccess();
}

// Polls while waiting for the window to take the size; false when it does not within seconds.
bool WaitForWindowSize(int width, int height, test_x::Picture& shot) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    Window::PollFor(50);
    if (test_x::Capture(server->Display(), window, shot) && shot.width == width && shot.height == height) {
      Window::PollFor(200);  // the picture of the new size
      return test_x::Capture(server->Display(), window, shot);
    }
  }
  return false;
}

TEST_F(Window, AResizedWindowCentresTheLargestWholeScale) {
  DrawPattern();
  Xdo({"windowsize", std::to_string(window), "1000", "500"});
  test_x::Picture shot;
  ASSERT_TRUE(WaitForWindowSize(1000, 500, shot));
  EXPECT_TRUE(ShowsTheScreen(shot, 180, 10, 1));
  ExpectClickLandsAt(280, 60, 100, 50);
}

// Without a window manager nobody answers a request to fill the screen, so the window itself
// is moved over the whole of it; the picture and the clicks follow what the server reports.
TEST_F(Window, AltEnterWithoutAWindowManagerFillsTheScreenAndComesBack) {
  DrawPattern();
  Xdo({"mousemove", "--window", std::to_string(window), "600", "400"});
  PollFor(100);
  Xdo({"key", "alt+Return"});
  test_x::Picture shot;
  ASSERT_TRUE(WaitForWindowSize(kXWidth, kXHeight, shot));
  EXPECT_TRUE(ShowsTheScreen(shot, 160, 120, 2));
  ExpectClickLandsAt(160, 120, 0, 0);
  ExpectClickLandsAt(161 + 2 * 320, 121 + 2 * 40, 320, 40);

  Xdo({"key", "alt+Return"});
  ASSERT_TRUE(WaitForWindowSize(640 * kScale, 480 * kScale, shot));
  EXPECT_TRUE(ShowsTheScreen(shot, 0, 0, kScale));
  ExpectClickLandsAt(641, 81, 320, 40);
  EXPECT_FALSE(platform::sdl::FullScreenRequested());

  // The switch is no Enter for the program; Enter alone is.
  EXPECT_FALSE(platform::KeyPressed());
  Xdo({"key", "Return"});
  PollFor(300);
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 13);
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(Window, ARefusedFullScreenRequestLeavesTheWindowedPicture) {
  test_x::SilentWindowManager manager;
  ASSERT_TRUE(manager.Start(server->Display()));
  DrawPattern();
  for (bool requested : {true, false}) {
    Xdo({"key", "alt+Return"});
    PollFor(500);
    EXPECT_EQ(platform::sdl::FullScreenRequested(), requested);
    test_x::Picture shot;
    ASSERT_TRUE(test_x::Capture(server->Display(), window, shot));
    ASSERT_EQ(shot.width, 640 * kScale);
    ASSERT_EQ(shot.height, 480 * kScale);
    EXPECT_TRUE(ShowsTheScreen(shot, 0, 0, kScale)) << (requested ? "after the request" : "after taking it back");
    ExpectClickLandsAt(641, 81, 320, 40);
  }
}

TEST_F(Window, AsksForAtLeastTheScreenSize) {
  int width = 0, height = 0;
  ASSERT_TRUE(test_x::MinimumSize(server->Display(), window, width, height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
}

// Brightness of a window pixel, 0..255.
int Level(std::uint32_t rgb) { return static_cast<int>(std::max({rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF})); }

// Without a window manager nothing keeps the window from being made smaller than the screen;
// then every screen pixel still shows: each picture pixel is the average of what it covers.
TEST_F(Window, AWindowSmallerThanTheScreenLosesNoLine) {
  // Left half: white lines one pixel wide, every third column above, every third row below;
  // right half: one colour.
  platform::SetFillStyle(platform::SolidFill, 0);
  platform::Bar(0, 0, 319, 479);
  for (int i = 0; i < 320; i += 3) {
    platform::SetFillStyle(platform::SolidFill, 15);
    platform::Bar(static_cast<std::int16_t>(i), 0, static_cast<std::int16_t>(i), 239);
    if (i < 240) platform::Bar(0, static_cast<std::int16_t>(240 + i), 319, static_cast<std::int16_t>(240 + i));
  }
  platform::SetFillStyle(platform::SolidFill, 4);
  platform::Bar(320, 0, 639, 479);
  Xdo({"windowsize", std::to_string(window), "700", "400"});
  test_x::Picture shot;
  ASSERT_TRUE(WaitForWindowSize(700, 400, shot));
  test_png::Write(::testing::TempDir() + "window-700x400.png", shot.pixels.data(), shot.width, shot.height);

  // 533 x 400 in the middle.
  const int left = 83, width = 533, height = 400;
  const double across = 640.0 / width, down = 480.0 / height;
  for (int y = 0; y < 400; y += 20) {
    EXPECT_EQ(shot.At(left - 1, y), 0u);
    EXPECT_EQ(shot.At(left + width, y), 0u);
  }
  // Each line leaves a stroke of at least a third of its light where it crosses a picture pixel
  // most; nearest-pixel sampling leaves nothing of the lines between the sampled ones.
  for (int i = 0; i < 318; i += 3) {
    const int first = static_cast<int>(i / across), last = static_cast<int>((i + 1) / across - 1e-9);
    int brightest = 0;
    for (int c = first; c <= last; ++c) brightest = std::max(brightest, Level(shot.At(left + c, 100)));
    EXPECT_GE(brightest, 85) << "screen column " << i;
    if (i >= 240) continue;
    const int firstRow = static_cast<int>((240 + i) / down), lastRow = static_cast<int>((241 + i) / down - 1e-9);
    brightest = 0;
    for (int r = firstRow; r <= lastRow && r < height; ++r) brightest = std::max(brightest, Level(shot.At(left + 100, r)));
    EXPECT_GE(brightest, 85) << "screen row " << 240 + i;
  }
  // The light is neither lost nor made up: a third of the row is lit.
  long sum = 0;
  for (int c = 0; c < 266; ++c) sum += Level(shot.At(left + c, 100));
  EXPECT_NEAR(static_cast<double>(sum) / 266, 255.0 / 3, 4);
  // Where the screen has one colour the picture has exactly that colour.
  for (int y = 10; y < 390; y += 10)
    for (int c = 270; c < width - 2; c += 7) ASSERT_EQ(shot.At(left + c, y), 0xAA0000u) << c << "," << y;
  ExpectClickLandsAt(left + 267, 200, 320, 240);
}

long ResidentKilobytes() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST_F(Window, MemoryStaysFlatOverManyResizes) {
  // The sanitizer keeps freed memory back on purpose, to catch its later use.
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer holds freed memory in quarantine";
  DrawPattern();
  // Measured each time at the same size, after the buffers of the other sizes are gone.
  std::vector<long> resident;
  for (int i = 0; i < 200; ++i) {
    Xdo({"windowsize", std::to_string(window), std::to_string(700 + i * 37 % 900), std::to_string(500 + i * 53 % 700)});
    PollFor(20);
    if (i % 25 == 24) {
      Xdo({"windowsize", std::to_string(window), "1280", "960"});
      PollFor(150);
      resident.push_back(ResidentKilobytes());
    }
  }
  const auto [least, most] = std::minmax_element(resident.begin(), resident.end());
  std::string all;
  for (long kb : resident) all += std::to_string(kb) + " ";
  EXPECT_LT(*most - *least, 2048) << "resident kB after each 25 resizes: " << all;
}

// A drag faster than the program polls: every position the window saw is read, in order, while
// the button is held.
TEST_F(Window, EveryPositionOfAFastDragIsRead) {
  const std::string id = std::to_string(window);
  std::vector<std::string> drag = {"mousemove", "--window", id, "201", "401", "mousedown", "1"};
  std::vector<int> expected = {100};
  for (int x = 110; x < 380; x += 10) {
    drag.insert(drag.end(), {"mousemove", "--window", id, std::to_string(2 * x + 1), "401"});
    expected.push_back(x);
  }
  drag.insert(drag.end(), {"mouseup", "1"});
  Xdo(drag);
  std::vector<int> read;
  bool released = false;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && !released) {
    std::int16_t x, y, b;
    platform::MouseGetState(x, y, b);
    if (b == 1) {
      if (read.empty() || read.back() != x) read.push_back(x);
      EXPECT_EQ(y, 200);
    }
    released = !read.empty() && b == 0;
  }
  EXPECT_TRUE(released);
  EXPECT_EQ(read, expected);
}

// Without a button held only where the pointer is now counts: no read hands out where it was.
TEST_F(Window, APointerMovedWithoutButtonsIsReadWhereItIsNow) {
  const std::string id = std::to_string(window);
  Xdo({"mousemove", "--window", id, "101", "101"});
  PollFor(100);
  Xdo({"mousemove", "--window", id, "301", "201", "mousemove", "--window", id, "501", "301", "mousemove", "--window",
       id, "701", "401"});
  std::int16_t x = 50, y = 50, b = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && x == 50 && y == 50) platform::MouseGetState(x, y, b);
  EXPECT_EQ(x, 350);
  EXPECT_EQ(y, 200);
}

TEST_F(Window, F12WritesTheScreenAsShownAndTheProgramNeverSeesIt) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("window-f12-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  DrawPattern();
  platform::MouseSetPosition(300, 200);
  platform::MouseShowPointer();
  Xdo({"mousemove", "--window", std::to_string(window), "601", "401"});
  PollFor(100);
  Xdo({"key", "F12"});
  PollFor(300);
  EXPECT_FALSE(platform::KeyPressed());
  Xdo({"key", "F12"});
  PollFor(300);
  EXPECT_FALSE(platform::KeyPressed());
  platform::MouseHidePointer();
  std::filesystem::current_path(before);

  std::vector<std::uint32_t> frame(640 * 480);
  platform::RenderFrame(frame.data(), false);
  test_png::Image first;
  ASSERT_TRUE(test_png::Read((folder / "VEXA0001.PNG").string(), first));
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 480);
  EXPECT_TRUE(first.pixels == frame) << "VEXA0001.PNG is not the screen without the pointer";
  EXPECT_TRUE(std::filesystem::exists(folder / "VEXA0002.PNG"));
  if (!HasFailure()) std::filesystem::remove_all(folder);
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

// The paced window: the keys that step the pace, a click made while a paced step waits, and
// which pictures the window shows with and without a pace.
class Paced : public Window {
 protected:
  void TearDown() override {
    platform::EndPacedWork();
    platform::sdl::SetPace(platform::kDefaultPaceMs);
  }
  static std::string Title() {
    int code;
    std::string name = test_x::Run(server->Display(), {"xdotool", "getwindowname", std::to_string(window)}, code);
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }
};

TEST_F(Paced, PageUpAndPageDownStepThePaceTheTitleShowsAndTheProgramNeverSeesThem) {
  platform::sdl::SetPace(500);
  EXPECT_EQ(Title(), "Vexa 3D - pace 500 ms");
  Xdo({"mousemove", "--window", std::to_string(window), "600", "400"});
  PollFor(100);
  struct Step {
    std::vector<std::string> keys;
    std::uint32_t pace;
    const char* title;
  } steps[] = {
      {{"Prior"}, 200, "Vexa 3D - pace 200 ms"},
      {{"Prior", "Prior", "Prior", "Prior", "Prior"}, 0, "Vexa 3D - no pace"},
      {{"Prior"}, 0, "Vexa 3D - no pace"},
      {{"Next"}, 10, "Vexa 3D - pace 10 ms"},
      {{"Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next", "Next"}, 5000, "Vexa 3D - pace 5000 ms"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.title);
    std::vector<std::string> args = {"key"};
    args.insert(args.end(), step.keys.begin(), step.keys.end());
    Xdo(args);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && platform::sdl::Pace() != step.pace) PollFor(20);
    PollFor(100);  // a key too many would have arrived by now
    EXPECT_EQ(platform::sdl::Pace(), step.pace);
    EXPECT_EQ(Title(), step.title);
    EXPECT_FALSE(platform::KeyPressed());
  }
}

// A press and its release that both come while paced steps wait, with no mouse read between,
// are read once each by the reads after them, however long the steps wait.
TEST_F(Paced, AClickWhileAPacedStepWaitsIsReadOnceByTheNextReads) {
  const std::string id = std::to_string(window);
  Xdo({"mousemove", "--window", id, "401", "301"});
  PollFor(100);
  platform::sdl::SetPace(60000);
  platform::BeginPacedWork(1000);  // 60 ms a step
  std::atomic<bool> clicked{false};
  std::thread click([&] {
    int code;
    test_x::Run(server->Display(), {"xdotool", "click", "1"}, code);
    clicked = true;
  });
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int steps = 0;
  while (!clicked && std::chrono::steady_clock::now() < end) {
    platform::PacedStep();
    ++steps;
  }
  click.join();
  ASSERT_TRUE(clicked);
  // Longer than a state the program does not read is kept while it only polls: paced waits are
  // no such polls.
  for (int i = 0; i < 6; ++i) platform::PacedStep();
  std::vector<std::int16_t> buttons;
  std::int16_t x = -1, y = -1, b = 0;
  for (int i = 0; i < 20; ++i) {
    platform::MouseGetState(x, y, b);
    if (i == 0) {
      EXPECT_EQ(x, 200);
      EXPECT_EQ(y, 150);
    }
    buttons.push_back(b);
  }
  platform::EndPacedWork();
  RecordProperty("paced steps during the click", steps);
  std::vector<std::int16_t> expected(20, 0);
  expected[0] = 1;
  EXPECT_EQ(buttons, expected);
}

// What the window shows while paced work draws: at no pace only what was there before it, unless
// the work has taken the program more than a frame; with a pace, its progress. After the work,
// what it drew.
struct PictureCase {
  const char* name;
  std::uint32_t pace;
  bool longWork;  // the work takes the program more than a frame's time
  bool progressShown;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PacedPicture : public Paced, public ::testing::WithParamInterface<PictureCase> {};

std::uint32_t Shown(std::uint8_t colour) {
  const platform::Rgb rgb = platform::PresentedColour(colour);
  return (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
}

// The thread's own running time, which sleeping does not add to.
std::int64_t ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

TEST_P(PacedPicture, ShowsProgressOnlyWithAPaceOrWhenItTakesLong) {
  const PictureCase& c = GetParam();
  platform::sdl::SetPace(c.pace);
  DrawPattern();
  const auto atBar = [](const test_x::Picture& s) { return s.At(300 * kScale, 300 * kScale); };
  test_x::Picture shot;
  ASSERT_TRUE(CaptureWhen(shot, [&](const test_x::Picture& s) { return atBar(s) == Shown(7); }));

  platform::BeginPacedWork(1000);
  platform::SetFillStyle(platform::SolidFill, 15);
  platform::Bar(200, 200, 400, 400);
  bool shownDuringTheWork = false;
  // Work whose progress is to be seen goes on until it is; the other polls for several frames of
  // the clock with hardly any time of the program's own.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(c.progressShown ? 20000 : 400);
  while (!shownDuringTheWork && std::chrono::steady_clock::now() < end) {
    std::int16_t x, y, b;
    platform::PacedStep();
    platform::MouseGetState(x, y, b);
    if (c.longWork) {
      // Busy for 5 ms of the program's time between two polls.
      const std::int64_t until = ThreadCpuUs() + 5000;
      while (ThreadCpuUs() < until) {
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (c.progressShown || std::chrono::steady_clock::now() + std::chrono::milliseconds(50) >= end) {
      // On a thread of its own: the time the program's thread takes decides what is shown.
      bool captured = false;
      std::thread([&] { captured = test_x::Capture(server->Display(), window, shot); }).join();
      ASSERT_TRUE(captured);
      shownDuringTheWork = atBar(shot) == Shown(15);
    }
  }
  EXPECT_EQ(shownDuringTheWork, c.progressShown);
  platform::EndPacedWork();
  EXPECT_TRUE(CaptureWhen(shot, [&](const test_x::Picture& s) { return atBar(s) == Shown(15); }))
      << "not shown after the work";
}

// A picture at no pace polls after every position of the universe, drawn or empty. Reading the
// clock at each poll cost more than the picture where the clock is a system call, so that every
// picture was shown half drawn; the clock is read now and then, as while drawing.
TEST_F(Paced, APictureAtNoPaceReadsTheClockOnlyNowAndThen) {
  platform::sdl::SetPace(0);
  PollFor(100);
  constexpr std::uint32_t kPositions = 28 * 28 * 28;
  const std::uint64_t before = test_clock::ReadsOnThisThread();
  platform::BeginPacedWork(kPositions);
  for (std::uint32_t i = 0; i < kPositions; ++i) {
    std::int16_t x, y, b;
    platform::PacedStep();
    platform::MouseGetState(x, y, b);
  }
  platform::EndPacedWork();
  const std::uint64_t reads = test_clock::ReadsOnThisThread() - before;
  RecordProperty("clock reads", static_cast<int>(reads));
  ASSERT_GT(reads, 0u) << "the clock's reads are not counted";
  EXPECT_LT(reads, kPositions / 16);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacedPicture,
                         ::testing::Values(PictureCase{"NoPace", 0, false, false},
                                           PictureCase{"NoPaceButLong", 0, true, true},
                                           PictureCase{"WithAPace", 2000, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
