// The graphics library, as the program knows it: a 640 x 480 screen of 16 palette colours with a
// view port, lines, filled polygons, bars and ellipses in the current colours, 8 x 8 text, and
// saving and restoring screen rectangles. Our own implementation over an in-memory framebuffer
// of palette indices; the palette registers and the DAC are applied only when a frame is
// presented (see present.h), so palette changes act on what is already drawn, as on the screen.
//
// Coordinates are relative to the view port unless a name says otherwise; rectangles include
// both corners.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/short_text.h"

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Drivers and modes of InitGraph.
inline constexpr std::int16_t Detect = 0;
inline constexpr std::int16_t VGA = 9;
inline constexpr std::int16_t VGAHi = 2;  // 640 x 480, 16 colours

// GraphResult codes.
inline constexpr std::int16_t grOk = 0;
inline constexpr std::int16_t grNoInitGraph = -1;
inline constexpr std::int16_t grNotDetected = -2;
inline constexpr std::int16_t grFileNotFound = -3;
inline constexpr std::int16_t grInvalidDriver = -4;
inline constexpr std::int16_t grNoLoadMem = -5;
inline constexpr std::int16_t grError = -11;
inline constexpr std::int16_t grInvalidMode = -10;

// Line styles and widths.
inline constexpr std::uint16_t SolidLn = 0;
inline constexpr std::uint16_t DottedLn = 1;
inline constexpr std::uint16_t CenterLn = 2;
inline constexpr std::uint16_t DashedLn = 3;
inline constexpr std::uint16_t UserBitLn = 4;
inline constexpr std::uint16_t NormWidth = 1;
inline constexpr std::uint16_t ThickWidth = 3;

// Fill patterns (the program fills solid; the others exist so FastBar can be shown to ignore them).
inline constexpr std::uint16_t EmptyFill = 0;
inline constexpr std::uint16_t SolidFill = 1;
inline constexpr std::uint16_t LineFill = 2;
inline constexpr std::uint16_t LtSlashFill = 3;
inline constexpr std::uint16_t SlashFill = 4;
inline constexpr std::uint16_t BkSlashFill = 5;
inline constexpr std::uint16_t LtBkSlashFill = 6;
inline constexpr std::uint16_t HatchFill = 7;
inline constexpr std::uint16_t XHatchFill = 8;
inline constexpr std::uint16_t InterleaveFill = 9;
inline constexpr std::uint16_t WideDotFill = 10;
inline constexpr std::uint16_t CloseDotFill = 11;

// PutImage modes.
inline constexpr std::uint16_t NormalPut = 0;  // copy
inline constexpr std::uint16_t XORPut = 1;
inline constexpr std::uint16_t OrPut = 2;
inline constexpr std::uint16_t AndPut = 3;
inline constexpr std::uint16_t NotPut = 4;

inline constexpr bool ClipOn = true;
inline constexpr bool ClipOff = false;

struct ViewPortType {
  std::int16_t x1, y1, x2, y2;  // absolute screen corners
  bool clip;
};

struct FillSettingsType {
  std::uint16_t pattern;
  std::uint16_t colour;
};

struct LineSettingsType {
  std::uint16_t lineStyle;
  std::uint16_t pattern;  // the bits drawn, bit 15 first (0xFFFF for SolidLn)
  std::uint16_t thickness;
};

struct PointType {
  std::int16_t x, y;
};

// Opens the screen through the backend (a window, or nothing for the headless one). On success
// the screen is cleared, the view port is the whole screen, colours and styles are the defaults
// (drawing colour 15, solid fill 15, solid line of width 1) and GraphResult is grOk.
void InitGraph(std::int16_t& driver, std::int16_t& mode, const ShortText& driverPath);
// The result of the last graphics operation that can fail, reset to grOk by the reading.
std::int16_t GraphResult();
ShortText GraphErrorMsg(std::int16_t errorCode);
void CloseGraph();
bool GraphicsOpen();

// DAC register (0..255) := red, green, blue, each a 6-bit level 0..63.
void SetRGBPalette(std::int16_t dacRegister, std::int16_t red, std::int16_t green, std::int16_t blue);
// Palette register of colour index 0..15 := DAC register number 0..63.
void SetPalette(std::uint16_t colourIndex, std::int16_t dacRegister);

std::int16_t GetMaxX();  // 639
std::int16_t GetMaxY();  // 479

void SetViewPort(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool clip);
void GetViewSettings(ViewPortType& viewPort);
// Fills the view port with colour 0 and moves the current position to (0, 0).
void ClearViewPort();

void MoveTo(std::int16_t x, std::int16_t y);
std::int16_t GetX();
std::int16_t GetY();

void SetColor(std::uint16_t colour);
std::uint16_t GetColor();
void SetFillStyle(std::uint16_t pattern, std::uint16_t colour);
void GetFillSettings(FillSettingsType& settings);
void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness);
void GetLineSettings(LineSettingsType& settings);

// A line in the drawing colour with the line style, both end points included, clipped to the
// view port when its clip flag is on (always to the screen).
void Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// A filled rectangle in the fill colour and pattern, corners in either order, no outline.
void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// A polygon filled in the fill colour and outlined in the drawing colour with the line style.
void FillPoly(std::uint16_t numPoints, const PointType* points);
// An ellipse filled in the fill colour and outlined in the drawing colour.
void FillEllipse(std::int16_t x, std::int16_t y, std::uint16_t xRadius, std::uint16_t yRadius);

// Text in the built-in 8 x 8 font, drawing colour, transparent background, clipped to the view
// port. OutText draws at the current position and moves it on by the text's width.
void OutText(const ShortText& text);
void OutTextXY(std::int16_t x, std::int16_t y, const ShortText& text);
std::uint16_t TextWidth(const ShortText& text);   // 8 per character
std::uint16_t TextHeight(const ShortText& text);  // 8

// Image blocks: ImageSize bytes hold a rectangle exactly; PutImage puts it back at (x, y).
// A rectangle 65536 pixels wide or high has no block: ImageSize gives 0, GetImage writes
// nothing, both with GraphResult grError.
std::uint32_t ImageSize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void GetImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, void* bitmap);
void PutImage(std::int16_t x, std::int16_t y, const void* bitmap, std::uint16_t mode);

// ---- The screen itself, for the fast drawing module, the backends and tests ----

// The framebuffer: kScreenWidth * kScreenHeight palette indices 0..15, row-major.
std::uint8_t* ScreenPixels();
// Absolute pixel access; out-of-screen reads give 0 and writes are dropped.
std::uint8_t GetPixelAbs(int x, int y);
void PutPixelAbs(int x, int y, std::uint8_t colour);
// Counts every drawing operation, so a presenter or a script can tell whether anything was drawn.
// Code that writes ScreenPixels() directly calls MarkScreenChanged().
std::uint64_t ScreenChangeCount();
void MarkScreenChanged();

// The built-in 8 x 8 font: 256 glyphs of 8 bytes, code page 437 order, bit 7 leftmost.
const std::uint8_t* BuiltInFont();

}  // namespace platform
