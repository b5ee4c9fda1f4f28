#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "png_reader.h"
#include "script/script.h"

namespace {

namespace fs = std::filesystem;

// Does not look at GraphResult; a program that has to handle a failed start asks for it
// afterwards.
void Open() {
  std::int16_t driver = platform::VGA, mode = platform::VGAHi;
  platform::InitGraph(driver, mode, ""_cp);
}

// All four edges count as inside, the same rectangle that the bar of the button program fills.
bool Inside(int x, int y) { return x >= 100 && x <= 200 && y >= 100 && y <= 150; }

// A button at (100,100)-(200,150): each click (press and release inside) paints the square
// (110,110)-(120,120) in the next colour. Esc returns, 'q' halts with 3, a close request
// ends with 7: it waits for close requests all the time, as a main loop does.
void ButtonProgram() {
  Open();
  platform::SetMainLoopWaiting(true);
  platform::MouseShowPointer();
  platform::SetFillStyle(platform::SolidFill, 14);
  platform::Bar(100, 100, 200, 150);
  int clicks = 0;
  bool pressed = false, pressedInside = false;
  for (;;) {
    std::int16_t x, y, b;
    // One read a turn, so a press queued for 2 polls is seen in two turns running.
    platform::MouseGetState(x, y, b);
    if (platform::TakeCloseRequest()) platform::Halt(7);
    if (platform::KeyPressed()) {
      std::uint8_t k = platform::ReadKey();
      // Returning normally gives exit code 0, unlike the two Halt calls with their own codes.
      if (k == 27) {
        platform::CloseGraph();
        return;
      }
      if (k == 'q') platform::Halt(3);
    }
    // Only the left button alone counts: the right one gives 2 and both together 3. The pressed
    // flag lets a button held over several turns start just one click.
    if (b == 1 && !pressed) {
      pressed = true;
      pressedInside = Inside(x, y);
    } else if (b == 0 && pressed) {
      pressed = false;
      // Both ends of the click must lie inside. A press at (150, 120) released at (300, 300)
      // clears the flag but paints nothing.
      if (pressedInside && Inside(x, y)) {
        ++clicks;
        // The first click paints colour 1 and the second colour 2; the remainder keeps the value
        // within the 16 colours.
        platform::SetFillStyle(platform::SolidFill, static_cast<std::uint16_t>(clicks % 16));
        platform::Bar(110, 110, 120, 120);
      }
    }
  }
}

// Draws for its first 300 polls, then marks (5,5) and only waits.
void BusyThenIdleProgram() {
  Open();
  // One new pixel before each poll means the screen never stays unchanged for long until the loop
  // is done. A settle step of 50 therefore has to wait until (299, 0) and (5, 5) are drawn.
  for (int i = 0; i < 300; ++i) {
    platform::PutPixelAbs(i, 0, 1);
    platform::KeyPressed();
  }
  platform::PutPixelAbs(5, 5, 9);
  for (;;) platform::KeyPressed();
}

// Keeps every key it reads, and writes the text and a file on Enter.
std::vector<int> keysRead;
// Clears the record itself as well, because a test may run it twice. Only Enter ends it, and that
// key is not recorded.
void TypingProgram() {
  keysRead.clear();
  Open();
  platform::SetColor(15);
  platform::OutTextXY(10, 4, "DATEI"_cp);
  for (;;) {
    std::uint8_t k = platform::ReadKey();
    if (k == 13) {
      // The plain name lands in the test's folder. The stream closes when the function returns, so
      // checks made after the program's end find the whole file.
      std::ofstream out("typed.bin", std::ios::binary);
      for (int c : keysRead) out.put(static_cast<char>(c));
      return;
    }
    keysRead.push_back(k);
  }
}

void StartUpProgram() {
  // The mouse is asked for before the screen is opened, so without one the program ends with its
  // message and no graphics.
  if (!platform::MouseDriverInstalled()) {
    platform::WriteLine("Maus oder Maustreiber nicht gefunden!"_cp);
    return;
  }
  Open();
  if (platform::GraphResult() != platform::grOk) {
    platform::WriteLine("Error: "_cp + platform::GraphErrorMsg(platform::grNotDetected));
    return;
  }
  for (;;) platform::KeyPressed();
}

// Waits as a main loop does but never asks for the close request, so only a second one ends it.
void DeafProgram() {
  Open();
  platform::SetMainLoopWaiting(true);
  for (;;) {
    std::int16_t x, y, b;
    platform::MouseGetState(x, y, b);
  }
}

// Takes no mouse state, so a mouse step stays queued until the budget is spent.
void KeyboardOnlyProgram() {
  Open();
  for (;;) platform::KeyPressed();
}

class ScriptRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this run's own: other checkouts' suites may run the same test at the same time.
    std::string pattern = (fs::path(::testing::TempDir()) / ("runner-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-XXXXXX")).string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    keysRead.clear();
  }
  void TearDown() override {
    fs::current_path(previous_);
    platform::headless::Reset();
    // A failed test leaves its folder to be looked at.
    if (!HasFailure()) fs::remove_all(folder_);
  }

  // The same folder is passed for both arguments, so files to compare, files the program writes
  // and screenshots all meet in one place.
  script::Outcome Run(const std::string& text, script::Program program) {
    script::Script s;
    std::string error;
    EXPECT_TRUE(script::ParseScript(text, s, error)) << error;
    return script::RunScript(s, program, folder_.string(), folder_.string());
  }

  fs::path folder_, previous_;
};

