// "Start" in the real window as a person uses it, on a 28 x 28 x 28 universe. At the default
// pace a click at any moment a person makes it after releasing "GO" falls into the picture and
// switches "WARTEN", and a right click ends the run after the picture it falls into. Without a
// pace the window shows only whole pictures: whatever moment a screenshot is taken at, it is one
// of the frames that vexa3d-run writes of the same universe and generations.
//
// Only vexa3d: the pace is the window backend's, the same for both programs, and the frames of
// vexa3d-run are those of vexa3d's arithmetic.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "harness/glyphs.h"
#include "png_reader.h"
#include "program_window.h"
#include "x_server.h"

namespace {

using namespace program_window;
using Clock = std::chrono::steady_clock;

// A tenth of the cells blue, the same ones every time.
void WriteSoup(const fs::path& path) {
  std::vector<char> bytes = {static_cast<char>(0xFF), 28, 28, 28};
  std::mt19937 engine(2024);
  for (int i = 0; i < 28 * 28 * 28; ++i) bytes.push_back(engine() % 10 == 0 ? 1 : 0);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The notice box of a text: centred, as wide as the text and 20 pixels either side.
Box NoticeBox(const char* text) {
  const int half = 8 * static_cast<int>(std::strlen(text)) / 2;
  return {320 - half - 20, 200, 320 + half + 20, 254};
}

constexpr Box kGoAbBox{589, 439, 639, 479};

bool ShowsIn(const test_x::Picture& shot, const test_png::Image& reference, Box area) {
  for (int y = area.y1; y <= area.y2; ++y)
    for (int x = area.x1; x <= area.x2; ++x)
      if (shot.At(x * kScale, y * kScale) != reference.pixels[static_cast<std::size_t>(y) * 640 + x]) return false;
  return true;
}

// The generation counter of the status panel, black on grey; -1 where it cannot be read.
int Counter(const test_x::Picture& shot) {
  std::vector<std::uint8_t> black(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      black[static_cast<std::size_t>(y) * 640 + x] = shot.At(x * kScale, y * kScale) == 0 ? 0 : 14;
  const std::string text = harness::ReadText(black.data(), 54, 65, 5, 0);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos || text.find_first_not_of("0123456789", first) != std::string::npos) return -1;
  return std::stoi(text.substr(first));
}

class PacedRun : public ProgramWindow {
 protected:
  // Runs xdotool with these words; how long it took, in milliseconds.
  long Xdo(std::vector<std::string> words) {
    words.insert(words.begin(), "xdotool");
    const auto start = Clock::now();
    int code;
    test_x::Run(server_.Display(), words, code);
    EXPECT_EQ(code, 0) << words[1];
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  }
  std::vector<std::string> At(int x, int y) const {
    return {"mousemove", "--window", std::to_string(window_), std::to_string(x * kScale + 1),
            std::to_string(y * kScale + 1)};
  }
  // Takes screenshots until one passes the test, for at most `seconds`.
  template <typename Test>
  bool Within(double seconds, test_x::Picture& shot, Test test) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    while (Clock::now() < end) {
      if (test_x::Capture(server_.Display(), window_, shot) && shot.width == 640 * kScale && test(shot)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  bool NoticeShown(test_x::Picture& shot, const test_png::Image& notice, const char* text, double seconds = 10) {
    return Within(seconds, shot, [&](const test_x::Picture& s) { return ShowsIn(s, notice, NoticeBox(text)); });
  }
  std::string Title() {
    int code;
    std::string name = test_x::Run(server_.Display(), {"xdotool", "getwindowname", std::to_string(window_)}, code);
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

  unsigned long window_ = 0;
};

// The notices and the "GO AB" box as the program draws them on the headless backend, where a
// script holds the buttons for a number of polls.
constexpr const char* kRunReferences =
    "settle 500\ndrop SOUP.BLD\nsettle 5000\nmouse 320 240\nsettle\nscreenshot loaded\n"
    "click 50 455\nmouse 300 300 left 3\nscreenshot warten-off\nmouse 300 300\n"
    "mouse 300 300 left 3\nscreenshot warten-on\nmouse 300 300\nsettle 5000\nscreenshot go-ab\n"
    "click 300 300\nmouse 300 300 right 3\nscreenshot abbruch-on\nmouse 300 300\nsettle 5000\n";

TEST_P(PacedRun, AtTheDefaultPaceAClickAfterGoSwitchesWartenAndARightClickEndsTheRun) {
  WriteSoup(folder_ / "SOUP.BLD");
  TakeReferences(kRunReferences);
  if (HasFatalFailure()) return;
  test_png::Image loaded, wartenOff, wartenOn, goAb, abbruchOn;
  ReadReference("loaded", loaded);
  ReadReference("warten-off", wartenOff);
  ReadReference("warten-on", wartenOn);
  ReadReference("go-ab", goAb);
  ReadReference("abbruch-on", abbruchOn);
  if (HasFatalFailure()) return;

  window_ = SpawnProgram({"SOUP.BLD"});
  ASSERT_NE(window_, 0u) << "no window appeared";
  test_x::Picture shot;
  ASSERT_TRUE(WaitForScreen(window_, loaded, shot)) << "the loaded universe";
  EXPECT_EQ(Title(), "Vexa 3D - pace 500 ms");
  const auto goAbShown = [&](const test_x::Picture& s) { return ShowsIn(s, goAb, kGoAbBox); };
  Click(window_, 50, 455);  // "Start"
  ASSERT_TRUE(Within(20, shot, goAbShown)) << "the first picture did not end in the \"GO AB\" box";

  // The press follows the release of "GO" by the delay, as xdotool times it. A trial counts when
  // xdotool kept its time; one that a busy machine made late is made again.
  std::mt19937 engine(24);
  std::vector<int> delays = {300, 20};
  while (delays.size() < 20) delays.push_back(20 + static_cast<int>(engine() % 281));
  constexpr long kSlackMs = 100;
  int late = 0;
  for (std::size_t trial = 0; trial < delays.size();) {
    const int delay = delays[trial];
    SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(delay) + " ms after GO");
    // xdotool's own click waits after the release; a press and a release do not.
    std::vector<std::string> words = At(300, 300);
    for (const char* w : {"mousedown", "1", "mouseup", "1", "sleep"}) words.push_back(w);
    words.push_back(std::to_string(delay / 1000.0));
    words.push_back("mousedown");
    words.push_back("1");
    const long took = Xdo(words);
    const auto pressed = Clock::now();
    const bool timely = took <= delay + kSlackMs;
    // Held until the notice is seen, and for 100 ms at least.
    const bool switched = NoticeShown(shot, wartenOff, "DEAKTIVIERT", timely ? 10 : 3);
    std::this_thread::sleep_until(pressed + std::chrono::milliseconds(100));
    Xdo({"mouseup", "1"});
    if (switched) {
      // The pictures follow each other now; a press in any of them switches the pause on again.
      Xdo({"mousedown", "1"});
      const bool on = NoticeShown(shot, wartenOn, "AKTIVIERT");
      Xdo({"mouseup", "1"});
      ASSERT_TRUE(on) << "\"WARTEN\" did not come back on";
    } else {
      ASSERT_FALSE(timely) << "the press " << delay << " ms after the release of GO did not switch \"WARTEN\"";
    }
    ASSERT_TRUE(Within(20, shot, goAbShown)) << "no \"GO AB\" box after the picture";
    if (timely) {
      ++trial;
    } else {
      ASSERT_LT(++late, 20) << "the machine is too busy to keep the time of a press";
    }
  }
  RecordProperty("trials made again", late);

  // "WARTEN" off, then a right click during the pictures that follow: the run ends after the
  // picture of the generation it fell into.
  std::vector<std::string> words = At(300, 300);
  for (const char* w : {"mousedown", "1", "mouseup", "1", "sleep", "0.1", "mousedown", "1"}) words.push_back(w);
  Xdo(words);
  ASSERT_TRUE(NoticeShown(shot, wartenOff, "DEAKTIVIERT")) << "\"WARTEN\" did not go off";
  Xdo({"mouseup", "1"});
  Xdo({"mousedown", "3"});
  const bool aborting = NoticeShown(shot, abbruchOn, "AKTIVIERT");
  const int generation = Counter(shot);
  Xdo({"mouseup", "3"});
  ASSERT_TRUE(aborting) << "no \"ABBRUCH\" notice";
  ASSERT_GT(generation, 0);
  // Three pictures' time without another generation, and the main loop answers again.
  test_x::Picture ended;
  ASSERT_TRUE(
      Within(10, ended, [&](const test_x::Picture& s) { return !ShowsIn(s, abbruchOn, NoticeBox("AKTIVIERT")); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(test_x::Capture(server_.Display(), window_, ended));
  EXPECT_EQ(Counter(ended), generation);
  EXPECT_FALSE(ShowsIn(ended, goAb, kGoAbBox));
  QuitThroughTheMenu(window_, ended);
}

TEST_P(PacedRun, WithoutAPaceTheWindowShowsOnlyWholePictures) {
  WriteSoup(folder_ / "SOUP.BLD");
  int code;
  // A rule under which the soup goes on changing for thousands of generations.
  test_x::Run(server_.Display(), {VEXA3D_RUN, "--make-rules", "S4..7/B5,6", (folder_ / "LIFE.KFG").string()}, code);
  ASSERT_EQ(code, 0);
  TakeReferences(
      "settle 500\ndrop SOUP.BLD\nsettle 5000\ndrop LIFE.KFG\nsettle 2000\nmouse 320 240\nsettle\nscreenshot loaded\n"
      "click 50 455\nmouse 300 300 left 3\nscreenshot warten-off\nmouse 300 300\nsettle\n");
  if (HasFatalFailure()) return;
  test_png::Image loaded, wartenOff;
  ReadReference("loaded", loaded);
  ReadReference("warten-off", wartenOff);
  if (HasFatalFailure()) return;

  // A slow pace to switch the pause off in the first picture, then none.
  window_ = SpawnProgram({"SOUP.BLD", "LIFE.KFG", "--pace", "2000"});
  ASSERT_NE(window_, 0u) << "no window appeared";
  test_x::Picture shot;
  ASSERT_TRUE(WaitForScreen(window_, loaded, shot)) << "the loaded universe";
  Click(window_, 50, 455);  // "Start"
  std::vector<std::string> words = At(300, 300);
  words.push_back("mousedown");
  words.push_back("1");
  Xdo(words);
  ASSERT_TRUE(NoticeShown(shot, wartenOff, "DEAKTIVIERT")) << "\"WARTEN\" did not go off";
  Xdo({"mouseup", "1"});
  std::vector<std::string> faster = {"key"};
  for (int i = 0; i < 8; ++i) faster.push_back("Prior");  // 2000 ms down to none
  Xdo(faster);
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (Title() != "Vexa 3D - no pace" && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(Title(), "Vexa 3D - no pace");
  // The picture under way when the pace went was drawn in part with it: the one after the next
  // is the first to be drawn wholly without.
  ASSERT_TRUE(test_x::Capture(server_.Display(), window_, shot));
  const int paced = Counter(shot);
  ASSERT_GT(paced, 0);
  ASSERT_TRUE(Within(10, shot, [&](const test_x::Picture& s) { return Counter(s) >= paced + 2; }));

  std::vector<test_x::Picture> shots(20);
  for (test_x::Picture& s : shots) ASSERT_TRUE(test_x::Capture(server_.Display(), window_, s));
  words = At(300, 300);
  words.push_back("click");
  words.push_back("3");
  Xdo(words);
  // Ended: the counter stands.
  int last = -1;
  ASSERT_TRUE(Within(20, shot, [&](const test_x::Picture& s) {
    const int now = Counter(s);
    const bool stands = now > 0 && now == last;
    last = now;
    if (!stands) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return stands;
  })) << "the run did not end";

  const fs::path frames = folder_ / "frames";
  test_x::Run(server_.Display(),
              {VEXA3D_RUN, (folder_ / "SOUP.BLD").string(), "--rules", (folder_ / "LIFE.KFG").string(),
               "--generations", std::to_string(last), "--frames", frames.string()},
              code);
  ASSERT_EQ(code, 0);
  int distinct = 0, previous = -1;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE("screenshot " + std::to_string(i));
    const int g = Counter(shots[i]);
    ASSERT_GT(g, paced) << "no generation counter";
    ASSERT_LE(g, last);
    distinct += g != previous;
    previous = g;
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", g);
    test_png::Image frame;
    ASSERT_TRUE(test_png::Read((frames / name).string(), frame)) << name;
    Box box{};
    const bool differs = Differences(shots[i], frame, box);
    if (differs) WritePicture(shots[i], folder_ / ("shot-" + std::to_string(i) + ".png"));
    EXPECT_FALSE(differs) << "not the frame of generation " << g << ": differs in (" << box.x1 << ", " << box.y1
                          << ")-(" << box.x2 << ", " << box.y2 << ")";
  }
  RecordProperty("generations", last);
  RecordProperty("generations shown", distinct);
}

INSTANTIATE_TEST_SUITE_P(Program, PacedRun, ::testing::Values(Program{"vexa3d", VEXA3D, VEXA3D_SCRIPT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
