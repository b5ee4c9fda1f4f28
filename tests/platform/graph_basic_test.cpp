// Opening the screen, the view port, colours and styles, bars, text and the change count.
#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "platform/graph.h"
#include "platform/present.h"
#include "platform_fixture.h"

namespace {

using namespace platform;
using namespace platform_test;

// Sets drawing state through the library's calls, draws, and compares absolute screen pixels or
// the reported settings with values worked out in the test. Drawing calls take coordinates
// relative to the view port, while GetPixelAbs and Snapshot see the whole 640 by 480 screen, so
// expected positions add the view port's origin. An error is held until GraphResult reads it, and
// reading clears it, so a check has to follow the call it is about. The tests rely on the fixture
// for a screen that is already open.
class GraphTest : public ScreenTest {};

TEST_F(GraphTest, InitGraphPutsEveryDefaultBack) {
  // Settings are moved off their defaults and a bar is drawn first, so that a default found after
  // InitGraph was put back and not merely left alone.
  SetColor(3);
  SetFillStyle(HatchFill, 4);
  SetLineStyle(DashedLn, 0, ThickWidth);
  SetViewPort(10, 10, 100, 100, ClipOff);
  MoveTo(7, 8);
  Bar(0, 0, 50, 50);
  SetPalette(2, 5);

  // Both arguments go in and come out: Detect leaves the choice to InitGraph, which writes back
  // VGA and VGAHi.
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, ShortText{});
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_TRUE(headless::ScreenOpen());
  EXPECT_EQ(GetColor(), 15);
  FillSettingsType fs{};
  GetFillSettings(fs);
  EXPECT_EQ(fs.pattern, SolidFill);
  EXPECT_EQ(fs.colour, 15);
  ViewPortType vp{};
  GetViewSettings(vp);
  EXPECT_EQ(vp.x1, 0);
  EXPECT_EQ(vp.y1, 0);
  EXPECT_EQ(vp.x2, 639);
  EXPECT_EQ(vp.y2, 479);
  EXPECT_TRUE(vp.clip);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_EQ(PaletteRegister(2), 2);
  Frame f = Snapshot();
  // As many black pixels as the frame has in total means the earlier bar is gone too.
  EXPECT_EQ(std::count(f.begin(), f.end(), 0), static_cast<long>(f.size()));
  // A solid line of width 1.
  Line(20, 20, 40, 20);
  // Had the thick style survived, rows 19 and 21 would be lit; had the dashed one, row 20 would
  // have gaps.
  EXPECT_EQ(GetPixelAbs(30, 19), 0);
  EXPECT_EQ(GetPixelAbs(30, 21), 0);
  for (int x = 20; x <= 40; ++x) EXPECT_EQ(GetPixelAbs(x, 20), 15);

  CloseGraph();
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_FALSE(headless::ScreenOpen());
}

TEST_F(GraphTest, InitGraphFailsWhenNoScreenCanBeOpened) {
  // The fixture's screen is closed first, otherwise the closed state checked below would say
  // nothing about the failed opening.
  CloseGraph();
  headless::SetScreenOpenFails(true);
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, ShortText{});
  EXPECT_EQ(GraphResult(), grNotDetected);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_FALSE(headless::ScreenOpen());
  EXPECT_EQ(GraphErrorMsg(grNotDetected), ShortText::FromAscii("Graphics hardware not detected"));
}

TEST_F(GraphTest, InitGraphRefusesOtherDriversAndModes) {
  struct Case {
    std::int16_t driver, mode, result;
  };
  // Driver 3 comes with mode 0, which is refused for VGA as well; the driver's error is the one
  // reported.
  for (const Case& c : {Case{3, 0, grInvalidDriver}, Case{VGA, 0, grInvalidMode}, Case{VGA, 1, grInvalidMode}}) {
    // InitGraph can write to its arguments, so the constant case is copied into variables.
    std::int16_t driver = c.driver, mode = c.mode;
    InitGraph(driver, mode, ShortText{});
    EXPECT_EQ(GraphResult(), c.result) << c.driver << "/" << c.mode;
  }
  // A valid call must still succeed after the refusals and report grOk.
  std::int16_t driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, ShortText{});
  EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(GraphTest, ErrorMessagesAreDistinctAndNameUnknownCodes) {
  std::set<std::string> seen;
  for (std::int16_t code : {grOk, grNoInitGraph, grNotDetected, grFileNotFound, grInvalidDriver, grNoLoadMem,
                            grInvalidMode, grError}) {
    ShortText msg = GraphErrorMsg(code);
    EXPECT_FALSE(msg.empty()) << code;
    // The insertion's second member is false when the same text is already in the set.
    EXPECT_TRUE(seen.insert(std::string(msg.Bytes())).second) << "duplicate message for " << code;
  }
  EXPECT_EQ(GraphErrorMsg(-17), ShortText::FromAscii("Graphics error #-17"));
}

