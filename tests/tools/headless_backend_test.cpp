#include "platform/headless/headless.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/present.h"
#include "platform/screen_png.h"
#include "platform/speaker.h"
#include "harness/temp_dir.h"
#include "png_reader.h"

namespace headless = platform::headless;

namespace {

class HeadlessBackend : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }

  // A failed ASSERT returns from this helper only; the calling test carries on with its next line.
  static void OpenScreen() {
    std::int16_t driver = platform::VGA, mode = platform::VGAHi;
    platform::InitGraph(driver, mode, ""_cp);
    ASSERT_EQ(platform::GraphResult(), platform::grOk);
  }
};

struct Read {
  std::int16_t x, y, buttons;
};

// 'M' reads the mouse state, 'K' polls the keyboard: only mouse reads use up queued states.
struct MouseQueueCase {
  // Becomes part of the test's name through the generator below, so it must be unique and hold
  // only letters, digits or underscores.
  const char* name;
  // Each row needs all four numbers, since the test indexes q[0] to q[3] unchecked.
  std::vector<std::vector<int>> queue;  // x, y, buttons, polls
  const char* polls;
  std::vector<Read> reads;  // what each 'M' delivers
};

class MouseQueue : public HeadlessBackend, public ::testing::WithParamInterface<MouseQueueCase> {};

TEST_P(MouseQueue, EachMouseReadTakesOneQueuedPoll) {
  const MouseQueueCase& c = GetParam();
  for (const auto& q : c.queue) headless::QueueMouse(q[0], q[1], q[2], q[3]);
  std::vector<Read> got;
  for (const char* p = c.polls; *p; ++p) {
    if (*p == 'M') {
      Read r{};
      platform::MouseGetState(r.x, r.y, r.buttons);
      got.push_back(r);
    } else {
      platform::KeyPressed();
    }
  }
  // Must stop here on a mismatch, because the loop indexes c.reads by the size of got.
  ASSERT_EQ(got.size(), c.reads.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, c.reads[i].x) << "read " << i;
    EXPECT_EQ(got[i].y, c.reads[i].y) << "read " << i;
    EXPECT_EQ(got[i].buttons, c.reads[i].buttons) << "read " << i;
  }
}

