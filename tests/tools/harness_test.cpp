// The test harness itself: frame comparison and its pictures, the glyph reader, the input and
// poll helpers, and ResetProgramState() reaching every module that keeps state.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness/frame.h"
#include "harness/frame_compare.h"
#include "harness/input.h"
#include "harness/poll_steps.h"
#include "harness/program_state.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/present.h"
#include "png_reader.h"
#include "screen/main_screen.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace {

using harness::Frame;

class HarnessTest : public harness::ScreenTest {};

std::uint32_t Shown(std::uint8_t index) {
  // Packs the colour shown for a palette index as 0xRRGGBB, the form in which the PNG reader's
  // pixels are compared.
  const platform::Rgb c = platform::PresentedColour(index);
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

TEST_F(HarnessTest, AFailedComparisonNamesTheFirstPixelAndLeavesBothPictures) {
  // A frame is a flat row of palette indices; pixel (x, y) is at y * kW + x.
  const Frame expected(harness::kW * harness::kH, 1);
  Frame actual = expected;
  EXPECT_TRUE(harness::SameFrame(expected, actual));

  actual[5 * harness::kW + 7] = 4;
  actual[5 * harness::kW + 9] = 4;
  // The last pixel of the frame, so a comparison that stops early reports fewer than 3. The first
  // difference is the one that comes first in row order, here (7, 5).
  actual[479 * harness::kW + 639] = 2;
  const ::testing::AssertionResult r = harness::SameFrame(expected, actual);
  ASSERT_FALSE(r);
  const std::string message = r.message();
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix
  // and leaves the rest of the message free.
  EXPECT_EQ(message.rfind("3 pixels differ, first at (7, 5): expected 1, got 4", 0), 0u) << message;

  const std::filesystem::path folder = harness::FailureFolder();
  // The folder takes its name from the running suite and test, so renaming either one means
  // changing this string.
  EXPECT_EQ(folder.filename(), "HarnessTest.AFailedComparisonNamesTheFirstPixelAndLeavesBothPictures");
  EXPECT_NE(message.find((folder / "expected.png").string()), std::string::npos) << message;
  test_png::Image e, a;
  ASSERT_TRUE(test_png::Read((folder / "expected.png").string(), e));
  ASSERT_TRUE(test_png::Read((folder / "actual.png").string(), a));
  ASSERT_EQ(a.width, harness::kW);
  ASSERT_EQ(a.height, harness::kH);
  EXPECT_EQ(e.pixels[5 * harness::kW + 7], Shown(1));
  EXPECT_EQ(a.pixels[5 * harness::kW + 7], Shown(4));
  // The pixel between the two changed ones has to keep its colour, which would show pictures
  // shifted or smeared by a column.
  EXPECT_EQ(a.pixels[5 * harness::kW + 8], Shown(1));
  EXPECT_EQ(a.pixels[479 * harness::kW + 639], Shown(2));

  // A second failure in the same test keeps the first pair.
  actual[0] = 9;
  const ::testing::AssertionResult second = harness::SameFrame(expected, actual);
  // The three earlier differences are still there, and pixel (0, 0) now comes before them.
  EXPECT_EQ(std::string(second.message()).rfind("4 pixels differ, first at (0, 0): expected 1, got 9", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(folder / "actual-2.png"));
  ASSERT_TRUE(test_png::Read((folder / "actual.png").string(), a));
  // Colour 1 here proves that the first picture was not overwritten, as the second frame has 9 at
  // this place.
  EXPECT_EQ(a.pixels[0], Shown(1));

  EXPECT_FALSE(harness::SameFrame(expected, Frame(10, 1))) << "a frame of the wrong size is not the same";
  // These failures were provoked, so their pictures are removed. It comes last because the
  // mismatch just above is a failed comparison as well.
  std::filesystem::remove_all(folder);
}

// The comparison the tests and the script runner share: the count, the first difference in row
// order, and a rectangle left out with its edges.
TEST(CompareFramesTest, CountsAndNamesTheFirstOutsideTheRectangleLeftOut) {
  struct Case {
    const char* name;
    std::optional<harness::FrameRect> leftOut;
    int count, x, y;
  };
  // Differences at (600, 2), (0, 3), (10, 10) and (20, 20).
  const Case cases[] = {
      {"nothing left out", std::nullopt, 4, 600, 2},
      {"the first on the rectangle's corner", harness::FrameRect{600, 2, 639, 2}, 3, 0, 3},
      {"two inside, edges included", harness::FrameRect{0, 3, 10, 10}, 2, 600, 2},
      {"one pixel past the rectangle", harness::FrameRect{11, 11, 19, 19}, 4, 600, 2},
      {"all left out", harness::FrameRect{0, 0, 639, 479}, 0, 0, 0},
  };
  Frame expected(harness::kW * harness::kH, 9), actual = expected;
  for (const auto& [x, y] : {std::pair{600, 2}, std::pair{0, 3}, std::pair{10, 10}, std::pair{20, 20}})
    actual[static_cast<std::size_t>(y * harness::kW + x)] = static_cast<std::uint8_t>(x % 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const harness::FrameDifference d = harness::CompareFrames(expected.data(), actual.data(), c.leftOut);
    EXPECT_EQ(d.count, c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
    EXPECT_EQ(d.expected, 9);
    EXPECT_EQ(d.actual, c.x % 7);
  }
}

struct TextCase {
  const char* name;
  int x, y;
  platform::ShortText text;
  std::uint8_t colour;
  bool shown;
};

// Serves TEST_P and TEST_F alike. GetParam() has a value only in the TEST_P bodies, so SetUp must
// not call it.
class TextReading : public HarnessTest, public ::testing::WithParamInterface<TextCase> {
 protected:
  // "DATEI" in colour 15 at (40, 20), and a bar of colour 15 from (100, 20) to (105, 27), which
  // is no glyph.
  void SetUp() override {
    // The base set-up goes first, so that nothing it does to the screen can undo the drawing that
    // follows.
    HarnessTest::SetUp();
    platform::SetColor(15);
    platform::OutTextXY(40, 20, "DATEI"_cp);
    platform::SetFillStyle(platform::SolidFill, 15);
    platform::Bar(100, 20, 105, 27);
  }
};

// The live screen, a snapshot and the difference search have to agree on each case. The search
// returns an empty optional for a match, hence the negation.
TEST_P(TextReading, ATextStandsWhereExactlyItsGlyphPixelsHaveItsColour) {
  const TextCase& c = GetParam();
  EXPECT_EQ(harness::TextAt(c.x, c.y, c.text, c.colour), c.shown);
  EXPECT_EQ(harness::TextAt(harness::Snapshot(), c.x, c.y, c.text, c.colour), c.shown);
  const std::span<const std::uint8_t> bytes(c.text.chars.data(), c.text.size());
  EXPECT_EQ(!harness::FindTextDifference(platform::ScreenPixels(), c.x, c.y, bytes, c.colour), c.shown);
}

// Glyph cells are 8 pixels wide. A start of the text matches because only the cells of the given
// text are compared. Blanks in colour 14 match on top of "DATEI" because a blank asks only that no
// pixel has colour 14. Two blanks at x = 632 fail because the second cell would begin at 640, past
// the last column.
const TextCase kTextCases[] = {
    {"TheText", 40, 20, "DATEI"_cp, 15, true},
    {"ItsStart", 40, 20, "DAT"_cp, 15, true},
    {"OnePixelOff", 41, 20, "DATEI"_cp, 15, false},
    {"AnotherColour", 40, 20, "DATEI"_cp, 14, false},
    {"AnotherText", 40, 20, "DATEJ"_cp, 15, false},
    {"ABarOfTheColour", 100, 20, "A"_cp, 15, false},
    {"BlankCellsInAnotherColour", 40, 20, "     "_cp, 14, true},
    {"LeavingTheScreen", 632, 20, "  "_cp, 15, false},
    {"AboveTheScreen", 40, -1, " "_cp, 15, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextReading, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextReading, TheFirstDifferenceIsNamedByPixelAndCharacter) {
  // The span points into the argument's own characters, so the string must outlive it. That is why
  // `other` and `blanks` are named variables and not temporaries.
  const auto bytes = [](const platform::ShortText& t) { return std::span<const std::uint8_t>(t.chars.data(), t.size()); };
  // 'J' and 'I' first differ in row 0 of the fifth cell; at (73, 20) 'I' has a pixel and 'J' none.
  const platform::ShortText other = "DATEJ"_cp;
  const auto d = harness::FindTextDifference(platform::ScreenPixels(), 40, 20, bytes(other), 15);
  ASSERT_TRUE(d);
  // Characters count from 1, so 5 is the last letter of the word.
  EXPECT_EQ(d->character, 5);
  EXPECT_FALSE(d->outside);
  EXPECT_EQ(d->y, 20);
  // There are two kinds of difference: the glyph has a pixel and the screen lacks the colour, or
  // the screen has the colour where the glyph has none. Exactly one of them must hold.
  EXPECT_EQ(d->found == 15, !d->glyphPixel);
  EXPECT_EQ(platform::GetPixelAbs(d->x, d->y), d->found);

  const platform::ShortText blanks = "  "_cp;
  const auto outside = harness::FindTextDifference(platform::ScreenPixels(), 632, 20, bytes(blanks), 15);
  ASSERT_TRUE(outside);
  EXPECT_TRUE(outside->outside);
  // The first blank fills 632 to 639, so the second one starts at 640, the first column off the
  // screen.
  EXPECT_EQ(outside->x, 640);
  EXPECT_EQ(outside->character, 2);
}

TEST_F(TextReading, ReadTextNamesEachCell) {
  // The last two arguments are the number of cells and the colour.
  EXPECT_EQ(harness::ReadText(40, 20, 5, 15), "DATEI");
  // Two blank cells, then the bar, which is no glyph.
  EXPECT_EQ(harness::ReadText(84, 20, 3, 15), "  ?");
  // In a colour that no pixel has, all cells look blank and none becomes a question mark.
  EXPECT_EQ(harness::ReadText(40, 20, 5, 14), "     ");
  // x = 48 is the second cell of the word that starts at 40.
  EXPECT_EQ(harness::ReadText(harness::Snapshot(), 48, 20, 2, 15), "AT");
  EXPECT_EQ(harness::ReadText(632, 20, 2, 15), " ?") << "a cell off the screen shows nothing";
  // The search may start in the middle of a word; the letters have to stand side by side in the
  // given order.
  EXPECT_TRUE(harness::TextAnywhere(harness::Snapshot(), "TEI"_cp, 15));
  EXPECT_FALSE(harness::TextAnywhere(harness::Snapshot(), "IE"_cp, 15));
}

TEST_F(HarnessTest, PressesReachTheMousePollsInTheirOrder) {
  struct Read {
    int x, y, buttons;
    // Lets whole vectors of reads be compared at once.
    bool operator==(const Read&) const = default;
  };
  struct Case {
    const char* name;
    std::function<void()> queue;
    std::vector<Read> reads;
  };
  const Case cases[] = {
      {"Click", [] { harness::Click(30, 40); }, {{30, 40, 0}, {30, 40, 1}, {30, 40, 1}, {30, 40, 0}, {30, 40, 0}, {30, 40, 0}}},
      {"RightClick", [] { harness::RightClick(5, 6); }, {{5, 6, 0}, {5, 6, 2}, {5, 6, 2}, {5, 6, 0}, {5, 6, 0}}},
      {"ShortPress", [] { harness::Press(7, 8, 1, 1); }, {{7, 8, 0}, {7, 8, 1}, {7, 8, 0}, {7, 8, 0}}},
      {"MoveThenSteps",
       [] {
         harness::Move(1, 2, 2);
         // The last number of a step is how many polls it lasts, and the call returns their sum.
         // The step with 0 polls adds nothing and never shows in the reads.
         EXPECT_EQ(harness::QueueMouseSteps({{3, 4, 4, 1}, {3, 4, 0, 0}, {9, 9, 0, 1}}), 1u + 0u + 1u);
       },
       {{1, 2, 0}, {1, 2, 0}, {3, 4, 4}, {9, 9, 0}, {9, 9, 0}}},
  };
  for (const Case& c : cases) {
    // Drops whatever the previous case left in the queue, so the first read belongs to this case.
    harness::ResetProgramState();
    c.queue();
    std::vector<Read> got;
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      std::int16_t x = 0, y = 0, b = 0;
      platform::MouseGetState(x, y, b);
      got.push_back({x, y, b});
    }
    EXPECT_TRUE(got == c.reads) << c.name;
    // The pointer position has to follow the polls that were read.
    EXPECT_EQ(harness::PointerPosition(), (std::pair<int, int>{c.reads.back().x, c.reads.back().y})) << c.name;
  }
}

TEST_F(HarnessTest, StepsWatcherAndRecordingRunFromThePolls) {
  int watched = 0;
  std::vector<std::uint64_t> actedAt;
  // The watcher and the steps hold references to locals of this test, so they must not be polled
  // after it returns; ClearPollSteps() below removes them.
  harness::SetWatcher([&watched] { ++watched; });
  // The second step is always ready, yet it acts at poll 4 and not together with the first at poll
  // 3: one poll carries out at most one step.
  harness::SetSteps({{[] { return platform::headless::PollCount() >= 3; },
                      [&actedAt] { actedAt.push_back(platform::headless::PollCount()); }},
                     {[] { return true; }, [&actedAt] { actedAt.push_back(platform::headless::PollCount()); }}});
  harness::RecordFrames();
  for (int i = 0; i < 6; ++i) {
    // Changed before the fifth poll. A poll records a frame only if it differs from the last one,
    // so six polls leave two frames.
    if (i == 4) platform::PutPixelAbs(1, 1, 9);
    platform::KeyPressed();
  }
  EXPECT_EQ(watched, 6);
  EXPECT_TRUE(harness::AllStepsDone());
  EXPECT_EQ(actedAt, (std::vector<std::uint64_t>{3, 4}));
  // The first poll's frame and the one after the change.
  ASSERT_EQ(harness::RecordedFrames().size(), 2u);
  EXPECT_EQ(harness::At(harness::RecordedFrames()[0], 1, 1), 0);
  EXPECT_EQ(harness::At(harness::RecordedFrames()[1], 1, 1), 9);

  harness::ClearPollSteps();
  platform::KeyPressed();
  // One more poll after the clearing leaves the count at 6, so the watcher is gone.
  EXPECT_EQ(watched, 6);
  EXPECT_TRUE(harness::RecordedFrames().empty());
}

// Each case leaves one module's state changed; ResetProgramState() must give it back as a freshly
// loaded program has it.
struct ResetCase {
  const char* module;
  // std::function and not a plain pointer, because one case captures the font.
  std::function<void()> change;
  // Runs once, after the reset, and may itself change state: some checks draw, show the pointer or
  // write a file.
  std::function<bool()> fresh;
};

TEST(ResetProgramStateTest, EveryModuleComesBackAsLoaded) {
  ui::ScreenFont font{};
  const ResetCase cases[] = {
      {"sim universe and counter",
       [] {
         sim::SetStartupDefaults();
         sim::universe.current[sim::SlotIndex(2, 3, 4)] = sim::Red;
         sim::generationCounter = 12;
       },
       [] {
         return sim::universe.extents.x == 0 && sim::universe.current[sim::SlotIndex(2, 3, 4)] == sim::Dead &&
                sim::generationCounter == 0;
       }},
      {"sim tables and flags",
       [] {
         sim::SetStartupDefaults();
         sim::ResetNeighbourhoods();
       },
       [] {
         return sim::RuleAt(1, 2).active == 0 && sim::neighbourhoodCycleLength == 0 &&
                sim::neighbourhoodTable.entries[0].face == 0 && sim::runFlags.waitEachGeneration == 0 &&
                sim::displayOptions.cellFrames == 0;
       }},
      {"view",
       [] {
         view::viewSettings.zoom = 300;
         sim::SetStartupDefaults();
         view::ComputeViewTransform();
         view::runPoll = [] {};
         view::topFacesShown = 0;
         view::highYFacesShown = 0;
       },
       [] {
         return view::viewSettings.zoom == view::kInitialViewSettings.zoom && view::CellStep == 0 &&
                view::LargestExtent == 0 && view::runPoll == nullptr && view::topFacesShown == 1 &&
                view::highYFacesShown == 1;
       }},
      {"ui mouse record and pointer",
       [] {
         ui::mouse = {5, 6, 1};
         ui::ShowMouse(true);
       },
       [] {
         // The module forgot that it showed the pointer: showing it calls the driver again.
         const std::uint32_t shows = platform::MouseFunctionCalls(1);
         ui::ShowMouse(true);
         return ui::mouse.x == 0 && ui::mouse.buttons == 0 && platform::MouseFunctionCalls(1) == shows + 1;
       }},
      {"ui fast drawing",
       [&font] {
         harness::OpenHeadlessScreen(font);
         ui::SetHighlightColour(9);
       },
       [] {
         // The module draws from its own empty table again, never the test's.
         std::int16_t driver = platform::VGA, mode = platform::VGAHi;
         platform::InitGraph(driver, mode, platform::ShortText{});
         platform::SetColor(15);
         ui::FastTextAt(0, 0, "A"_cp);
         return ui::HighlightColour() == 4 && platform::GetPixelAbs(1, 1) == 0 && platform::GetPixelAbs(2, 1) == 0;
       }},
      {"DOS services",
       [] {
         platform::SimulateDiskSpace(0);
         platform::ChDir("NICHT-DA"_cp);
       },
       [] {
         const bool pending = platform::IOResult() != 0;
         platform::DosFile f{};
         platform::CreateReplacing(f, "FREI.BIN"_cp);
         std::uint16_t done = 0;
         const std::uint8_t byte = 1;
         platform::BlockWrite(f, &byte, 1, done);
         platform::Close(f);
         std::filesystem::remove("FREI.BIN");
         return !pending && done == 1 && platform::IOResult() == 0;
       }},
      {"main screen", [] { screen::maxX = 100; }, [] { return screen::maxX == 639 && screen::maxY == 479; }},
      {"headless machine",
       [] {
         platform::headless::QueueMouse(1, 1, 1, 5);
         platform::headless::QueueKeys({'a'});
       },
       [] { return platform::headless::QueuedMousePolls() == 0 && !platform::KeyPressed(); }},
      {"poll steps",
       [] {
         harness::SetSteps({{[] { return false; }, [] {}}});
         harness::RecordFrames();
         platform::KeyPressed();
       },
       [] { return harness::AllStepsDone() && harness::RecordedFrames().empty(); }},
  };
  for (const ResetCase& c : cases) {
    harness::ResetProgramState();
    c.change();
    harness::ResetProgramState();
    EXPECT_TRUE(c.fresh()) << c.module;
  }
  harness::ResetProgramState();
}

}  // namespace