TEST_F(GraphTest, GraphResultIsClearedByReading) {
  // The left edge 50 lies beyond the right edge 10, which makes the call an error.
  SetViewPort(50, 50, 10, 10, ClipOn);
  EXPECT_EQ(GraphResult(), grError);
  EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(GraphTest, InvalidViewPortsAreRefused) {
  struct Case {
    std::int16_t x1, y1, x2, y2;
  };
  // A valid view port with clipping off comes first; the refused calls ask for ClipOn, so any part
  // of them taken over would show in the settings.
  SetViewPort(5, 6, 70, 80, ClipOff);
  // Each case breaks one rule: left or top below 0, right past 639, bottom past 479, then left
  // beyond right and top below bottom.
  for (const Case& c : {Case{-1, 0, 10, 10}, Case{0, -1, 10, 10}, Case{0, 0, 640, 10}, Case{0, 0, 10, 480},
                        Case{20, 0, 10, 10}, Case{0, 20, 10, 10}}) {
    SetViewPort(c.x1, c.y1, c.x2, c.y2, ClipOn);
    EXPECT_EQ(GraphResult(), grError) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    ViewPortType vp{};
    GetViewSettings(vp);
    EXPECT_EQ(vp.x1, 5);
    EXPECT_EQ(vp.y2, 80);
    EXPECT_FALSE(vp.clip);
  }
}

TEST_F(GraphTest, ClearViewPortClearsOnlyTheViewPortAndHomesThePosition) {
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 639, 479);
  // Clipping is off on purpose: clearing stays within the view port's rectangle even when drawing
  // would not.
  SetViewPort(10, 20, 30, 40, ClipOff);
  MoveTo(5, 5);
  ClearViewPort();
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 50; ++x) {
      // Both edges belong to the view port, so 10 to 30 by 20 to 40 is 21 by 21 pixels.
      const bool inside = x >= 10 && x <= 30 && y >= 20 && y <= 40;
      EXPECT_EQ(GetPixelAbs(x, y), inside ? 0 : 7) << x << "," << y;
    }
}

TEST_F(GraphTest, SetViewPortMovesTheOriginAndHomesThePosition) {
  MoveTo(9, 9);
  SetViewPort(101, 31, 639, 479, ClipOn);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  SetColor(12);
  // A line whose ends coincide lights one pixel, which makes the new origin visible at (101, 31).
  Line(0, 0, 0, 0);
  EXPECT_EQ(GetPixelAbs(101, 31), 12);
}

// One bar to draw and the rectangle it should leave. The bar's corners are relative to the view
// port; the expected ones are absolute and inclusive, and a first corner beyond the second stands
// for no pixels.
struct BarCase {
  const char* name;
  ViewPortType viewPort;
  std::int16_t x1, y1, x2, y2;
  int ex1, ey1, ex2, ey2;  // the absolute pixels expected filled
};

TEST_F(GraphTest, BarFillsItsRectangleInsideTheClipRectangle) {
  // With the view port at 100 to 199, the corners -20 and 150 become 80 and 250 across. Clipping
  // on cuts that to 100 to 199; clipping off keeps it, and then only the screen's edges limit the
  // bar. The last case expects 1, 1 to 0, 0, a range no pixel satisfies.
  const BarCase kCases[] = {
      {"corners in order", {0, 0, 639, 479, true}, 10, 20, 50, 40, 10, 20, 50, 40},
      {"corners reversed", {0, 0, 639, 479, true}, 50, 40, 10, 20, 10, 20, 50, 40},
      {"corners crossed", {0, 0, 639, 479, true}, 50, 20, 10, 40, 10, 20, 50, 40},
      {"one pixel", {0, 0, 639, 479, true}, 3, 0, 3, 0, 3, 0, 3, 0},
      {"view port origin", {101, 31, 639, 479, true}, 0, 0, 9, 9, 101, 31, 110, 40},
      {"clipped to view port", {100, 100, 199, 199, true}, -20, -20, 150, 30, 100, 100, 199, 130},
      {"clip off reaches past view port", {100, 100, 199, 199, false}, -20, -20, 150, 30, 80, 80, 250, 130},
      {"clipped to the screen", {0, 0, 639, 479, false}, 600, 450, 3000, 3000, 600, 450, 639, 479},
      {"negative corners", {0, 0, 639, 479, false}, -3000, -3000, 5, 6, 0, 0, 5, 6},
      {"entirely off screen", {0, 0, 639, 479, false}, 700, 10, 800, 20, 1, 1, 0, 0},
  };
  for (const BarCase& c : kCases) {
    ClearScreen();
    SetViewPort(c.viewPort.x1, c.viewPort.y1, c.viewPort.x2, c.viewPort.y2, c.viewPort.clip);
    SetFillStyle(SolidFill, 6);
    Bar(c.x1, c.y1, c.x2, c.y2);
    Frame f = Snapshot();
    // The whole screen is compared, so a pixel painted outside the expected rectangle fails as
    // well as one left out.
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool in = x >= c.ex1 && x <= c.ex2 && y >= c.ey1 && y <= c.ey2;
        ASSERT_EQ(At(f, x, y), in ? 6 : 0) << c.name << " at (" << x << ", " << y << ")";
      }
  }
}

