// Text in the built-in 8 x 8 font: set bits in the drawing colour, clear bits leave the screen
// as it is, clipped per pixel.
#include "platform/detail/graph_internal.h"
#include "platform/graph.h"

// The one place that includes the font table (SDL2_gfx's 8 x 8 code page 437 font).
#include "SDL2_gfxPrimitives_font.h"

namespace platform {

const std::uint8_t* BuiltInFont() { return gfxPrimitivesFontdata; }

namespace graph_detail {

namespace {

void DrawText(int x, int y, const ShortText& text) {
  const ClipRect c = CurrentClip();
  const std::uint8_t colour = state.colour;
  const std::uint8_t* font = BuiltInFont();
  for (std::size_t n = 0; n < text.size(); ++n, x += 8) {
    if (x > c.x2 || x + 7 < c.x1 || y > c.y2 || y + 7 < c.y1) continue;
    const std::uint8_t* glyph = font + 8 * text[n];
    for (int r = 0; r < 8; ++r) {
      const int py = y + r;
      if (py < c.y1 || py > c.y2) continue;
      const std::uint8_t bits = glyph[r];
      if (bits == 0) continue;
      std::uint8_t* row = frame + py * kScreenWidth;
      for (int b = 0; b < 8; ++b) {
        const int px = x + b;
        if (((bits >> (7 - b)) & 1) && px >= c.x1 && px <= c.x2) row[px] = colour;
      }
    }
  }
}

}  // namespace

}  // namespace graph_detail

void OutText(const ShortText& text) {
  using namespace graph_detail;
  MarkScreenChanged();
  DrawText(state.viewPort.x1 + state.cpX, state.viewPort.y1 + state.cpY, text);
  state.cpX = static_cast<std::int16_t>(state.cpX + TextWidth(text));
}

void OutTextXY(std::int16_t x, std::int16_t y, const ShortText& text) {
  using namespace graph_detail;
  MarkScreenChanged();
  DrawText(state.viewPort.x1 + x, state.viewPort.y1 + y, text);
}

std::uint16_t TextWidth(const ShortText& text) { return static_cast<std::uint16_t>(8 * text.size()); }
std::uint16_t TextHeight(const ShortText& /*text*/) { return 8; }

}  // namespace platform
