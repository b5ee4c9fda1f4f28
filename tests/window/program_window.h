// The finished program in a real window, for the tests that drive it: a private X server, the
// program started in a folder of the test's own, its window's picture compared with the screens
// the same program shows on the headless backend, and clicks and keys made with xdotool.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "png_reader.h"
#include "x_server.h"

namespace program_window {

namespace fs = std::filesystem;

constexpr int kScale = 2;  // the window on a 1600 x 1200 screen

struct Program {
  const char* name;
  const char* path;
  const char* runner;
};

inline void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

struct Box {
  int x1, y1, x2, y2;
};

// Where the screen stands in the window, and how large its pixels are.
struct Placement {
  int left = 0, top = 0, scale = kScale;
};

// The screen pixels in which the window shows something else than the reference, as a box.
inline bool Differences(const test_x::Picture& shot, const test_png::Image& reference, Box& box, Placement at = {}) {
  box = {640, 480, -1, -1};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (shot.At(at.left + x * at.scale, at.top + y * at.scale) !=
          reference.pixels[static_cast<std::size_t>(y) * 640 + x]) {
        box.x1 = std::min(box.x1, x);
        box.y1 = std::min(box.y1, y);
        box.x2 = std::max(box.x2, x);
        box.y2 = std::max(box.y2, y);
      }
  return box.x2 >= 0;
}

// Differences only where the pointer may stand.
inline bool AsShownHeadless(const test_x::Picture& shot, const test_png::Image& reference, Box& box,
                            Placement at = {}) {
  return !Differences(shot, reference, box, at) || (box.x2 - box.x1 < 16 && box.y2 - box.y1 < 16);
}

// The window's picture at the screen's own size, as a PNG.
inline bool WritePicture(const test_x::Picture& shot, const fs::path& path) {
  std::vector<std::uint32_t> screen(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) screen[static_cast<std::size_t>(y) * 640 + x] = shot.At(x * kScale, y * kScale);
  return test_png::Write(path.string(), screen.data(), 640, 480);
}

inline bool SameIn(const test_x::Picture& a, const test_x::Picture& b, Box area) {
  for (int y = area.y1; y <= area.y2; ++y)
    for (int x = area.x1; x <= area.x2; ++x)
      if (a.At(x * kScale, y * kScale) != b.At(x * kScale, y * kScale)) return false;
  return true;
}

class ProgramWindow : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    if (!test_x::Installed("Xvfb") || !test_x::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    std::string why;
    ASSERT_TRUE(server_.Start(1600, 1200, why)) << why;
    // A folder of each test process's own: the tests of one program run side by side, and so do
    // the test runs of other checkouts on the same machine. Its name has eight characters at
    // most, so the file selector shows it as it is: a longer one is shown by a short alias that
    // depends on the other folders there at that moment, and the headless reference and the
    // window could differ.
    char name[16];
    std::snprintf(name, sizeof name, "VX%06X", static_cast<unsigned>(getpid()) & 0xFFFFFFu);
    folder_ = fs::path(::testing::TempDir()) / name;
    RecordProperty("folder", folder_.string());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (pid_ > 0 && test_x::WaitForExit(pid_, 0) == -2) {
      kill(pid_, SIGKILL);
      test_x::WaitForExit(pid_, 5000);
    }
    server_.Stop();
    // A failed test leaves its pictures for a look.
    if (!HasFailure()) fs::remove_all(folder_);
  }