TEST_F(GraphTest, BarWithAPatternRepeatsItEveryEightPixels) {
  for (std::uint16_t pattern : {LineFill, HatchFill, XHatchFill, InterleaveFill, CloseDotFill}) {
    ClearScreen();
    SetFillStyle(pattern, 11);
    // The bar is 64 pixels square but the loops stop at 56, so that the neighbour 8 further on, at
    // most 63, is still inside it.
    Bar(0, 0, 63, 63);
    int fill = 0;
    for (int y = 0; y < 56; ++y)
      for (int x = 0; x < 56; ++x) {
        const std::uint8_t p = GetPixelAbs(x, y);
        ASSERT_TRUE(p == 11 || p == 0);
        fill += p == 11;
        ASSERT_EQ(p, GetPixelAbs(x + 8, y)) << pattern;
        ASSERT_EQ(p, GetPixelAbs(x, y + 8)) << pattern;
      }
    // Some pixels but not all must be lit; a blank or solid area would pass the repetition check
    // too.
    EXPECT_GT(fill, 0) << pattern;
    EXPECT_LT(fill, 56 * 56) << pattern;
  }
  // EmptyFill paints the background colour.
  SetFillStyle(SolidFill, 3);
  Bar(0, 0, 20, 20);
  // The colour 3 given here has no effect: the pattern has no lit pixels, and the unlit ones are
  // painted as 0 over the earlier bar.
  SetFillStyle(EmptyFill, 3);
  Bar(5, 5, 10, 10);
  EXPECT_EQ(GetPixelAbs(7, 7), 0);
  EXPECT_EQ(GetPixelAbs(4, 4), 3);
}

TEST_F(GraphTest, InvalidFillStyleIsRefused) {
  SetFillStyle(SolidFill, 2);
  // Pattern 12 is refused as a whole: the valid colour 5 passed with it is not taken over either.
  SetFillStyle(12, 5);
  EXPECT_EQ(GraphResult(), grError);
  FillSettingsType fs{};
  GetFillSettings(fs);
  EXPECT_EQ(fs.pattern, SolidFill);
  EXPECT_EQ(fs.colour, 2);
}

// Every glyph pixel is the font table's bit; clear bits leave the background.
TEST_F(GraphTest, OutTextDrawsTheFontTableTransparently) {
  // Besides letters the codes include 0x00, 0x10 and 0xFF, which must be drawn as glyphs like the
  // others and not act as controls.
  const std::uint8_t kCodes[] = {'A', 'g', 0x84, 0x10, 0x1E, 0xDB, 0xB0, ' ', 0x00, 0xFF};
  // On a background of 3, a glyph cell painted opaquely would show up as 0.
  SetFillStyle(SolidFill, 3);
  Bar(0, 0, 639, 479);
  SetViewPort(5, 7, 639, 479, ClipOn);
  SetColor(12);
  // The length is passed explicitly because the bytes contain a zero, which must not end the text.
  ShortText text = ShortText::FromBytes(kCodes, sizeof kCodes);
  OutTextXY(13, 21, text);
  const std::uint8_t* font = BuiltInFont();
  for (std::size_t n = 0; n < sizeof kCodes; ++n)
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b) {
        // The table holds 8 bytes for each code, one per row from the top, with bit 7 as the
        // leftmost pixel.
        const bool set = (font[8 * kCodes[n] + r] >> (7 - b)) & 1;
        // View port origin, text position and 8 pixels per character add up: the text starts at x
        // = 18 and covers rows 28 to 35, which is why rows 27 and 36 are checked below.
        const int x = 5 + 13 + 8 * static_cast<int>(n) + b, y = 7 + 21 + r;
        ASSERT_EQ(GetPixelAbs(x, y), set ? 12 : 3) << "code " << int(kCodes[n]) << " row " << r << " bit " << b;
      }
  // Nothing above or below the text.
  for (int x = 0; x < 639; ++x) {
    EXPECT_EQ(GetPixelAbs(x, 27), 3);
    EXPECT_EQ(GetPixelAbs(x, 36), 3);
  }
}

