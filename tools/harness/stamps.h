// Reference pictures for the tests that draw: a patterned background that shows any stray or
// missing pixel, and stamps of glyphs, panels and buttons as they must look, written into a frame
// by rules of their own rather than by the toolkit's drawing.
#pragma once

#include <cstdint>

#include "harness/frame.h"
#include "platform/graph.h"
#include "platform/short_text.h"

namespace harness {

inline void Set(Frame& f, int x, int y, std::uint8_t c) {
  if (x >= 0 && x < kW && y >= 0 && y < kH) f[static_cast<std::size_t>(y * kW + x)] = c;
}

// Every pixel a different neighbour from the next, so a pixel drawn or left wrongly shows.
inline std::uint8_t BackgroundColour(int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 3 + 5) % 16); }
inline void FillBackground() {
  std::uint8_t* p = platform::ScreenPixels();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) p[y * kW + x] = BackgroundColour(x, y);
  platform::MarkScreenChanged();
}

// Glyph c of the graphics library's own font at absolute (x, y), set bits only, clipped to the
// screen: what a correct text drawing must produce.
inline void StampGlyph(Frame& f, int x, int y, std::uint8_t c, std::uint8_t colour) {
  const std::uint8_t* font = platform::BuiltInFont();
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 8; ++k)
      if (font[8 * c + r] & (0x80 >> k)) Set(f, x + k, y + r, colour);
}
inline void StampText(Frame& f, int x, int y, const platform::ShortText& t, std::uint8_t colour) {
  for (std::size_t i = 0; i < t.size(); ++i) StampGlyph(f, x + 8 * static_cast<int>(i), y, t[i], colour);
}
inline void FillRect(Frame& f, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Set(f, x, y, colour);
}

// A panel as it must look: face, light top and left bevel, then the dark bottom and right one.
inline void StampPanel(Frame& f, int x1, int y1, int x2, int y2, std::uint8_t light, std::uint8_t fill,
                       std::uint8_t dark) {
  FillRect(f, x1, y1, x2, y2, fill);
  FillRect(f, x1, y1, x2, y1, light);
  FillRect(f, x1 + 1, y1 + 1, x2 - 1, y1 + 1, light);
  FillRect(f, x1, y1, x1, y2, light);
  FillRect(f, x1 + 1, y1 + 1, x1 + 1, y2 - 1, light);
  FillRect(f, x2, y1, x2, y2, dark);
  FillRect(f, x2 - 1, y1 + 1, x2 - 1, y2 - 1, dark);
  FillRect(f, x1, y2, x2, y2, dark);
  FillRect(f, x1 + 1, y2 - 1, x2 - 1, y2 - 1, dark);
}

// A button as it must look with its label at (tx, ty): face, edges (the dark ones last), then
// the label's two copies.
inline void StampButton(Frame& f, int x1, int y1, int x2, int y2, const platform::ShortText& label, int tx, int ty,
                        bool pressed) {
  FillRect(f, x1, y1, x2, y2, 14);
  const std::uint8_t topLeft = pressed ? 13 : 15, bottomRight = pressed ? 15 : 13;
  FillRect(f, x1, y1, x2, y1, topLeft);
  FillRect(f, x1, y1, x1, y2, topLeft);
  FillRect(f, x2, y1, x2, y2, bottomRight);
  FillRect(f, x1, y2, x2, y2, bottomRight);
  if (pressed) {
    StampText(f, tx + 2, ty + 2, label, 15);
    StampText(f, tx + 1, ty + 1, label, 0);
  } else {
    StampText(f, tx + 1, ty + 1, label, 0);
    StampText(f, tx, ty, label, 15);
  }
}
inline Frame ExpectedButton(const Frame& background, int x1, int y1, int x2, int y2, const platform::ShortText& label,
                            int tx, int ty, bool pressed) {
  Frame f = background;
  StampButton(f, x1, y1, x2, y2, label, tx, ty, pressed);
  return f;
}

// A shadowed text: the shadow one pixel down-right, then the text.
inline void ShadowStamp(Frame& f, int x, int y, const platform::ShortText& t, std::uint8_t colour,
                        std::uint8_t shadow = 0) {
  StampText(f, x + 1, y + 1, t, shadow);
  StampText(f, x, y, t, colour);
}

}  // namespace harness
