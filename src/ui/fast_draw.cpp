#include "ui/fast_draw.h"

#include <cstring>
#include <utility>

#include "platform/graph.h"
#include "platform/video.h"

namespace ui {

namespace {

constexpr std::uint16_t kGcIndexPort = 0x3CE;
constexpr std::uint16_t kGcDataPort = 0x3CF;
constexpr std::uint8_t kGcSetReset = 0;
constexpr std::uint8_t kGcEnableSetReset = 1;
constexpr std::uint8_t kGcRotate = 3;
constexpr std::uint8_t kGcMode = 5;
constexpr std::uint8_t kGcBitMask = 8;

constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;

// Until the shell hands over its table the module draws from an empty one, never through a
// dangling reference.
ScreenFont emptyFont{};
ScreenFont* font = &emptyFont;
std::uint8_t highlightColour = 4;

// For every glyph row byte, the 8 screen bytes it selects (0xFF under a set bit, bit 7 first),
// so a row is written as one masked 8-byte span. Built through byte arrays, so it holds on any
// byte order.
struct RowMasks {
  std::uint64_t mask[256];
  RowMasks() {
    for (int v = 0; v < 256; ++v) {
      std::uint8_t bytes[8];
      for (int k = 0; k < 8; ++k) bytes[k] = (v & (0x80 >> k)) ? 0xFF : 0x00;
      std::memcpy(&mask[v], bytes, 8);
    }
  }
};
const RowMasks rowMasks;

void GcWrite(std::uint8_t index, std::uint8_t value) {
  platform::PortOut(kGcIndexPort, index);
  platform::PortOut(kGcDataPort, value);
}

// The colour goes through Set/Reset for all four planes while a text or bar is written, and the
// controller is left with Set/Reset off again.
void BeginSetResetWrite(std::uint8_t colour) {
  GcWrite(kGcEnableSetReset, 0x0F);
  GcWrite(kGcSetReset, colour);
}
void EndSetResetWrite() {
  GcWrite(kGcEnableSetReset, 0);
  GcWrite(kGcSetReset, 0);
}

void DrawGlyph(std::uint8_t* pixels, int gx, int gy, std::uint8_t ch, std::uint8_t colour) {
  const std::uint8_t* rows = font->data() + 8 * ch;
  const int rowCount = gy + 8 <= kHeight ? 8 : kHeight - gy;
  std::uint64_t colourBytes;
  std::memset(&colourBytes, colour, 8);
  if (gx + 8 <= kWidth) {
    for (int r = 0; r < rowCount; ++r) {
      if (rows[r] == 0) continue;
      std::uint8_t* p = pixels + (gy + r) * kWidth + gx;
      std::uint64_t screen;
      std::memcpy(&screen, p, 8);
      const std::uint64_t m = rowMasks.mask[rows[r]];
      screen = (screen & ~m) | (colourBytes & m);
      std::memcpy(p, &screen, 8);
    }
    return;
  }
  // The last glyph column on the screen: the columns past its right edge are dropped.
  const int columns = kWidth - gx;
  for (int r = 0; r < rowCount; ++r) {
    std::uint8_t* p = pixels + (gy + r) * kWidth + gx;
    for (int k = 0; k < columns; ++k)
      if (rows[r] & (0x80 >> k)) p[k] = colour;
  }
}

// A span is written in blocks of 32 pixels, then 8 at a time, the last few one by one. The
// colour stays in a register: the screen bytes cannot alias it.
void FillSpan(std::uint8_t* p, std::size_t n, std::uint8_t colour) {
  const std::uint64_t w = 0x0101010101010101ull * colour;
  for (; n >= 32; n -= 32, p += 32) {
    std::memcpy(p, &w, 8);
    std::memcpy(p + 8, &w, 8);
    std::memcpy(p + 16, &w, 8);
    std::memcpy(p + 24, &w, 8);
  }
  for (; n >= 8; n -= 8, p += 8) std::memcpy(p, &w, 8);
  for (; n > 0; --n) *p++ = colour;
}

}  // namespace

void SetScreenFont(ScreenFont& table) { font = &table; }

void ResetFastDrawing() {
  // A capture made before any table was handed over went into the empty one.
  emptyFont.fill(0);
  font = &emptyFont;
  highlightColour = 4;
}

void InitFastDrawing() {
  CaptureScreenFont();
  ResetGraphicsController();
  SetHighlightColour(4);
}

void CaptureScreenFont() {
  // Colour 1 shows black while the glyphs are drawn, so the capture cannot be seen.
  platform::SetColor(1);
  platform::SetFillStyle(platform::SolidFill, 0);
  platform::SetPalette(1, 0);
  const std::uint8_t* pixels = platform::ScreenPixels();
  for (int c = 0; c < 256; ++c) {
    platform::MoveTo(0, 0);
    const std::uint8_t code = static_cast<std::uint8_t>(c);
    platform::OutText(platform::ShortText::FromBytes(&code, 1));
    for (int r = 0; r < 8; ++r) {
      std::uint8_t row = 0;
      // Plane 0 only: a pixel counts when bit 0 of its colour is set.
      for (int x = 0; x < 8; ++x)
        if (pixels[r * kWidth + x] & 1) row |= static_cast<std::uint8_t>(0x80 >> x);
      (*font)[8 * c + r] = row;
    }
    platform::Bar(0, 0, 8, 8);
  }
  platform::SetPalette(1, 1);
  platform::SetFillStyle(platform::SolidFill, 15);
}

void ResetGraphicsController() {
  GcWrite(kGcBitMask, 0xFF);
  GcWrite(kGcMode, 0);
  GcWrite(kGcRotate, 0);
  GcWrite(kGcSetReset, 0);
  GcWrite(kGcEnableSetReset, 0);
}

void SetHighlightColour(std::uint8_t colour) { highlightColour = colour; }

std::uint8_t HighlightColour() { return highlightColour; }

void FastText(const platform::ShortText& text) {
  if (text.empty()) return;
  platform::ViewPortType viewPort;
  platform::GetViewSettings(viewPort);
  const int cx = platform::GetX();
  const int cy = platform::GetY();
  // Four bit planes: only the low four bits of a colour reach the screen.
  const std::uint8_t normal = static_cast<std::uint8_t>(platform::GetColor() & 0x0F);
  const std::uint8_t highlight = static_cast<std::uint8_t>(highlightColour & 0x0F);
  const int length = text.size();
  // The position moves on before drawing, and also when the text is off the screen.
  platform::MoveTo(static_cast<std::int16_t>(cx + 8 * length), static_cast<std::int16_t>(cy));

  const int x0 = viewPort.x1 + cx;
  const int y0 = viewPort.y1 + cy;
  if (x0 < 0 || x0 >= kWidth || y0 < 0 || y0 >= kHeight) return;

  std::uint8_t* pixels = platform::ScreenPixels();
  std::uint8_t colour = normal;
  BeginSetResetWrite(colour);
  int n = 0;
  int i = 0;
  while (i < length) {
    std::uint8_t ch = text[i++];
    if (ch == '{') {
      colour = highlight;
      GcWrite(kGcSetReset, colour);
      // A trailing "{" has nothing after it to draw.
      if (i >= length) break;
      ch = text[i++];
    }
    const int gx = x0 + 8 * n;
    if (gx >= kWidth) break;
    DrawGlyph(pixels, gx, y0, ch, colour);
    ++n;
    if (i < length && text[i] == '}') {
      colour = normal;
      GcWrite(kGcSetReset, colour);
      ++i;
    }
  }
  EndSetResetWrite();
  platform::MarkScreenChanged();
}

void FastTextAt(std::int16_t x, std::int16_t y, const platform::ShortText& text) {
  platform::MoveTo(x, y);
  FastText(text);
}

void FastBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  platform::ViewPortType viewPort;
  platform::GetViewSettings(viewPort);
  platform::FillSettingsType fill;
  platform::GetFillSettings(fill);
  const std::uint8_t colour = static_cast<std::uint8_t>(fill.colour & 0x0F);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int left = viewPort.x1 + x1;
  const int top = viewPort.y1 + y1;
  if (left < 0 || left >= kWidth || top < 0 || top >= kHeight) return;
  // Whatever reaches past the right or bottom edge of the screen is dropped.
  const int right = viewPort.x1 + x2 < kWidth ? viewPort.x1 + x2 : kWidth - 1;
  const int bottom = viewPort.y1 + y2 < kHeight ? viewPort.y1 + y2 : kHeight - 1;

  BeginSetResetWrite(colour);
  std::uint8_t* row = platform::ScreenPixels() + top * kWidth + left;
  const std::size_t span = static_cast<std::size_t>(right - left + 1);
  for (int y = top; y <= bottom; ++y, row += kWidth) FillSpan(row, span, colour);
  EndSetResetWrite();
  platform::MarkScreenChanged();
}

void SolidBar(Rect r, std::uint8_t colour) {
  platform::SetFillStyle(platform::SolidFill, colour);
  FastBar(r.x1, r.y1, r.x2, r.y2);
}

}  // namespace ui
