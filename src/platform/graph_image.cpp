// Image blocks: a 4-byte header (width and height, little-endian 16-bit words) and then one
// byte per pixel, row by row. GetImage reads the screen without clipping (pixels off the
// screen read as 0); PutImage writes through the clip rectangle like every other drawing.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/detail/graph_internal.h"
#include "platform/graph.h"

namespace platform {

namespace {

constexpr std::uint32_t kHeaderBytes = 4;

void WriteWord(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

std::uint32_t ReadWord(const std::uint8_t* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }

// A block's header holds width and height as 16-bit words, so a rectangle spanning the whole
// range of coordinates (65536 pixels) has no block.
constexpr int kMaxSide = 0xFFFF;

bool BlockPossible(int w, int h) { return w <= kMaxSide && h <= kMaxSide; }

}  // namespace

std::uint32_t ImageSize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  const int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
  if (!BlockPossible(w, h)) {
    graph_detail::state.result = grError;
    return 0;
  }
  return kHeaderBytes + static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h);
}

void GetImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, void* bitmap) {
  using namespace graph_detail;
  auto* out = static_cast<std::uint8_t*>(bitmap);
  const int ax1 = state.viewPort.x1 + std::min(x1, x2), ax2 = state.viewPort.x1 + std::max(x1, x2);
  const int ay1 = state.viewPort.y1 + std::min(y1, y2), ay2 = state.viewPort.y1 + std::max(y1, y2);
  const int w = ax2 - ax1 + 1, h = ay2 - ay1 + 1;
  if (!BlockPossible(w, h)) {
    state.result = grError;  // ImageSize gave 0 for it: nothing may be written
    return;
  }
  WriteWord(out, static_cast<std::uint32_t>(w));
  WriteWord(out + 2, static_cast<std::uint32_t>(h));
  std::uint8_t* p = out + kHeaderBytes;
  for (int y = ay1; y <= ay2; ++y) {
    if (y < 0 || y >= kScreenHeight) {
      std::memset(p, 0, static_cast<std::size_t>(w));
    } else {
      const std::uint8_t* row = frame + y * kScreenWidth;
      for (int x = ax1; x <= ax2; ++x) p[x - ax1] = (x >= 0 && x < kScreenWidth) ? row[x] : 0;
    }
    p += w;
  }
}

void PutImage(std::int16_t x, std::int16_t y, const void* bitmap, std::uint16_t mode) {
  using namespace graph_detail;
  if (mode > NotPut) {
    state.result = grError;
    return;
  }
  MarkScreenChanged();
  const auto* in = static_cast<const std::uint8_t*>(bitmap);
  const int w = static_cast<int>(ReadWord(in)), h = static_cast<int>(ReadWord(in + 2));
  const std::uint8_t* pixels = in + kHeaderBytes;
  const ClipRect c = CurrentClip();
  const int ax = state.viewPort.x1 + x, ay = state.viewPort.y1 + y;
  const int x1 = std::max(ax, c.x1), x2 = std::min(ax + w - 1, c.x2);
  const int y1 = std::max(ay, c.y1), y2 = std::min(ay + h - 1, c.y2);
  if (x1 > x2) return;
  for (int py = y1; py <= y2; ++py) {
    const std::uint8_t* src = pixels + static_cast<std::size_t>(py - ay) * w + (x1 - ax);
    std::uint8_t* dst = frame + py * kScreenWidth + x1;
    const std::size_t n = static_cast<std::size_t>(x2 - x1 + 1);
    switch (mode) {
      case NormalPut: std::memcpy(dst, src, n); break;
      case XORPut: for (std::size_t i = 0; i < n; ++i) dst[i] ^= src[i]; break;
      case OrPut: for (std::size_t i = 0; i < n; ++i) dst[i] |= src[i]; break;
      case AndPut: for (std::size_t i = 0; i < n; ++i) dst[i] &= src[i]; break;
      case NotPut: for (std::size_t i = 0; i < n; ++i) dst[i] = static_cast<std::uint8_t>(~src[i] & 0x0F); break;
    }
  }
}

}  // namespace platform