// In the second case the state (10, 20) is queued for 2 polls and serves the first two reads; (30,
// 40) serves the third, and with nothing left it also holds for the fourth. In the last case -50
// becomes 0, 900 becomes 479, 700 becomes 639 and -1 becomes 0, while the buttons pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseQueue,
    ::testing::Values(
        MouseQueueCase{"NothingQueuedLeavesTheDriverAtTheCentre", {}, "MM", {{320, 240, 0}, {320, 240, 0}}},
        MouseQueueCase{"StatesFollowInOrderAndTheLastHolds",
                       {{10, 20, 1, 2}, {30, 40, 0, 1}},
                       "MMMM",
                       {{10, 20, 1}, {10, 20, 1}, {30, 40, 0}, {30, 40, 0}}},
        MouseQueueCase{"KeyboardPollsInBetweenUseNothingUp",
                       {{10, 20, 1, 1}, {30, 40, 0, 1}},
                       "KKMKKMK",
                       {{10, 20, 1}, {30, 40, 0}}},
        MouseQueueCase{"APressHeldForOneReadIsSeenByTheReadAfterAKeyPoll",
                       {{5, 6, 1, 1}, {5, 6, 0, 1}},
                       "MKMKM",
                       {{5, 6, 1}, {5, 6, 0}, {5, 6, 0}}},
        MouseQueueCase{"TheDriverClampsQueuedPositions",
                       {{-50, 900, 3, 1}, {700, -1, 2, 1}},
                       "MM",
                       {{0, 479, 3}, {639, 0, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads made while nothing was queued were served by the state that held; none of them may use up
// a state queued afterwards, whether the queueing comes from outside or from the poll hook.
TEST_F(HeadlessBackend, StatesQueuedAfterTheQueueRanDryAreAllDelivered) {
  std::int16_t x, y, b;
  // If these two reads were charged to later states, both one-poll states queued below would be
  // spent before the first of them was read.
  platform::MouseGetState(x, y, b);
  platform::MouseGetState(x, y, b);
  headless::QueueMouse(10, 20, 1, 1);
  headless::QueueMouse(30, 40, 0, 1);
  platform::MouseGetState(x, y, b);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(b, 1);
  platform::MouseGetState(x, y, b);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(b, 0);
}

namespace {
// Lives outside the test because the hook lambda captures nothing; the test zeroes it first, so a
// repeated run in the same process counts afresh.
int hookPolls = 0;
}  // namespace

TEST_F(HeadlessBackend, AStateQueuedByTheHookIsReadInFullAfterTheQueueRanDry) {
  hookPolls = 0;
  headless::SetPollHook([] {
    // The counter equals 2 only once, so a single press is queued however many polls follow.
    if (++hookPolls == 2) headless::QueueMouse(7, 8, 1, 1);
  });
  std::int16_t x, y, b;
  platform::MouseGetState(x, y, b);  // poll 1: nothing queued
  platform::MouseGetState(x, y, b);  // poll 2: served before the hook queues
  EXPECT_EQ(b, 0);
  platform::MouseGetState(x, y, b);  // poll 3: the queued press, its one poll
  EXPECT_EQ(x, 7);
  EXPECT_EQ(b, 1);
  headless::SetPollHook(nullptr);
}

TEST_F(HeadlessBackend, QueuedMousePollsCountsWhatIsStillToBeRead) {
  headless::QueueMouse(1, 1, 0, 3);
  headless::QueueMouse(2, 2, 0, 2);
  // The count is the sum of polls left over all states: 3 + 2 = 5 here, and 1 + 2 = 3 once two
  // reads have been taken from the first state.
  EXPECT_EQ(headless::QueuedMousePolls(), 5u);
  std::int16_t x, y, b;
  platform::MouseGetState(x, y, b);
  platform::MouseGetState(x, y, b);
  platform::KeyPressed();  // the second read is finished once another poll comes
  EXPECT_EQ(headless::QueuedMousePolls(), 3u);
}

TEST_F(HeadlessBackend, KeysBecomeReadableAtTheirPollInOrder) {
  headless::QueueKeys({'a', 'b'}, 2);
  headless::QueueExtendedKey(72);
  // A delay of 2 means that two polls find nothing and the third finds the key.
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_FALSE(platform::KeyPressed());
  // An ASSERT, because ReadKey waits while no key is due, and with no budget set an empty queue
  // would never let it return.
  ASSERT_TRUE(platform::KeyPressed());
  // The extended key was due sooner but stays behind the keys queued before it.
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(platform::ReadKey(), 'b');
  // An extended key takes two reads: first a 0, then its code.
  EXPECT_EQ(platform::ReadKey(), 0);
  EXPECT_EQ(platform::ReadKey(), 72);
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(HeadlessBackend, TextArrivesAsCodePage437Bytes) {
  // Code page 437 has ü at 0x81 and ß at 0xE1, one byte each, so five letters give five bytes. The
  // text is queued without a delay; the loop below stops at the first poll that finds no key.
  headless::QueueText("Grüße"_cp);
  std::vector<int> got;
  while (platform::KeyPressed()) got.push_back(platform::ReadKey());
  EXPECT_EQ(got, (std::vector<int>{'G', 'r', 0x81, 0xE1, 'e'}));
}

TEST_F(HeadlessBackend, ReadKeyWaitsThroughPollsUntilTheKeyIsDue) {
  headless::QueueKeys({27}, 10);
  EXPECT_EQ(platform::ReadKey(), 27);
  // Ten polls find nothing and the eleventh finds the key, all inside the one ReadKey call.
  EXPECT_EQ(headless::PollCount(), 11u);
}

TEST_F(HeadlessBackend, ABudgetStopsAProgramThatWaitsForever) {
  headless::SetPollBudget(50);
  // The loop has no exit of its own, so RunGuarded can return only because the spent budget ends
  // the program from within ReadKey.
  int code = platform::RunGuarded([] {
    for (;;) platform::ReadKey();
  });
  EXPECT_EQ(code, headless::kBudgetExhaustedExitCode);
  EXPECT_TRUE(headless::BudgetExhausted());
  EXPECT_EQ(headless::PollCount(), 50u);
}

TEST_F(HeadlessBackend, WithinItsBudgetAProgramIsNotStopped) {
  headless::SetPollBudget(50);
  int code = platform::RunGuarded([] {
    // Uses the budget to its last poll: the limit is inclusive, and reaching it is not yet running
    // out.
    for (int i = 0; i < 50; ++i) platform::KeyPressed();
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(headless::BudgetExhausted());
}

std::vector<std::uint64_t> hookSawPolls;

TEST_F(HeadlessBackend, TheHookRunsAtEveryPoll) {
  hookSawPolls.clear();
  // The list starts at 1, not 0, so a poll is counted before the hook for it runs.
  headless::SetPollHook([] { hookSawPolls.push_back(headless::PollCount()); });
  platform::KeyPressed();
  std::int16_t x, y, b;
  platform::MouseGetState(x, y, b);
  platform::KeyPressed();
  headless::SetPollHook(nullptr);
  // This fourth poll comes after the hook is gone, so no 4 may appear in the list.
  platform::KeyPressed();
  EXPECT_EQ(hookSawPolls, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(HeadlessBackend, ScreenOpensAndClosesOrFailsToOpen) {
  OpenScreen();
  EXPECT_TRUE(headless::ScreenOpen());
  platform::CloseGraph();
  EXPECT_FALSE(headless::ScreenOpen());

  // InitGraph is called directly from here on, since OpenScreen asserts success.
  headless::SetScreenOpenFails(true);
  std::int16_t driver = platform::VGA, mode = platform::VGAHi;
  platform::InitGraph(driver, mode, ""_cp);
  EXPECT_NE(platform::GraphResult(), platform::grOk);
  EXPECT_FALSE(headless::ScreenOpen());
}

TEST_F(HeadlessBackend, MousePresenceFollowsTheFlag) {
  EXPECT_TRUE(platform::MouseDriverInstalled());
  headless::SetMousePresent(false);
  EXPECT_FALSE(platform::MouseDriverInstalled());
}

TEST_F(HeadlessBackend, SpeakerToneAndWaitedTime) {
  platform::Sound(440);
  EXPECT_EQ(headless::CurrentTone(), 440);
  // Waits add up, 30 + 20 = 50, and a current tone of 0 means silence.
  platform::Delay(30);
  platform::Delay(20);
  platform::NoSound();
  EXPECT_EQ(headless::CurrentTone(), 0);
  EXPECT_EQ(headless::WaitedMilliseconds(), 50u);
}

TEST_F(HeadlessBackend, ResetForgetsEverything) {
  OpenScreen();
  headless::QueueMouse(1, 2, 1, 5);
  headless::QueueKeys({'a'}, 3);
  headless::SetPollBudget(2);
  headless::SetMousePresent(false);
  platform::KeyPressed();
  platform::Sound(100);
  platform::WriteLine("x"_cp);

  headless::Reset();
  EXPECT_FALSE(headless::ScreenOpen());
  EXPECT_FALSE(platform::GraphicsOpen());
  EXPECT_EQ(headless::PollCount(), 0u);
  EXPECT_EQ(headless::QueuedMousePolls(), 0u);
  EXPECT_TRUE(platform::MouseDriverInstalled());
  EXPECT_TRUE(platform::SpeakerLog().empty());
  EXPECT_TRUE(platform::ConsoleLines().empty());
  // Five polls go beyond both the old budget of 2 and the old key's delay of 3, so a key that
  // outlived the reset would turn one of them true.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(platform::KeyPressed()) << "poll " << i;  // no budget left over
  std::int16_t x, y, b;
  platform::MouseGetState(x, y, b);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(b, 0);
}

class Screenshot : public HeadlessBackend {
 protected:
  std::string Path(const char* name) { return dir_.Path(name); }

 private:
  // Of this test's own: other checkouts' suites may write the same names at the same time.
  harness::TempDir dir_;
};

// Written as 4-bit palette indices, the frame decodes to the colours the screen presents, pixel
// for pixel, each of the 16 colours at even and odd columns.
TEST_F(Screenshot, ThePngIsThePresentedFrame) {
  OpenScreen();
  platform::SetFillStyle(platform::SolidFill, 4);
  platform::Bar(10, 10, 20, 20);
  platform::PutPixelAbs(639, 479, 15);
  platform::SetPalette(2, 63);  // colour 2 now shows white, though no pixel changes
  platform::PutPixelAbs(0, 0, 2);
  for (int i = 0; i < 16; ++i)
    for (int x = 0; x < 3; ++x) platform::PutPixelAbs(100 + 3 * i + x, 200, static_cast<std::uint8_t>(i));
  std::vector<std::uint32_t> frame(640 * 480);
  platform::RenderFrame(frame.data(), false);

  ASSERT_TRUE(platform::WriteScreenPng(Path("frame.png"), false));
  std::ifstream file(Path("frame.png"), std::ios::binary);
  std::string head(26, '\0');
  file.read(head.data(), 26);
  EXPECT_EQ(head[24], 4) << "bits a pixel";
  EXPECT_EQ(head[25], 3) << "colour type: palette";
  test_png::Image image;
  ASSERT_TRUE(test_png::Read(Path("frame.png"), image));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  EXPECT_EQ(image.pixels, frame);
  EXPECT_EQ(image.pixels[15 * 640 + 15], 0xAA0000u);
  EXPECT_EQ(image.pixels[0], 0xFFFFFFu);
  EXPECT_EQ(image.pixels[479 * 640 + 639], 0xFFFFFFu);
  EXPECT_EQ(image.pixels[5 * 640 + 5], 0x000000u);
}

TEST_F(Screenshot, ThePointerAppearsOnlyWhenAskedFor) {
  OpenScreen();
  platform::MouseShowPointer();
  platform::MouseSetPosition(100, 100);
  ASSERT_TRUE(platform::WriteScreenPng(Path("with.png"), true));
  ASSERT_TRUE(platform::WriteScreenPng(Path("without.png"), false));
  test_png::Image with, without;
  ASSERT_TRUE(test_png::Read(Path("with.png"), with));
  ASSERT_TRUE(test_png::Read(Path("without.png"), without));
  std::vector<std::uint32_t> shown(640 * 480);
  platform::RenderFrame(shown.data(), true);
  EXPECT_EQ(with.pixels, shown);
  int differing = 0;
  for (std::size_t i = 0; i < with.pixels.size(); ++i) {
    if (with.pixels[i] == without.pixels[i]) continue;
    ++differing;
    int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
    EXPECT_TRUE(x >= 100 - 16 && x < 100 + 16 && y >= 100 - 16 && y < 100 + 16) << x << "," << y;
  }
  EXPECT_GT(differing, 0);
  EXPECT_EQ(platform::GetPixelAbs(100, 100), 0);  // never part of the framebuffer
}

TEST_F(Screenshot, AnUnwritablePathFails) {
  EXPECT_FALSE(platform::WriteScreenPng(Path("no-such-folder/frame.png"), false));
}

// A screenshot that does not fit (a file-size limit, as a full disk) fails with the host's
// reason and leaves no file; libpng, which only encodes, prints nothing of its own. A link at the
// name is replaced by the picture, and the file it pointed to stays as it was.
TEST_F(Screenshot, AFailedWriteSaysWhyAndLeavesNothingAndALinkIsNeverWrittenThrough) {
  OpenScreen();
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("screenshot-faults-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  int seen[2];
  ASSERT_EQ(::pipe(seen), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(seen[1], 2);
    const rlimit limit{50, 50};  // less than any picture of the screen
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = platform::WriteScreenPng((folder / "voll.png").string(), false);
    ::_exit(!written && errno == EFBIG ? 0 : 1);
  }
  ::close(seen[1]);
  std::string printed;
  char buffer[256];
  for (ssize_t n; (n = ::read(seen[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(n));
  ::close(seen[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write fails with EFBIG";
  EXPECT_EQ(printed, "");
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  std::ofstream(folder / "ziel") << "geheim";
  std::filesystem::create_symlink("ziel", folder / "link.png");
  ASSERT_TRUE(platform::WriteScreenPng((folder / "link.png").string(), false));
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "link.png"));
  test_png::Image image;
  EXPECT_TRUE(test_png::Read((folder / "link.png").string(), image));
  std::ifstream target(folder / "ziel");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), std::istreambuf_iterator<char>()), "geheim");
  std::filesystem::remove_all(folder);
}

// Screenshot names as the window's F12 takes them: the first free VEXA number in the current
// directory, a file of any case taking its number, and nothing ever written over.
TEST_F(Screenshot, TakesTheFirstFreeNumberAndReplacesNothing) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("screenshot-names-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path before = std::filesystem::current_path();
  // The current directory belongs to the whole process, so it has to be put back at the end. The
  // checks in this body are EXPECTs, which let the test go on to that line after a failure.
  std::filesystem::current_path(folder);
  OpenScreen();
  EXPECT_EQ(platform::FreeScreenshotName(), "VEXA0001.PNG"_cp);
  // The unnamed stream closes at the end of the statement, so the file is complete before the next
  // name is asked for.
  std::ofstream("VEXA0001.PNG") << "taken";
  std::ofstream("vexa0002.png") << "taken";
  std::filesystem::create_directory("VEXA0004.PNG");
  // 1 is taken, 2 is taken by the lower-case name, and the gap at 3 is used although 4 exists.
  EXPECT_EQ(platform::FreeScreenshotName(), "VEXA0003.PNG"_cp);
  EXPECT_FALSE(platform::WriteScreenPng("VEXA0001.PNG", false, false));
  EXPECT_TRUE(platform::WriteScreenPng("VEXA0003.PNG", false, false));
  // 3 has just been written and 4 is a directory, which takes its number as a file does.
  EXPECT_EQ(platform::FreeScreenshotName(), "VEXA0005.PNG"_cp);
  std::ifstream kept("VEXA0001.PNG");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "taken");
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
}

}  // namespace