TEST_F(GraphTest, BuiltInFontIsTheCodePage437Layout) {
  const std::uint8_t* font = BuiltInFont();
  // A space is empty, the full block (DBh) is solid, the lower half block (DCh) solid below.
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(font[8 * ' ' + r], 0);
    EXPECT_EQ(font[8 * 0xDB + r], 0xFF);
    EXPECT_EQ(font[8 * 0xDC + r], r < 4 ? 0x00 : 0xFF);
  }
}

TEST_F(GraphTest, OutTextAdvancesThePositionAndOutTextXYDoesNot) {
  MoveTo(40, 50);
  OutText("Datei"_cp);
  // Five characters of 8 pixels move the position from 40 to 80; the row stays the same.
  EXPECT_EQ(GetX(), 80);
  EXPECT_EQ(GetY(), 50);
  OutText(ShortText{});
  EXPECT_EQ(GetX(), 80);
  OutTextXY(200, 200, "Laden"_cp);
  EXPECT_EQ(GetX(), 80);
  EXPECT_EQ(GetY(), 50);
  // The umlaut counts as one character, giving 15 and not the longer length it would have in
  // UTF-8.
  EXPECT_EQ(TextWidth("Flächennachbarn"_cp), 15 * 8);
  EXPECT_EQ(TextWidth(ShortText{}), 0);
  EXPECT_EQ(TextHeight("X"_cp), 8);
}

TEST_F(GraphTest, TextIsClippedToTheViewPortPixelByPixel) {
  constexpr std::uint8_t kBlock[] = {0xDB, 0xDB, 0xDB};
  const ShortText blocks = ShortText::FromBytes(kBlock, 3);
  SetViewPort(100, 100, 111, 104, ClipOn);
  // The three solid blocks land at 96 to 119 by 97 to 104, so the view port cuts them on the left,
  // top and right, in the middle of glyphs.
  OutTextXY(-4, -3, blocks);
  for (int y = 90; y < 120; ++y)
    for (int x = 90; x < 130; ++x) {
      const bool glyph = x >= 96 && x < 120 && y >= 97 && y < 105;
      const bool inside = x >= 100 && x <= 111 && y >= 100 && y <= 104;
      EXPECT_EQ(GetPixelAbs(x, y), glyph && inside ? 15 : 0) << x << "," << y;
    }
  // Off the screen's right edge with clipping off: dropped there, nothing wraps to the next row.
  ClearScreen();
  SetViewPort(0, 0, 639, 479, ClipOff);
  // The text would reach x = 659. Written without a check into a buffer stored row by row, its
  // last 20 columns would appear at the start of the next row.
  OutTextXY(636, 0, blocks);
  for (int x = 636; x < 640; ++x) EXPECT_EQ(GetPixelAbs(x, 0), 15);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(GetPixelAbs(x, 1), 0);
}

TEST_F(GraphTest, ColoursAreKeptToSixteen) {
  // Only the low four bits count: 0x1C becomes 0x0C, 0x25 becomes 5 and 0xF7 becomes 7.
  SetColor(0x1C);
  EXPECT_EQ(GetColor(), 0x0C);
  SetFillStyle(SolidFill, 0x25);
  FillSettingsType fs{};
  GetFillSettings(fs);
  EXPECT_EQ(fs.colour, 5);
  PutPixelAbs(3, 3, 0xF7);
  EXPECT_EQ(GetPixelAbs(3, 3), 7);
  EXPECT_EQ(GetPixelAbs(-1, 0), 0);
  EXPECT_EQ(GetPixelAbs(640, 0), 0);
  PutPixelAbs(640, 479, 5);  // dropped
  PutPixelAbs(-1, -1, 5);
}

