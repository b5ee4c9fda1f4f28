// Keyboard queue, speaker, console, the end of the program and the window's close requests.
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform_fixture.h"

namespace {

using namespace platform;
using namespace platform_test;

class InputOutputTest : public ScreenTest {};

TEST_F(InputOutputTest, KeyPressedDoesNotWaitAndReadKeyDeliversInOrder) {
  EXPECT_FALSE(KeyPressed());
  QueueKey('a');
  QueueKey(0x84);  // ä
  QueueExtendedKey(0x48);
  QueueKey(27);
  EXPECT_TRUE(KeyPressed());
  const std::uint8_t kExpected[] = {'a', 0x84, 0, 0x48, 27};
  for (std::uint8_t code : kExpected) EXPECT_EQ(ReadKey(), code);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(InputOutputTest, ReadKeyPollsUntilAKeyArrives) {
  headless::QueueKeys({13}, 5);
  const std::uint64_t before = headless::PollCount();
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_GE(headless::PollCount(), before + 6);
}

TEST_F(InputOutputTest, ReadKeyWithoutKeysEndsWhenThePollBudgetRunsOut) {
  headless::SetPollBudget(headless::PollCount() + 50);
  bool returned = false;
  const int code = RunGuarded([&] {
    ReadKey();
    returned = true;
  });
  EXPECT_EQ(code, headless::kBudgetExhaustedExitCode);
  EXPECT_FALSE(returned);
}

// The queue holds 4096 codes, far more than anyone types between two polls.
TEST_F(InputOutputTest, AFullQueueDropsKeysButNeverHalfAnExtendedKey) {
  for (int i = 0; i < 4095; ++i) QueueKey('y');
  QueueExtendedKey(0x50);  // needs two places, one is left
  QueueKey('z');           // takes the last place
  QueueKey('w');           // no room
  int read = 0, zeros = 0;
  std::uint8_t last = 0;
  while (KeyPressed()) {
    last = ReadKey();
    zeros += last == 0;
    ++read;
  }
  EXPECT_EQ(read, 4096);
  EXPECT_EQ(zeros, 0);
  EXPECT_EQ(last, 'z');
}

TEST_F(InputOutputTest, SpeakerCallsReachTheBackendAndTheLog) {
  Sound(3000);
  EXPECT_EQ(headless::CurrentTone(), 3000);
  Delay(3);
  NoSound();
  EXPECT_EQ(headless::CurrentTone(), 0);
  EXPECT_EQ(headless::WaitedMilliseconds(), 3u);
  const std::vector<SpeakerEvent>& log = SpeakerLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].kind, SpeakerEvent::ToneOn);
  EXPECT_EQ(log[0].value, 3000);
  EXPECT_EQ(log[1].kind, SpeakerEvent::Wait);
  EXPECT_EQ(log[1].value, 3);
  EXPECT_EQ(log[2].kind, SpeakerEvent::ToneOff);
  ClearSpeakerLog();
  EXPECT_TRUE(SpeakerLog().empty());
}

TEST_F(InputOutputTest, WriteLineWritesUtf8ToStandardOutput) {
  struct Case {
    ShortText text;
    std::string utf8;
  };
  const Case kCases[] = {
      {"Maus oder Maustreiber nicht gefunden!"_cp, "Maus oder Maustreiber nicht gefunden!"},
      {ShortText{}, ""},
      {"Error: Graphics hardware not detected"_cp, "Error: Graphics hardware not detected"},
      {"Flächennachbarn ÄÖÜß"_cp, "Flächennachbarn ÄÖÜß"},
  };
  ClearConsoleLines();
  ::testing::internal::CaptureStdout();
  for (const Case& c : kCases) WriteLine(c.text);
  const std::string out = ::testing::internal::GetCapturedStdout();
  std::string expected;
  for (const Case& c : kCases) expected += c.utf8 + "\n";
  EXPECT_EQ(out, expected);
  ASSERT_EQ(ConsoleLines().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ConsoleLines()[i], kCases[i].utf8);
}

// Halts with the code at the given depth of nested calls; a negative code returns instead.
void HaltDeepDown(int depth, int code) {
  if (depth > 0) {
    HaltDeepDown(depth - 1, code);
    return;
  }
  if (code >= 0) Halt(code);
}

TEST_F(InputOutputTest, HaltEndsTheProgramWithItsCodeThroughRunGuarded) {
  struct Case {
    const char* name;
    int haltCode;  // -1: the program returns
    int depth;
  };
  for (const Case& c : {Case{"returns", -1, 0}, Case{"halt 0", 0, 0}, Case{"halt 3", 3, 0},
                        Case{"halt deep down", 124, 20}}) {
    bool afterHalt = false;
    const int code = RunGuarded([&] {
      if (c.haltCode >= 0) HaltDeepDown(c.depth, c.haltCode);
      afterHalt = c.haltCode >= 0;
    });
    EXPECT_EQ(code, c.haltCode < 0 ? 0 : c.haltCode) << c.name;
    EXPECT_FALSE(afterHalt) << c.name;
  }
}

// Requests, takes and answers in order, each sequence starting with the main loop waiting; 'R'
// request, 'T' take (expect true), 't' take (expect false), 'A' answered "NEIN", 'w' the main loop
// stops waiting (it starts a control), 'W' it waits again. The last column tells whether the
// sequence ends the program.
TEST_F(InputOutputTest, CloseRequestsFollowTheirRules) {
  struct Case {
    const char* steps;
    bool halts;
  };
  const Case kCases[] = {
      {"t", false},       {"RT", false},     {"RTt", false},   {"RTAt", false},
      {"RTART", false},   {"RR", true},      {"RTR", true},    {"RTARR", true},
      {"RTARTAR", false},
      // Outside the main loop's wait a first request ends the program as well.
      {"wR", true},       {"wWRT", false},   {"RwT", false},   {"RTAwR", true},
  };
  for (const Case& c : kCases) {
    ResetCloseRequest();
    SetMainLoopWaiting(true);
    bool completed = false;
    const int code = RunGuarded([&] {
      for (const char* s = c.steps; *s; ++s) {
        switch (*s) {
          case 'R': RequestClose(); break;
          case 'T': EXPECT_TRUE(TakeCloseRequest()) << c.steps << " at " << (s - c.steps); break;
          case 't': EXPECT_FALSE(TakeCloseRequest()) << c.steps << " at " << (s - c.steps); break;
          case 'A': CloseRequestAnswered(); break;
          case 'w': SetMainLoopWaiting(false); break;
          case 'W': SetMainLoopWaiting(true); break;
        }
      }
      completed = true;
    });
    EXPECT_EQ(code, 0) << c.steps;
    EXPECT_EQ(!completed, c.halts) << c.steps;
  }
}

}  // namespace