  // Starts the program (or another executable of it) in its window; the window's id, 0 when
  // none appeared.
  unsigned long SpawnProgram(std::vector<std::string> args = {}, const std::string& executable = {}) {
    args.insert(args.begin(), executable.empty() ? std::string(GetParam().path) : executable);
    pid_ = test_x::Spawn(server_.Display(), args, folder_.string());
    if (pid_ <= 0) return 0;
    unsigned long window = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (window == 0 && std::chrono::steady_clock::now() < end) {
      window = test_x::FindWindow(server_.Display(), "Vexa 3D");
      if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return window;
  }

  // Waits until the window's picture passes the test, taking a new screenshot each time. SDL may
  // replace the window it first shows by another one with the same title while it sets up its
  // renderer: a window that can no longer be captured is looked up again.
  template <typename Test>
  bool WaitForPicture(unsigned long& window, test_x::Picture& shot, Test test, int width = 640 * kScale,
                      int height = 480 * kScale) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      if (!test_x::Capture(server_.Display(), window, shot)) {
        if (const unsigned long now = test_x::FindWindow(server_.Display(), "Vexa 3D"); now != 0) window = now;
      } else if (shot.width == width && shot.height == height && test(shot)) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Waits until the window shows the reference, apart from the pointer; the failure names where
  // the window differs.
  ::testing::AssertionResult WaitForScreen(unsigned long& window, const test_png::Image& reference,
                                           test_x::Picture& shot, Placement at = {}, int width = 640 * kScale,
                                           int height = 480 * kScale) {
    Box box{};
    if (WaitForPicture(window, shot, [&](const test_x::Picture& s) { return AsShownHeadless(s, reference, box, at); },
                       width, height))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window is " << shot.width << " x " << shot.height
                                         << " and differs in (" << box.x1 << ", " << box.y1 << ")-(" << box.x2
                                         << ", " << box.y2 << ")";
  }

  // The program's screens taken by the same program on the headless backend: a script that
  // writes them into folder_/out, run in folder_ as the program is, so that what shows the
  // current directory (the file selector) shows the same.
  void TakeReferences(const std::string& script) {
    std::ofstream((folder_ / "reference.script").string()) << script;
    pid_t runner = test_x::Spawn(server_.Display(), {GetParam().runner, "reference.script", "out"}, folder_.string());
    ASSERT_GT(runner, 0);
    ASSERT_EQ(test_x::WaitForExit(runner, 60000), 0);
  }
  void ReadReference(const char* name, test_png::Image& image) {
    ASSERT_TRUE(test_png::Read((folder_ / "out" / (std::string(name) + ".png")).string(), image)) << name;
  }

  // DATEI, "Programm beenden", "JA" from the main screen: the program ends with exit code 0.
  void QuitThroughTheMenu(unsigned long& window, const test_x::Picture& main) {
    const Box menu{10, 32, 240, 162}, yes{270, 250, 310, 270};
    Click(window, 50, 15);  // DATEI
    test_x::Picture withMenu;
    ASSERT_TRUE(WaitForPicture(window, withMenu, [&](const test_x::Picture& s) { return !SameIn(s, main, menu); }))
        << "the DATEI menu did not open";
    Click(window, 120, 146);  // "Programm beenden", the last entry
    test_x::Picture asking;
    ASSERT_TRUE(WaitForPicture(window, asking, [&](const test_x::Picture& s) { return !SameIn(s, withMenu, yes); }))
        << "the quit question did not appear";
    Click(window, 290, 260);  // "JA"
    EXPECT_EQ(test_x::WaitForExit(pid_, 20000), 0);
    pid_ = -1;
  }

  // button: 1 left, 3 right.
  void Click(unsigned long window, int screenX, int screenY, int button = 1) {
    int code;
    test_x::Run(server_.Display(),
                {"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(screenX * kScale + 1),
                 std::to_string(screenY * kScale + 1), "click", std::to_string(button)},
                code);
    ASSERT_EQ(code, 0);
  }

  void Key(const std::string& key) {
    int code;
    test_x::Run(server_.Display(), {"xdotool", "key", key}, code);
    ASSERT_EQ(code, 0);
  }

  // A fixture of the end-to-end tests (a path below tests/e2e/) copied into folder_.
  void CopyFixture(const std::string& path) {
    const fs::path from = fs::path(VEXA_E2E_FIXTURES) / path;
    std::error_code error;
    fs::copy_file(from, folder_ / from.filename(), fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << from << ": " << error.message();
  }

  void StopProgram() {
    if (pid_ > 0 && test_x::WaitForExit(pid_, 0) == -2) {
      kill(pid_, SIGKILL);
      test_x::WaitForExit(pid_, 5000);
    }
    pid_ = -1;
  }

  // Waits until the program has written a whole PNG of this name into its folder.
  bool WaitForPng(const std::string& name, test_png::Image& image) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      if (fs::exists(folder_ / name) && test_png::Read((folder_ / name).string(), image)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  test_x::XServer server_;
  fs::path folder_;
  pid_t pid_ = -1;
};

}  // namespace program_window