TEST_F(GraphTest, EveryDrawingOperationCountsAsAChange) {
  // Room for a 2 by 2 image: 4 bytes of header and one byte for each pixel. It is static so that
  // the PutImage lambda can use it without a capture.
  static std::uint8_t image[4 + 4];
  GetImage(0, 0, 1, 1, image);
  const PointType tri[] = {{1, 1}, {5, 1}, {3, 4}};
  const std::pair<const char*, std::function<void()>> kOps[] = {
      {"Line", [] { Line(1, 1, 5, 5); }},
      {"Bar", [] { Bar(1, 1, 5, 5); }},
      {"FillPoly", [&] { FillPoly(3, tri); }},
      {"FillEllipse", [] { FillEllipse(50, 50, 5, 3); }},
      {"OutText", [] { OutText("A"_cp); }},
      {"OutTextXY", [] { OutTextXY(1, 1, "A"_cp); }},
      {"ClearViewPort", [] { ClearViewPort(); }},
      {"PutImage", [] { PutImage(0, 0, image, NormalPut); }},
      {"PutPixelAbs", [] { PutPixelAbs(1, 1, 2); }},
      {"SetPalette", [] { SetPalette(1, 9); }},
      {"SetRGBPalette", [] { SetRGBPalette(1, 9, 9, 9); }},
      {"a line entirely clipped away", [] { Line(-10, -10, -5, -5); }},
  };
  for (const auto& [name, op] : kOps) {
    const std::uint64_t before = ScreenChangeCount();
    op();
    // The count only has to grow; how far one operation raises it is left open. The clipped line
    // must raise it although no pixel changes.
    EXPECT_GT(ScreenChangeCount(), before) << name;
  }
  const std::uint64_t before = ScreenChangeCount();
  MoveTo(3, 3);
  SetColor(4);
  GetMaxX();
  EXPECT_EQ(ScreenChangeCount(), before) << "state changes alone draw nothing";
}

TEST_F(GraphTest, FillEllipseFillsInsideAndOutlinesTheRim) {
  SetFillStyle(SolidFill, 5);
  SetColor(9);
  FillEllipse(200, 150, 40, 20);
  EXPECT_EQ(GetPixelAbs(200, 150), 5);
  EXPECT_EQ(GetPixelAbs(235, 150), 5);
  // The extreme points of the rim.
  EXPECT_EQ(GetPixelAbs(160, 150), 9);
  EXPECT_EQ(GetPixelAbs(240, 150), 9);
  EXPECT_EQ(GetPixelAbs(200, 130), 9);
  EXPECT_EQ(GetPixelAbs(200, 170), 9);
  // Nothing beyond them.
  EXPECT_EQ(GetPixelAbs(159, 150), 0);
  EXPECT_EQ(GetPixelAbs(241, 150), 0);
  EXPECT_EQ(GetPixelAbs(200, 129), 0);
  EXPECT_EQ(GetPixelAbs(200, 171), 0);
  // Every row: fill only between rim pixels, and the rim symmetric about the centre.
  for (int y = 130; y <= 170; ++y) {
    // The starting values are crossed, so a row without any rim pixel fails the assertion after
    // the loop.
    int rimMin = 640, rimMax = -1;
    for (int x = 150; x < 250; ++x)
      if (GetPixelAbs(x, y) == 9) {
        rimMin = std::min(rimMin, x);
        rimMax = std::max(rimMax, x);
      }
    ASSERT_LE(rimMin, rimMax) << "row " << y;
    EXPECT_EQ(200 - rimMin, rimMax - 200) << "row " << y;
    for (int x = 150; x < 250; ++x) {
      const std::uint8_t p = GetPixelAbs(x, y);
      if (x < rimMin || x > rimMax) {
        EXPECT_EQ(p, 0) << x << "," << y;
      }
      // Mirroring about the centre (200, 150) takes x to 400 - x and y to 300 - y.
      EXPECT_EQ(p, GetPixelAbs(400 - x, y)) << "mirror " << x << "," << y;
      EXPECT_EQ(p, GetPixelAbs(x, 300 - y)) << "mirror " << x << "," << y;
    }
  }
}

TEST_F(GraphTest, FillEllipseIsClippedToTheViewPort) {
  SetViewPort(100, 100, 150, 150, ClipOn);
  SetFillStyle(SolidFill, 5);
  // The centre is the view port's corner, so only the lower right quarter may show; unclipped, the
  // ellipse would reach back to 70 on both axes.
  FillEllipse(0, 0, 30, 30);
  for (int y = 60; y < 140; ++y)
    for (int x = 60; x < 140; ++x)
      if (x < 100 || y < 100) {
        ASSERT_EQ(GetPixelAbs(x, y), 0) << x << "," << y;
      }
  EXPECT_EQ(GetPixelAbs(100, 100), 5);
  EXPECT_EQ(GetPixelAbs(130, 100), 15);  // the rim on the view port's top row
  EXPECT_EQ(GetPixelAbs(129, 100), 5);
}

}  // namespace
