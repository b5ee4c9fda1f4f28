// Fast screen drawing: text from a font captured at start-up, with stretches in "{" and "}"
// drawn in the highlight colour, and solid bars, both written straight into screen memory.
// Coordinates are relative to the graphics view port's origin; the view port's far edges and
// its clip flag are not applied (callers keep their texts and bars on the screen). Nothing is
// ever written outside the screen.
#pragma once

#include <array>
#include <cstdint>

#include "platform/short_text.h"
#include "ui/rect.h"

namespace ui {

// 256 glyphs of 8 rows in code page 437 order; byte 8 * c + r is row r of glyph c, bit 7 the
// leftmost pixel.
using ScreenFont = std::array<std::uint8_t, 2048>;

// The module draws with this table from now on; the caller keeps it alive for the whole run.
void SetScreenFont(ScreenFont& table);
// The module as before start-up: an empty table of its own (never the caller's, which may be
// gone) and highlight colour 4.
void ResetFastDrawing();
// CaptureScreenFont, ResetGraphicsController, SetHighlightColour(4).
void InitFastDrawing();
// Fills the table with the graphics library's own 8 x 8 glyphs, drawn with OutText at the
// screen's top-left corner (which must be colour 0) and read back from the screen.
void CaptureScreenFont();
// Graphics controller back to the plain state the graphics library's drawing expects.
void ResetGraphicsController();
void SetHighlightColour(std::uint8_t colour);
std::uint8_t HighlightColour();

// Draws the text at the current position in the drawing colour, transparent, and moves the
// current position on by 8 per character (markers included), also when nothing is drawn.
void FastText(const platform::ShortText& text);
void FastTextAt(std::int16_t x, std::int16_t y, const platform::ShortText& text);
// A solid bar in the fill colour (the fill pattern is ignored), corners in any order; nothing
// is drawn when the top-left corner is off the screen.
void FastBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

// FastBar over the rectangle in a solid colour, which stays the fill colour afterwards.
void SolidBar(Rect r, std::uint8_t colour);
// The panels' grey, to which every field and stretch is cleared before it is written again.
inline void ClearToGrey(Rect r) { SolidBar(r, 14); }

}  // namespace ui
