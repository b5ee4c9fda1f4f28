// The graphics library's state, shared by the files that implement graph.h. Nothing outside
// src/platform/graph*.cpp includes this.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/graph.h"

namespace platform::graph_detail {

// The rectangle that drawing may touch, in absolute screen pixels, both corners included.
struct ClipRect {
  int x1, y1, x2, y2;
};

struct GraphState {
  bool open = false;
  std::int16_t result = grOk;
  ViewPortType viewPort{0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
  std::int16_t cpX = 0, cpY = 0;  // current position, relative to the view port
  std::uint8_t colour = 15;
  std::uint16_t fillPattern = SolidFill;
  std::uint8_t fillColour = 15;
  std::uint16_t lineStyle = SolidLn;
  std::uint16_t linePattern = 0xFFFF;  // the bits actually drawn, bit 15 first
  std::uint16_t lineThickness = NormWidth;
};

extern GraphState state;
// The screen, row-major, and behind it room for the word-wide writes of FillBytes.
inline constexpr int kFramePadding = 16;
extern std::uint8_t frame[kScreenWidth * kScreenHeight + kFramePadding];
extern std::uint64_t changeCount;

// The screen, narrowed to the view port when its clip flag is on.
inline ClipRect CurrentClip() {
  const ViewPortType& vp = state.viewPort;
  if (!vp.clip) return {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  return {vp.x1, vp.y1, vp.x2, vp.y2};
}

// The defaults InitGraph puts back: colours, styles, view port, current position.
void ResetDrawingState();

// The 8 x 8 fill pattern rows (bit 7 leftmost) of a fill style, anchored at absolute (0, 0).
const std::uint8_t* FillPatternRows(std::uint16_t pattern);

// Masks of the first k bytes of a 64-bit word in memory order, k = 0..8.
inline constexpr std::array<std::uint64_t, 9> kLeadingBytes = [] {
  std::array<std::uint64_t, 9> masks{};
  for (int k = 0; k <= 8; ++k) {
    std::array<std::uint8_t, 8> bytes{};
    for (int i = 0; i < k; ++i) bytes[static_cast<std::size_t>(i)] = 0xFF;
    masks[static_cast<std::size_t>(k)] = std::bit_cast<std::uint64_t>(bytes);
  }
  return masks;
}();

inline void BlendWord(std::uint8_t* p, std::uint64_t value, std::uint64_t mask) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  w = (w & ~mask) | (value & mask);
  std::memcpy(p, &w, 8);
}

// n >= 1 bytes of one colour. The spans of cube faces are a few pixels long and change length
// from row to row, where a call of memset or a branch on the length costs more than the
// filling: up to 16 bytes are merged into two words that are read and written back whole.
// That may touch up to 15 bytes past the span, which are written back unchanged; the frame
// has room for them behind its last row.
// v: the colour in every byte.
inline void FillRun(std::uint8_t* p, int n, std::uint64_t v) {
  if (n > 16) {
    std::uint8_t* last = p + n - 8;
    for (; p < last; p += 8) std::memcpy(p, &v, 8);
    std::memcpy(last, &v, 8);
    return;
  }
  const int first = n < 8 ? n : 8;
  BlendWord(p, v, kLeadingBytes[static_cast<std::size_t>(first)]);
  BlendWord(p + 8, v, kLeadingBytes[static_cast<std::size_t>(n - first)]);
}

inline constexpr std::uint64_t EveryByte(std::uint8_t colour) { return 0x0101010101010101ULL * colour; }

inline void FillBytes(std::uint8_t* p, int n, std::uint8_t colour) { FillRun(p, n, EveryByte(colour)); }

// Fills absolute row y from x1 to x2 (already clipped, x1 <= x2) with the current fill
// colour and pattern.
void FillPatternSpan(int y, int x1, int x2);
inline void FillSpan(int y, int x1, int x2) {
  if (state.fillPattern == SolidFill)
    FillBytes(frame + y * kScreenWidth + x1, x2 - x1 + 1, state.fillColour);
  else
    FillPatternSpan(y, x1, x2);
}

// A line in absolute coordinates with the current colour, style and thickness, clipped to clip.
void DrawLineAbs(int x1, int y1, int x2, int y2, const ClipRect& clip);
// The same for a solid line of width 1 that lies wholly inside the clip rectangle.
void DrawThinLineInside(int x1, int y1, int x2, int y2);

}  // namespace platform::graph_detail
