// Reading text back from the screen in the graphics library's built-in 8 x 8 font: whether a text
// stands at a place, where it differs, and which characters a row of cells shows. Shared by the
// tests and the script runner's `expect-text`.
//
// `pixels` is a frame of palette indices, 640 x 480 row by row: platform::ScreenPixels() or a copy.
// A character cell shows glyph c in a colour when exactly the glyph's set pixels have that colour;
// a cell not wholly on the screen shows no glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/short_text.h"

namespace harness {

struct TextDifference {
  int x, y;            // the first pixel that differs, in the order the cells are read
  int character;       // 1-based
  bool outside;        // the pixel lies off the screen
  bool glyphPixel;     // the glyph sets this pixel
  std::uint8_t found;  // its colour on the screen (0 when outside)
};

// Where the text drawn at (x, y) in `colour` differs from the pixels; none when it stands there.
std::optional<TextDifference> FindTextDifference(const std::uint8_t* pixels, int x, int y,
                                                 std::span<const std::uint8_t> text, std::uint8_t colour);
bool TextAt(const std::uint8_t* pixels, int x, int y, const platform::ShortText& text, std::uint8_t colour);
// Anywhere on the screen, for boxes whose place the toolkit computes.
bool TextAnywhere(const std::uint8_t* pixels, const platform::ShortText& text, std::uint8_t colour);
// The characters of `count` cells from (x, y): the glyph 1..255 whose pixels in `colour` the cell
// shows, ' ' for a cell without any, '?' where no glyph matches. Bytes in code page 437.
std::string ReadText(const std::uint8_t* pixels, int x, int y, int count, std::uint8_t colour);

}  // namespace harness