// A name of 300 characters, more than a host name may have.
const std::string kLongNameScript = "expect-file " + std::string(300, 'a') + "\n";
const char* const LongNameScript = kLongNameScript.c_str();

struct OutcomeCase {
  const char* name;
  const char* script;
  script::Program program;
  // The two are independent: a program can end by itself and the script still fail, as when the
  // exit code is not the expected one.
  bool passed, endedByItself;
  // Compared only when the program ended by itself; otherwise the cases just hold 0 here.
  int exitCode;
  const char* messageStart;  // the message begins with this
};

class Outcomes : public ScriptRunner, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, PassOrFailAsTheProgramBehaves) {
  const OutcomeCase& c = GetParam();
  script::Outcome o = Run(c.script, c.program);
  EXPECT_EQ(o.passed, c.passed) << o.message;
  EXPECT_EQ(o.endedByItself, c.endedByItself) << o.message;
  if (c.endedByItself) {
    EXPECT_EQ(o.exitCode, c.exitCode) << o.message;
  }
  EXPECT_EQ(o.message.rfind(c.messageStart, 0), 0u) << o.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Outcomes,
    ::testing::Values(
        OutcomeCase{"AClickIsSeen", "click 150 120\nsettle\nexpect-pixel 115 115 1\nexpect-rect 100 100 109 150 14\n",
                    ButtonProgram, true, false, 0, "the script ended"},
        OutcomeCase{"TwoClicks", "click 150 120\nclick 150 120\nsettle\nexpect-pixel 115 115 2\n", ButtonProgram,
                    true, false, 0, "the script ended"},
        OutcomeCase{"AWrongColourFailsAtItsLine", "click 150 120\nsettle\n\nexpect-pixel 115 115 5\n",
                    ButtonProgram, false, false, 0, "line 4: expected colour 5 at (115, 115), found 1"},
        OutcomeCase{"APressThatLeavesBeforeReleaseDoesNothing",
                    "mouse 150 120 left 2\nmouse 300 300 left 2\nmouse 300 300\nsettle\nexpect-pixel 115 115 14\n",
                    ButtonProgram, true, false, 0, "the script ended"},
        OutcomeCase{"ARightClickIsNoClick", "rightclick 150 120\nsettle\nexpect-pixel 115 115 14\n",
                    ButtonProgram, true, false, 0, "the script ended"},
        OutcomeCase{"ExpectedEndWithItsCode", "key Esc\nexpect-end 0\n", ButtonProgram, true, true, 0,
                    "the program ended by itself with exit code 0"},
        OutcomeCase{"AHaltCodeIsReported", "text \"q\"\nexpect-end 3\n", ButtonProgram, true, true, 3,
                    "the program ended by itself with exit code 3"},
        OutcomeCase{"AnyCodeWhenNoneIsNamed", "text \"q\"\nexpect-end\n", ButtonProgram, true, true, 3,
                    "the program ended by itself with exit code 3"},
        OutcomeCase{"TheWrongCodeFails", "text \"q\"\nexpect-end 0\n", ButtonProgram, false, true, 3,
                    "line 2: expected exit code 0"},
        OutcomeCase{"AnEndTheScriptDidNotExpectFails", "key Esc\nwait 50\nmouse 1 1\n", ButtonProgram, false,
                    true, 0, "line 2: the program ended by itself"},
        OutcomeCase{"AProgramThatDoesNotEndRunsOutOfBudget", "budget 5000\nkey 32\nexpect-end\n", ButtonProgram,
                    false, false, 0, "line 3: the poll budget of 5000 polls ran out"},
        OutcomeCase{"AMouseStepTheProgramNeverReadsRunsOutOfBudget", "budget 3000\nclick 10 10\nsettle\n",
                    KeyboardOnlyProgram, false, false, 0, "line 2: the poll budget"},
        OutcomeCase{"ACloseRequestGoesToTheProgram", "close\nexpect-end 7\n", ButtonProgram, true, true, 7,
                    "the program ended by itself with exit code 7"},
        OutcomeCase{"ASecondCloseRequestEndsAProgramThatDoesNotAnswer", "close\nwait 5\nclose\nexpect-end 0\n",
                    DeafProgram, true, true, 0, "the program ended by itself with exit code 0"},
        OutcomeCase{"SettleWaitsUntilDrawingStops", "settle 50\nexpect-pixel 5 5 9\nexpect-pixel 299 0 1\n",
                    BusyThenIdleProgram, true, false, 0, "the script ended"},
        OutcomeCase{"NoMouse", "no-mouse\nexpect-end 0\nexpect-console \"Maus oder Maustreiber nicht gefunden!\"\n",
                    StartUpProgram, true, true, 0, "the program ended by itself"},
        OutcomeCase{"AConsoleLineThatIsNotThereFails", "no-mouse\nexpect-end 0\nexpect-console \"Error: \"\n",
                    StartUpProgram, false, true, 0, "line 3: no console line \"Error: \""},
        OutcomeCase{"TheScreenFailsToOpen", "screen-fails\nexpect-end 0\n", StartUpProgram, true, true, 0,
                    "the program ended by itself"},
        OutcomeCase{"TextDrawnIsText", "settle 5\nexpect-text 10 4 15 \"DATEI\"\n", TypingProgram, true, false, 0,
                    "the script ended"},
        OutcomeCase{"AnotherTextInTheSameColourFails", "settle 5\nexpect-text 10 4 15 \"DATEJ\"\n", TypingProgram,
                    false, false, 0, "line 2: the text differs at"},
        OutcomeCase{"TheRightTextInAnotherColourFails", "settle 5\nexpect-text 10 4 14 \"DATEI\"\n",
                    TypingProgram, false, false, 0, "line 2: the text differs at (10, 4)"},
        OutcomeCase{"AnUnchangedScreenIsTheScreenshot", "settle 5\nscreenshot before\nsettle 5\nexpect-screen before.png\n",
                    ButtonProgram, true, false, 0, "the script ended"},
        OutcomeCase{"AChangedScreenFailsWhereItDiffers",
                    "settle 5\nscreenshot before\nclick 150 120\nsettle\nexpect-screen before\n", ButtonProgram, false,
                    false, 0, "line 5: 121 pixels differ from screenshot before, the first at (110, 110): colour 1, then 14"},
        OutcomeCase{"AChangeInTheRectangleLeftOutPasses",
                    "settle 5\nscreenshot before\nclick 150 120\nsettle\nexpect-screen before 120 120 110 110\n",
                    ButtonProgram, true, false, 0, "the script ended"},
        OutcomeCase{"ShownColourWithTheDefaultPalette", "click 150 120\nsettle\nexpect-rgb 115 115 0000AA\n",
                    ButtonProgram, true, false, 0, "the script ended"},
        OutcomeCase{"AFileTheProgramDidNotWriteFails", "expect-file typed.bin\n", TypingProgram, false, false, 0,
                    "line 1: no file typed.bin"},
        OutcomeCase{"ANameLongerThanTheHostTakesIsNoFile", LongNameScript, TypingProgram, false, false, 0,
                    "line 1: no file aaaa"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptRunner, TypedKeysArriveAsDosCodesAndFilesCanBeCompared) {
  // The five text bytes, then 0 and 72 for Up, 8 for Backspace and 27 for Esc make nine; Enter
  // ends the program and is not written.
  const unsigned char expected[] = {'G', 'r', 0x81, 0xE1, 'e', 0, 72, 8, 27};
  // Binary mode keeps the bytes unchanged on every platform, and the unnamed stream is closed
  // before the script runs.
  std::ofstream("expected.bin", std::ios::binary).write(reinterpret_cast<const char*>(expected), sizeof expected);
  const unsigned char other[] = {'G', 'r', 0x81, 0xE1, 'e', 0, 72, 8, 28};
  std::ofstream("other.bin", std::ios::binary).write(reinterpret_cast<const char*>(other), sizeof other);

  script::Outcome o = Run(
      "text \"Grüße\"\nkey Up Backspace Esc\nkey Enter\nexpect-end 0\nexpect-file typed.bin\n"
      "expect-same-file typed.bin expected.bin\n",
      TypingProgram);
  EXPECT_TRUE(o.passed) << o.message;
  EXPECT_EQ(keysRead, (std::vector<int>{'G', 'r', 0x81, 0xE1, 'e', 0, 72, 8, 27}));

  // Runs the program again, which writes typed.bin anew with the same nine bytes; putting Enter on
  // the same key line changes nothing.
  o = Run("text \"Grüße\"\nkey Up Backspace Esc Enter\nexpect-end 0\nexpect-same-file typed.bin other.bin\n",
          TypingProgram);
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.message.rfind("line 4: typed.bin (9 bytes) differs from", 0), 0u) << o.message;
  // Positions count from 0, so the ninth byte, 27 against 28, is byte 8.
  EXPECT_NE(o.message.find("first at byte 8"), std::string::npos) << o.message;
}

TEST_F(ScriptRunner, ScreenshotsAreWrittenIntoTheOutputFolder) {
  // The ending .png may be given or left out; both files are read back below with it.
  script::Outcome o = Run("click 150 120\nsettle\nscreenshot after-click\nscreenshot with-pointer.png pointer\n",
                          ButtonProgram);
  ASSERT_TRUE(o.passed) << o.message;
  test_png::Image plain, pointer;
  ASSERT_TRUE(test_png::Read((folder_ / "after-click.png").string(), plain));
  ASSERT_TRUE(test_png::Read((folder_ / "with-pointer.png").string(), pointer));
  // One click has painted the square in colour 1, shown as blue under the default palette.
  EXPECT_EQ(plain.pixels[115 * 640 + 115], 0x0000AAu);
  EXPECT_EQ(plain.pixels[105 * 640 + 105], 0xFFFF55u);  // colour 14, the button face
  // The pointer sits at the click, so only the picture with it differs there.
  EXPECT_NE(plain.pixels[121 * 640 + 151], pointer.pixels[121 * 640 + 151]);
}

// A failed expect-screen leaves the screenshot's frame and the screen of now side by side in the
// output folder, in the palette's colours, and names them; a comparison that holds writes none.
TEST_F(ScriptRunner, AFailedScreenComparisonLeavesBothPictures) {
  script::Outcome o =
      Run("settle 5\nscreenshot before\nsettle 5\nexpect-screen before\nclick 150 120\nsettle\nexpect-screen before\n",
          ButtonProgram);
  EXPECT_FALSE(o.passed);
  const fs::path expected = folder_ / "before-expected.png", actual = folder_ / "before-actual.png";
  EXPECT_NE(o.message.find("; pictures: " + expected.string() + " and " + actual.string()), std::string::npos)
      << o.message;
  test_png::Image then, now;
  ASSERT_TRUE(test_png::Read(expected.string(), then));
  ASSERT_TRUE(test_png::Read(actual.string(), now));
  ASSERT_EQ(then.pixels.size(), 640u * 480u);
  ASSERT_EQ(now.pixels.size(), 640u * 480u);
  // The square the click painted: colour 1 now, the button's 14 then; the rest alike.
  EXPECT_EQ(now.pixels[110 * 640 + 110], 0x0000AAu);
  EXPECT_EQ(then.pixels[110 * 640 + 110], 0xFFFF55u);
  EXPECT_EQ(now.pixels[105 * 640 + 105], then.pixels[105 * 640 + 105]);

  fs::remove(expected);
  fs::remove(actual);
  o = Run("settle 5\nscreenshot before\nsettle 5\nexpect-screen before\n", ButtonProgram);
  EXPECT_TRUE(o.passed) << o.message;
  EXPECT_FALSE(fs::exists(expected));
  EXPECT_FALSE(fs::exists(actual));
}

// A file of a name with a space is dropped by its quoted name; a drop from a folder that has lost
// its path fails the script at its line, and so does a file looked for there.
TEST_F(ScriptRunner, DropsNameTheirFileQuotedAndFailAtTheirLineWithoutAPath) {
  std::ofstream("mit leer.bld") << "x";
  static std::string dropped;
  script::Program takesDrop = [] {
    Open();
    platform::SetMainLoopWaiting(true);
    for (;;) {
      std::int16_t x, y, b;
      platform::MouseGetState(x, y, b);
      if (platform::TakeDroppedFile(dropped)) platform::Halt(4);
    }
  };
  script::Outcome o = Run("settle 5\ndrop \"mit leer.bld\"\nexpect-end 4\n", takesDrop);
  EXPECT_TRUE(o.passed) << o.message;
  EXPECT_EQ(dropped, (folder_ / "mit leer.bld").string());

  fs::create_directory(folder_ / "weg");
  fs::current_path(folder_ / "weg");
  fs::remove(folder_ / "weg");
  o = Run("settle 5\ndrop WELT.BLD\n", ButtonProgram);
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.message.rfind("line 2: drop: WELT.BLD has no path: the program's folder has none", 0), 0u) << o.message;
  o = Run("expect-file WELT.BLD\n", ButtonProgram);
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.message, "line 1: no file WELT.BLD in the program's folder, which has no path");
}

