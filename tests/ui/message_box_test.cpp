/*
 * Checks the notice box and the yes/no question: where they stand, what ends their wait and what
 * they leave behind. Expected pictures are stamped over a copy of the background and compared with
 * the whole screen, or with a frame recorded while the box was polling the mouse. Mouse input is
 * queued before each call that waits, because such a call returns only once the script satisfies
 * it. Both boxes place themselves on the whole screen and leave it selected as the view port,
 * whatever the caller had set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/message_box.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

// Prepares the background and the mouse but does not show the pointer, so tests can tell whether a
// box leaves it hidden.
class MessageBoxTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FillBackground();
    ui::SetupMouse();
    before_ = Snapshot();
  }
  // The caller's view port is not brought back: after either box the full 640 by 480 screen is
  // selected with clipping on, and callers have to set their own again.
  static void ExpectWholeScreenSelected() {
    platform::ViewPortType vp;
    platform::GetViewSettings(vp);
    EXPECT_EQ(vp.x1, 0);
    EXPECT_EQ(vp.y1, 0);
    EXPECT_EQ(vp.x2, 639);
    EXPECT_EQ(vp.y2, 479);
    EXPECT_TRUE(vp.clip);
  }
  Frame before_;
};

// The box is as wide as the text line plus 20 pixels on each side, centred on column 320. "DATEI
// NICHT GEFUNDEN" has 20 characters, 160 pixels, hence 220 to 420. The title is centred by itself:
// "FEHLER" takes 48 pixels and starts at 320 - 24 = 296.
struct NoticeCase {
  const char* name;
  platform::ShortText title, text;
  int left, right, titleX;
};

class NoticeLooks : public MessageBoxTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeLooks, BoxSizedByTheTextLineCentredOnTheScreen) {
  const NoticeCase& c = GetParam();
  // The box is placed on the whole screen whatever view port the caller had.
  platform::SetViewPort(100, 120, 300, 400, platform::ClipOn);
  Frame expected = before_;
  // The colours 15, 14, 13 give a raised panel; the same three reversed give the two sunken ones.
  // The outer panel is stamped first because the inner ones lie on top of it.
  StampPanel(expected, c.left, 200, c.right, 254, 15, 14, 13);
  StampPanel(expected, c.left + 4, 204, c.right - 4, 220, 13, 14, 15);
  StampPanel(expected, c.left + 4, 224, c.right - 4, 250, 13, 14, 15);
  ShadowStamp(expected, c.titleX, 208, c.title, 6);
  ShadowStamp(expected, c.left + 20, 233, c.text, 15);
  const std::uint64_t polls = platform::headless::PollCount();
  // With 9 as the last argument the notice returns without a single poll, unlike the masks 0, 1
  // and 2 used in the waiting cases.
  ui::ShowNotice(c.title, c.text, 9);
  // A progress message is left standing without waiting.
  EXPECT_TRUE(SameFrame(expected, Snapshot()));
  EXPECT_EQ(platform::headless::PollCount(), polls);
  ExpectWholeScreenSelected();
}

// Only the text line sets the width. "OK" gives 16 + 40 = 56 pixels, 292 to 348, although the
// title above it runs from 256 and sticks out on both sides. An empty text still leaves a box 40
// pixels wide.
const NoticeCase kNoticeCases[] = {
    {"NotFound", "FEHLER"_cp, "DATEI NICHT GEFUNDEN"_cp, 220, 420, 296},
    {"Abort", "ABBRUCH"_cp, "DEAKTIVIERT"_cp, 256, 384, 292},
    {"Running", "SIMULATION LÄUFT"_cp, "<ESC> DRÜCKEN UM ZU BEENDEN"_cp, 192, 448, 256},
    {"TitleWiderThanTheBox", "SIMULATION LÄUFT"_cp, "OK"_cp, 292, 348, 256},
    {"EmptyText", "X"_cp, platform::ShortText{}, 300, 340, 316},
};

INSTANTIATE_TEST_SUITE_P(Notices, NoticeLooks, ::testing::ValuesIn(kNoticeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The button mask to wait for, the mouse script, and the number of polls after which the call must
// return.
struct WaitCase {
  const char* name;
  std::uint16_t waitFor;
  std::vector<MouseStep> script;
  std::uint32_t pollsUsed;
};

class NoticeWaits : public MessageBoxTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(NoticeWaits, WaitsForExactlyTheMaskThenPutsTheScreenBack) {
  const WaitCase& c = GetParam();
  QueueMouseSteps(c.script);
  const std::uint32_t polls = MousePolls();
  // Driver function 1 shows the pointer and function 2 hides it. Neither count may change, so
  // hiding the pointer before a notice is up to the caller.
  const std::uint32_t shows = platform::MouseFunctionCalls(1), hides = platform::MouseFunctionCalls(2);
  RecordFrames();
  ui::ShowNotice("FEHLER"_cp, "DATEI NICHT GEFUNDEN"_cp, c.waitFor);
  EXPECT_EQ(MousePolls() - polls, c.pollsUsed);
  // It returns with the awaited state in the shared record, the button possibly still down.
  EXPECT_EQ(ui::mouse.buttons, static_cast<std::int16_t>(c.waitFor));
  EXPECT_TRUE(SameFrame(before_, Snapshot()));
  // While it waited the box was there.
  ASSERT_FALSE(RecordedFrames().empty());
  // The light top left and dark bottom right corner of the box for this text, enough to show that
  // it was still standing at the last poll.
  EXPECT_EQ(At(RecordedFrames().back(), 220, 200), 15);
  EXPECT_EQ(At(RecordedFrames().back(), 420, 254), 13);
  // The pointer is the caller's business.
  EXPECT_EQ(platform::MouseFunctionCalls(1), shows);
  EXPECT_EQ(platform::MouseFunctionCalls(2), hides);
  ExpectWholeScreenSelected();
}

// The whole mask has to be equal; a set bit is not enough. Waiting for 1, the samples with 3 and 2
// are passed over, which makes 3 + 2 + 1 + 1 = 7 polls. Mask 0 waits for the release, 4 + 1 = 5
// polls, or returns at the first poll if nothing is pressed.
const WaitCase kWaitCases[] = {
    {"LeftButtonReturnsWhileStillDown", 1, {{5, 5, 0, 3}, {5, 5, 3, 2}, {5, 5, 2, 1}, {5, 5, 1, 1}, {5, 5, 1, 10}}, 7},
    {"NoButtonReturnsAtOnce", 0, {{5, 5, 0, 1}}, 1},
    {"NoButtonWaitsForTheRelease", 0, {{5, 5, 1, 4}, {5, 5, 0, 1}}, 5},
    {"AnyOtherMaskExactly", 2, {{5, 5, 1, 2}, {5, 5, 3, 2}, {5, 5, 2, 1}}, 5},
};

// The title covers columns 256 to 383 but the box only 292 to 348, so restoring just the box's
// area would leave bits of the title on the screen.
TEST_F(MessageBoxTest, ATitleWiderThanTheBoxIsPutBackToo) {
  platform::headless::QueueMouse(5, 5, 0, 1);
  ui::ShowNotice("SIMULATION LÄUFT"_cp, "OK"_cp, 0);
  EXPECT_TRUE(SameFrame(before_, Snapshot()));
}

INSTANTIATE_TEST_SUITE_P(Waits, NoticeWaits, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The yes/no box ----

Frame ExpectedQuestion(const Frame& background, const platform::ShortText& title, const platform::ShortText& text,
                       int left, int right, int titleX) {
  // Works on a copy, so the caller's background stays usable for later comparisons. The buttons
  // are stamped after the panels because their place is fixed and they may reach past a narrow
  // box.
  Frame f = background;
  StampPanel(f, left, 200, right, 280, 15, 14, 13);
  StampPanel(f, left + 4, 204, right - 4, 220, 13, 14, 15);
  StampPanel(f, left + 4, 224, right - 4, 276, 13, 14, 15);
  // JA: 270 + (40 - 16) div 2 = 282; NEIN: 330 + (40 - 32) div 2 = 334; both 250 + (20 - 8) div 2.
  StampButton(f, 270, 250, 310, 270, "JA"_cp, 282, 256, false);
  StampButton(f, 330, 250, 370, 270, "NEIN"_cp, 334, 256, false);
  ShadowStamp(f, titleX, 208, title, 6);
  ShadowStamp(f, left + 20, 233, text, 15);
  return f;
}

TEST_F(MessageBoxTest, QuestionBoxesAreSizedByTheQuestionButTheButtonsStayPut) {
  struct Case {
    platform::ShortText title, text;
    int left, right, titleX;
  };
  // Width follows the same rule as for notices: 16 characters give 128 + 40 = 168, so 236 to 404.
  // "Ja?" gives only 288 to 352, while the buttons keep columns 270 to 370.
  const Case cases[] = {
      {"BEENDEN"_cp, "Sind Sie sicher?"_cp, 236, 404, 292},
      {"WARNUNG"_cp, "DATEI EXISTIERT. ÜBERSCHREIBEN?"_cp, 176, 464, 292},
      // Narrower than the row of buttons: they stick out of the box.
      {"FRAGE"_cp, "Ja?"_cp, 288, 352, 300},
  };
  for (const Case& c : cases) {
    FillBackground();
    // A small view port far from the box: if it still counted, the box would be shifted or
    // clipped.
    platform::SetViewPort(10, 10, 50, 50, platform::ClipOn);
    // Press and release at (290, 260) fall inside "JA", which spans (270, 250) to (310, 270).
    platform::headless::QueueMouse(290, 260, 1, 1);
    platform::headless::QueueMouse(290, 260, 0, 1);
    RecordFrames();
    std::uint8_t answer = 0;
    ui::AskYesNo(c.title, c.text, answer);
      ASSERT_FALSE(RecordedFrames().empty());
    // The first poll sees the box as drawn; the press on "JA" comes after it.
    EXPECT_TRUE(SameFrame(ExpectedQuestion(before_, c.title, c.text, c.left, c.right, c.titleX),
                          RecordedFrames().front()));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(SameFrame(before_, Snapshot()));
    ExpectWholeScreenSelected();
  }
}

struct AnswerCase {
  const char* name;
  std::vector<MouseStep> script;
  std::uint8_t answer;
};

class Answers : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, AnswerComesFromTheClickedButton) {
  const AnswerCase& c = GetParam();
  QueueMouseSteps(c.script);
  // Any pointer shape before: the question shows the hand.
  ui::UseCrossPointer();
  // Neither of the two possible answers, so a call that failed to store one would be noticed.
  std::uint8_t answer = 77;
  ui::AskYesNo("BEENDEN"_cp, "Sind Sie sicher?"_cp, answer);
  EXPECT_EQ(answer, c.answer);
  EXPECT_TRUE(SameFrame(before_, Snapshot()));
  // The pointer was hidden before the question and has to be hidden again afterwards. Its shape is
  // not put back: the hand stays installed, with hot spot column 5 where the cross had 7.
  EXPECT_FALSE(platform::MousePointerShown());
  EXPECT_EQ(platform::MouseCurrentShape().hotX, ui::handPointerShape.hotX);
  EXPECT_EQ(platform::MouseCurrentShape().pointerMask[0], ui::handPointerShape.pointerMask[0]);
}

// An answer needs a press with mask 1 and a release on the button; 2 and 3 are ignored. Edges
// count, as (270, 250) and (310, 270) both belong to "JA". Letting go at column 320, between the
// buttons, answers nothing and the question stays open. So does a click beside the buttons; unlike
// the menu, the box is not closed by it.
const AnswerCase kAnswerCases[] = {
    {"Yes", {{290, 260, 1, 2}, {290, 260, 0, 1}}, 1},
    {"No", {{350, 260, 1, 2}, {350, 260, 0, 1}}, 0},
    {"YesOnTheButtonsEdge", {{270, 250, 1, 1}, {310, 270, 0, 1}}, 1},
    {"DragOffYesThenNo", {{290, 260, 1, 2}, {320, 260, 1, 2}, {320, 260, 0, 1}, {350, 260, 1, 1}, {350, 260, 0, 1}}, 0},
    {"RightButtonOnYesThenNo", {{290, 260, 2, 2}, {290, 260, 0, 1}, {350, 260, 1, 1}, {350, 260, 0, 1}}, 0},
    {"BothButtonsOnNoThenYes", {{350, 260, 3, 2}, {350, 260, 0, 1}, {290, 260, 1, 1}, {290, 260, 0, 1}}, 1},
    {"ClickBesideTheButtonsThenYes", {{320, 240, 1, 1}, {320, 240, 0, 1}, {290, 260, 1, 1}, {290, 260, 0, 1}}, 1},
};

INSTANTIATE_TEST_SUITE_P(Questions, Answers, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
