/*
 * Compares 8 x 8 cells of a frame with the built-in font by colour alone: a pixel counts as set
 * when it has the asked colour and as clear with any other value. The whole-cell checks pack a
 * cell into eight row bytes and compare them with the font's bytes, while the difference search
 * goes pixel by pixel so that it can name the first mismatch. Pixels are read without a bounds
 * check, so each path tests the screen edges first.
 */
#include "harness/glyphs.h"

#include <array>

#include "platform/graph.h"

namespace harness {
namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

bool OnScreen(int x, int y) { return x >= 0 && y >= 0 && x < kW && y < kH; }

// Two opposite corners settle it for a rectangle: on 640 columns x = 632 still passes, as its last
// column is 639.
bool CellOnScreen(int x, int y) { return OnScreen(x, y) && OnScreen(x + 7, y + 7); }

std::uint8_t PixelAt(const std::uint8_t* pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)];
}

// The cell's pixels in `colour` as eight glyph rows, bit 7 the leftmost pixel.
std::array<std::uint8_t, 8> RowsInColour(const std::uint8_t* pixels, int x, int y, std::uint8_t colour) {
  std::array<std::uint8_t, 8> rows{};
  // k = 0 tests 0x80 and k = 7 tests 0x01, so a row whose two outer pixels match becomes 0x81.
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 8; ++k)
      if (PixelAt(pixels, x + k, y + r) == colour) rows[r] = static_cast<std::uint8_t>(rows[r] | (0x80 >> k));
  return rows;
}

bool RowsAreGlyph(const std::array<std::uint8_t, 8>& rows, int glyph) {
  const std::uint8_t* font = platform::BuiltInFont() + 8 * glyph;
  for (int r = 0; r < 8; ++r)
    if (rows[r] != font[r]) return false;
  return true;
}

bool CellShows(const std::uint8_t* pixels, int x, int y, std::uint8_t glyph, std::uint8_t colour) {
  return CellOnScreen(x, y) && RowsAreGlyph(RowsInColour(pixels, x, y, colour), glyph);
}

}  // namespace

std::optional<TextDifference> FindTextDifference(const std::uint8_t* pixels, int x, int y,
                                                 std::span<const std::uint8_t> text, std::uint8_t colour) {
  const std::uint8_t* font = platform::BuiltInFont();
  for (std::size_t i = 0; i < text.size(); ++i)
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) {
        const int px = x + 8 * static_cast<int>(i) + k, py = y + r;
        const bool set = (font[8 * text[i] + r] & (0x80 >> k)) != 0;
        const int character = static_cast<int>(i) + 1;
        // Tested before the pixel is read, and also where the glyph sets nothing, so a text cut by
        // the edge differs.
        if (!OnScreen(px, py)) return TextDifference{px, py, character, true, set, 0};
        const std::uint8_t found = PixelAt(pixels, px, py);
        if ((found == colour) != set) return TextDifference{px, py, character, false, set, found};
      }
  return std::nullopt;
}

bool TextAt(const std::uint8_t* pixels, int x, int y, const platform::ShortText& text, std::uint8_t colour) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!CellShows(pixels, x + 8 * static_cast<int>(i), y, text[i], colour)) return false;
  return true;
}

// An empty text is found at once at (0, 0); one wider than the screen gives the inner loop no
// start and is not found.
bool TextAnywhere(const std::uint8_t* pixels, const platform::ShortText& text, std::uint8_t colour) {
  for (int y = 0; y + 8 <= kH; ++y)
    for (int x = 0; x + 8 * static_cast<int>(text.size()) <= kW; ++x)
      if (TextAt(pixels, x, y, text, colour)) return true;
  return false;
}

std::string ReadText(const std::uint8_t* pixels, int x, int y, int count, std::uint8_t colour) {
  std::string text;
  for (int n = 0; n < count; ++n) {
    const int cx = x + 8 * n;
    if (!CellOnScreen(cx, y)) {
      text += '?';
      continue;
    }
    const std::array<std::uint8_t, 8> rows = RowsInColour(pixels, cx, y, colour);
    bool blank = true;
    for (std::uint8_t row : rows) blank = blank && row == 0;
    char found = blank ? ' ' : '?';
    // The lowest matching code wins when glyphs look alike; a blank cell skips the search and
    // stays a space.
    for (int c = 1; c < 256 && !blank; ++c)
      if (RowsAreGlyph(rows, c)) {
        found = static_cast<char>(c);
        break;
      }
    text += found;
  }
  return text;
}

}  // namespace harness