TEST_F(ScriptRunner, ChecksAfterTheEndSeeWhatTheProgramLeft) {
  // Esc makes the program close the graphics before it returns, yet the check still finds the
  // painted colour. The click stands before the key, so it is handled before the program ends.
  script::Outcome o = Run("click 150 120\nkey Esc\nexpect-end 0\nexpect-pixel 115 115 1\n", ButtonProgram);
  EXPECT_TRUE(o.passed) << o.message;
  // One click gives colour 1 again, so asking for 2 must fail; this shows that checks after the
  // end really compare and are not just passed over.
  o = Run("click 150 120\nkey Esc\nexpect-end 0\nexpect-pixel 115 115 2\n", ButtonProgram);
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.message.rfind("line 4:", 0), 0u) << o.message;
}

// The runner's own command line: a script and a folder, or the help alone; anything else is
// refused with exit code 2 before a program runs.
TEST(RunnerCommandLine, TakesAScriptAndAFolderOrTheHelp) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string outStart, errStart;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: vexa3d-script SCRIPT OUTPUT-FOLDER\n       vexa3d-script --help | --version\n", ""},
      {{"-h"}, 0, "Usage: vexa3d-script SCRIPT OUTPUT-FOLDER\n", ""},
      {{}, 2, "", "usage: vexa3d-script SCRIPT OUTPUT-FOLDER (see vexa3d-script --help)\n"},
      {{"only.script"}, 2, "", "usage: vexa3d-script SCRIPT OUTPUT-FOLDER"},
      {{"a.script", "out", "more"}, 2, "", "usage: vexa3d-script SCRIPT OUTPUT-FOLDER"},
      {{"--help", "out"}, 2, "", "vexa3d-script: cannot read --help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    std::vector<std::string> words = {"/usr/bin/vexa3d-script"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = script::RunnerMain(static_cast<int>(words.size()), argv.data(), [] { FAIL() << "the program ran"; });
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(out.substr(0, c.outStart.size()), c.outStart);
    EXPECT_EQ(err.substr(0, c.errStart.size()), c.errStart);
    if (c.outStart.empty()) {
      EXPECT_EQ(out, "");
    }
    if (c.errStart.empty()) {
      EXPECT_EQ(err, "");
    }
  }
}

}  // namespace
