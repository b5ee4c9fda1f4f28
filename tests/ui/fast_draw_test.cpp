/*
 * Checks the fast text and bar drawing and the capture of the font it works with. The drawing
 * tests share one pattern: select a view port, paint a background, copy the screen to an expected
 * frame, stamp the wanted pixels into that copy in memory, then make the real call and compare
 * whole frames, so a stray pixel anywhere fails. Text and bars are driven by tables whose
 * coordinates go in relative to the view port and come out as absolute pixels. Other tests look at
 * the state a call leaves behind: colours, current position and graphics controller registers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/present.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

class FastDrawTest : public ScreenTest {};

TEST_F(FastDrawTest, CapturedFontIsTheLibrarysOwnFont) {
  ui::ScreenFont table{};
  // The pattern 0xA5 stands in for stale content, so a row the capture failed to write would
  // differ from the built-in font.
  table.fill(0xA5);
  platform::ClearViewPort();
  // The table is registered first because CaptureScreenFont takes no argument and writes its
  // result into the registered table.
  ui::SetScreenFont(table);
  ui::CaptureScreenFont();
  const std::uint8_t* builtIn = platform::BuiltInFont();
  // The font is 256 glyphs of 8 row bytes, so row r of glyph g is at 8 * g + r. Index 1043, for
  // example, is reported as glyph 130 row 3.
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(table[i], builtIn[i]) << "glyph " << i / 8 << " row " << i % 8;
}

TEST_F(FastDrawTest, CaptureLeavesTheScreenClearAndTheColoursAsStated) {
  platform::ClearViewPort();
  const Frame before = Snapshot();
  ui::ScreenFont table{};
  ui::SetScreenFont(table);
  ui::CaptureScreenFont();
  EXPECT_TRUE(SameFrame(before, Snapshot()));
  EXPECT_EQ(platform::GetColor(), 1);
  // The capture has to leave these settings at fixed values, since later drawing that sets no
  // colour of its own depends on them.
  platform::FillSettingsType fill;
  platform::GetFillSettings(fill);
  EXPECT_EQ(fill.pattern, platform::SolidFill);
  EXPECT_EQ(fill.colour, 15);
  EXPECT_EQ(platform::PaletteRegister(1), 1);
}

// The glyphs are read back from the screen, plane 0 only: a pixel already in the corner before
// the first glyph joins glyph 0 when its colour is odd.
TEST_F(FastDrawTest, CaptureReadsBitZeroOfTheScreen) {
  // The value of counted is simply bit 0 of the colour: 3 is binary 0011 and counts, 14 is binary
  // 1110 and does not.
  struct Case {
    std::uint8_t colour;
    bool counted;
  };
  const Case cases[] = {{1, true}, {3, true}, {15, true}, {2, false}, {14, false}};
  const std::uint8_t* builtIn = platform::BuiltInFont();
  for (const Case& c : cases) {
    platform::ClearViewPort();
    platform::PutPixelAbs(2, 3, c.colour);
    ui::ScreenFont table{};
    ui::SetScreenFont(table);
    ui::CaptureScreenFont();
    // Bit 7 of a row byte is the leftmost pixel, so the stray pixel in column 2 is 0x80 >> 2 =
    // 0x20, and its row 3 selects table[3]. The OR keeps the expectation right even if the glyph
    // already has that bit.
    const std::uint8_t expected = static_cast<std::uint8_t>(builtIn[3] | (c.counted ? 0x20 : 0));
    EXPECT_EQ(table[3], expected) << "colour " << int(c.colour);
    EXPECT_EQ(table[8 + 3], builtIn[8 + 3]) << "the corner is cleared after each glyph";
  }
}

TEST_F(FastDrawTest, InitFastDrawingResetsTheControllerAndTheHighlight) {
  // Pairs of register index and value, each value different from what the test expects after the
  // reset. On a VGA these are bit mask, mode, function select, set/reset and enable set/reset.
  const std::uint8_t garbage[][2] = {{8, 0x0F}, {5, 0x02}, {3, 0x18}, {0, 0x07}, {1, 0x0F}};
  for (const auto& g : garbage) {
    // The index port comes first: it selects the register that the following write to 0x3CF lands
    // in.
    platform::PortOut(0x3CE, g[0]);
    platform::PortOut(0x3CF, g[1]);
  }
  // Any colour but 4 will do here; it proves that the reset really writes the highlight colour.
  ui::SetHighlightColour(9);
  platform::ClearViewPort();
  ui::InitFastDrawing();
  EXPECT_EQ(platform::GraphicsControllerRegister(8), 0xFF);
  EXPECT_EQ(platform::GraphicsControllerRegister(5), 0);
  EXPECT_EQ(platform::GraphicsControllerRegister(3), 0);
  EXPECT_EQ(platform::GraphicsControllerRegister(0), 0);
  EXPECT_EQ(platform::GraphicsControllerRegister(1), 0);
  EXPECT_EQ(ui::HighlightColour(), 4);
}

// One expected character cell, 8 pixels wide. Its colour is given per glyph because highlighted
// and normal letters mix within one text.
struct Glyph {
  std::uint8_t code;
  int x;  // absolute
  std::uint8_t colour;
};

struct TextCase {
  const char* name;
  platform::ShortText text;
  std::int16_t vx, vy;  // view port origin
  std::int16_t x, y;
  std::uint8_t colour;
  std::vector<Glyph> glyphs;  // drawn at absolute row vy + y
  std::int16_t afterX;        // current position afterwards, relative
};

class FastTextCases : public FastDrawTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(FastTextCases, DrawsTheGlyphsAtTheirPlacesAndMovesThePosition) {
  const TextCase& c = GetParam();
  // The view port is selected before the background is painted and copied, so the expected frame
  // already holds whatever those steps leave on the screen.
  platform::SetViewPort(c.vx, c.vy, 639, 479, platform::ClipOn);
  FillBackground();
  Frame expected = Snapshot();
  // Only the row needs the view port's origin added; the table already gives x as an absolute
  // column.
  for (const Glyph& g : c.glyphs) StampGlyph(expected, g.x, c.vy + c.y, g.code, g.colour);
  // Bytes after the text's end must never be read: a glyph drawn from them would show.
  platform::ShortText text = c.text;
  // Characters count from zero, so index size() is the first byte past the text: chars[2] for
  // "ok". A text of length 255 is left alone, as it has no spare byte to plant the letter in.
  if (text.size() < 255) text.chars[text.size()] = 'W';
  platform::SetColor(c.colour);
  // The counter has to rise when glyphs appear. For cases without glyphs it is not checked either
  // way.
  const std::uint64_t changes = platform::ScreenChangeCount();
  ui::FastTextAt(c.x, c.y, text);
  EXPECT_TRUE(SameFrame(expected, Snapshot()));
  EXPECT_EQ(platform::GetX(), c.afterX);
  EXPECT_EQ(platform::GetY(), c.y);
  // A highlight must not leak into the current colour, not even in "x{yz", where it is still open
  // when the text ends.
  EXPECT_EQ(platform::GetColor(), c.colour);
  if (!c.glyphs.empty()) {
    EXPECT_GT(platform::ScreenChangeCount(), changes);
  }
}

// The position moves 8 pixels for each character of the string, braces included, although a brace
// taken as a switch fills no cell: "{L}aden" has 7 characters, so 100 becomes 100 + 56 = 156,
// while its glyphs end at 140. A brace directly after an opener is drawn, as is a closer at the
// very start; otherwise a closer is swallowed. A start off the screen draws nothing but still
// moves the position, and glyphs reaching past the right or bottom edge are cut there.
const TextCase kTextCases[] = {
    {"Datei", "Datei"_cp, 0, 0, 10, 20, 15, {{'D', 10, 15}, {'a', 18, 15}, {'t', 26, 15}, {'e', 34, 15}, {'i', 42, 15}}, 50},
    {"LadenWithHighlightedL", "{L}aden"_cp, 0, 0, 100, 50, 15,
     {{'L', 100, 4}, {'a', 108, 15}, {'d', 116, 15}, {'e', 124, 15}, {'n', 132, 15}}, 156},
    {"BraceAfterOpenerIsAGlyph", "{}A"_cp, 0, 0, 40, 40, 15, {{'}', 40, 4}, {'A', 48, 4}}, 64},
    {"LeadingCloserIsAGlyph", "}A"_cp, 0, 0, 40, 40, 15, {{'}', 40, 15}, {'A', 48, 15}}, 56},
    {"OpenerAfterOpenerIsAGlyph", "{{}B"_cp, 0, 0, 40, 40, 9, {{'{', 40, 4}, {'B', 48, 9}}, 72},
    {"CloserAfterCloserIsAGlyph", "A}}B"_cp, 0, 0, 40, 40, 9, {{'A', 40, 9}, {'}', 48, 9}, {'B', 56, 9}}, 72},
    {"CloserAfterADrawnCloserEndsTheHighlight", "{}}x"_cp, 0, 0, 40, 40, 15, {{'}', 40, 4}, {'x', 48, 15}}, 72},
    {"TwoStretches", "{A}{B}C"_cp, 0, 0, 40, 40, 15, {{'A', 40, 4}, {'B', 48, 4}, {'C', 56, 15}}, 96},
    {"UnclosedHighlightRunsToTheEnd", "x{yz"_cp, 0, 0, 40, 40, 15, {{'x', 40, 15}, {'y', 48, 4}, {'z', 56, 4}}, 72},
    {"TrailingOpenerDrawsNothingMore", "A{"_cp, 0, 0, 40, 40, 15, {{'A', 40, 15}}, 56},
    {"OddColumn", "AB"_cp, 0, 0, 13, 7, 12, {{'A', 13, 12}, {'B', 21, 12}}, 29},
    {"CodePage437Glyphs", "Ä\x10\x1F"_cp, 0, 0, 0, 0, 2, {{0x8E, 0, 2}, {0x10, 8, 2}, {0x1F, 16, 2}}, 24},
    {"Empty", platform::ShortText{}, 0, 0, 77, 66, 15, {}, 77},
    {"RelativeToTheViewPort", "ok"_cp, 101, 31, 4, 2, 15, {{'o', 105, 15}, {'k', 113, 15}}, 20},
    {"NotClippedToTheViewPort", "abc"_cp, 500, 100, 120, 0, 15, {{'a', 620, 15}, {'b', 628, 15}, {'c', 636, 15}}, 144},
    {"LastColumnsDropped", "ABC"_cp, 0, 0, 630, 0, 15, {{'A', 630, 15}, {'B', 638, 15}}, 654},
    {"LastRowsDropped", "AB"_cp, 0, 0, 0, 476, 15, {{'A', 0, 15}, {'B', 8, 15}}, 16},
    {"StartRightOfTheScreen", "AB"_cp, 0, 0, 640, 10, 15, {}, 656},
    {"StartBelowTheScreen", "AB"_cp, 0, 0, 10, 480, 15, {}, 26},
    {"StartLeftOfTheScreen", "AB"_cp, 0, 0, -1, 10, 15, {}, 15},
    {"StartAboveTheScreen", "AB"_cp, 0, 0, 10, -1, 15, {}, 26},
    {"StartOffTheScreenThroughTheViewPort", "AB"_cp, 600, 0, 40, 10, 15, {}, 56},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// new table rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Texts, FastTextCases, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text switches colour twice and the bar uses another one. Set/reset left enabled would
// replace the data of later plain writes to video memory with a fixed colour.
TEST_F(FastDrawTest, ControllerIsLeftWithSetResetOffAfterDrawing) {
  platform::SetColor(7);
  ui::FastTextAt(10, 10, "{x}y"_cp);
  platform::SetFillStyle(platform::SolidFill, 5);
  ui::FastBar(0, 0, 3, 3);
  EXPECT_EQ(platform::GraphicsControllerRegister(0), 0);
  EXPECT_EQ(platform::GraphicsControllerRegister(1), 0);
}

// One call of FastBar with corners relative to the view port, and the inclusive absolute rectangle
// it should fill. When drawn is false the last four numbers are unused.
struct BarCase {
  const char* name;
  std::int16_t vx, vy, vx2, vy2;  // view port
  std::uint16_t pattern;
  std::int16_t x1, y1, x2, y2;
  bool drawn;
  int ax1, ay1, ax2, ay2;  // absolute pixels filled
};

class FastBarCases : public FastDrawTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(FastBarCases, FillsExactlyTheGivenPixels) {
  const BarCase& c = GetParam();
  platform::SetViewPort(c.vx, c.vy, c.vx2, c.vy2, platform::ClipOn);
  FillBackground();
  Frame expected = Snapshot();
  if (c.drawn) FillRect(expected, c.ax1, c.ay1, c.ax2, c.ay2, 6);
  platform::SetFillStyle(c.pattern, 6);
  // The drawing colour 11 differs from the fill colour 6, so a bar painted with the wrong one of
  // the two shows up.
  platform::SetColor(11);
  const std::uint64_t changes = platform::ScreenChangeCount();
  ui::FastBar(c.x1, c.y1, c.x2, c.y2);
  EXPECT_TRUE(SameFrame(expected, Snapshot()));
  if (c.drawn) {
    EXPECT_GT(platform::ScreenChangeCount(), changes);
  }
}

// Corners are put in order first and tested afterwards: from (10, 10) to (-5, 20) the left edge
// becomes -5 and nothing is drawn. A top left corner off the screen cancels the bar, whereas a far
// corner is cut back, as 700, 500 becomes 639, 479. Both corners belong to the bar: 0 to 9 in a
// view port at 101 fills columns 101 to 110. The view port shifts the bar but does not clip it.
const BarCase kBarCases[] = {
    {"CornersInOrder", 0, 0, 639, 479, platform::SolidFill, 10, 20, 50, 40, true, 10, 20, 50, 40},
    {"CornersReversed", 0, 0, 639, 479, platform::SolidFill, 50, 40, 10, 20, true, 10, 20, 50, 40},
    {"CornersCrossed", 0, 0, 639, 479, platform::SolidFill, 10, 40, 50, 20, true, 10, 20, 50, 40},
    {"WithinOneByte", 0, 0, 639, 479, platform::SolidFill, 3, 0, 5, 0, true, 3, 0, 5, 0},
    {"OnePixel", 0, 0, 639, 479, platform::SolidFill, 7, 9, 7, 9, true, 7, 9, 7, 9},
    {"HatchedPatternIgnored", 0, 0, 639, 479, platform::HatchFill, 0, 0, 20, 20, true, 0, 0, 20, 20},
    {"EmptyPatternIgnored", 0, 0, 639, 479, platform::EmptyFill, 100, 100, 117, 103, true, 100, 100, 117, 103},
    {"InAViewPort", 101, 31, 300, 300, platform::SolidFill, 0, 0, 9, 9, true, 101, 31, 110, 40},
    {"NotClippedToTheViewPort", 100, 100, 120, 120, platform::SolidFill, 0, 0, 50, 50, true, 100, 100, 150, 150},
    {"FarCornerPastTheScreen", 0, 0, 639, 479, platform::SolidFill, 630, 470, 700, 500, true, 630, 470, 639, 479},
    {"WholeScreen", 0, 0, 639, 479, platform::SolidFill, 0, 0, 639, 479, true, 0, 0, 639, 479},
    {"TopLeftLeftOfTheScreen", 0, 0, 639, 479, platform::SolidFill, -1, 5, 10, 10, false, 0, 0, 0, 0},
    {"TopLeftAboveTheScreen", 0, 0, 639, 479, platform::SolidFill, 5, -1, 10, 10, false, 0, 0, 0, 0},
    {"TopLeftRightOfTheScreen", 0, 0, 639, 479, platform::SolidFill, 640, 5, 650, 10, false, 0, 0, 0, 0},
    {"TopLeftBelowTheScreen", 0, 0, 639, 479, platform::SolidFill, 5, 480, 10, 490, false, 0, 0, 0, 0},
    {"ReversedCornerNegative", 0, 0, 639, 479, platform::SolidFill, 10, 10, -5, 20, false, 0, 0, 0, 0},
    {"OffTheScreenThroughTheViewPort", 600, 400, 639, 479, platform::SolidFill, 40, 0, 45, 5, false, 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Bars, FastBarCases, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
