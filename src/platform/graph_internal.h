// The graphics library's state, shared by the files that implement graph.h. Nothing outside
// src/platform/graph*.cpp includes this.
#pragma once

#include <array>
#include <cstddef>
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
// The screen, row-major.
extern std::uint8_t frame[kScreenWidth * kScreenHeight];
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

// n >= 1 bytes of one colour, v holding it in every byte. The spans of cube faces are a few
// pixels long, where a call of memset costs more than the filling: a short run is written as
// two overlapping words.
inline void FillRun(std::uint8_t* p, int n, std::uint64_t v) {
  if (n > 16) {
    std::uint8_t* last = p + n - 8;
    for (; p < last; p += 8) std::memcpy(p, &v, 8);
    std::memcpy(last, &v, 8);
  } else if (n >= 8) {
    std::memcpy(p, &v, 8);
    std::memcpy(p + n - 8, &v, 8);
  } else if (n >= 4) {
    std::memcpy(p, &v, 4);
    std::memcpy(p + n - 4, &v, 4);
  } else {
    p[0] = static_cast<std::uint8_t>(v);
    p[n - 1] = static_cast<std::uint8_t>(v);
    p[n / 2] = static_cast<std::uint8_t>(v);
  }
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

// Lines and edges shorter than this are walked in fixed point.
constexpr int kShortLength = 256;

// ceil(2^32 / d) and floor(2^32 / d) for d = 1 .. kShortLength - 1.
inline constexpr std::array<std::uint64_t, kShortLength> kReciprocalUp = [] {
  std::array<std::uint64_t, kShortLength> r{};
  for (std::uint64_t d = 1; d < kShortLength; ++d) r[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
  return r;
}();
inline constexpr std::array<std::uint64_t, kShortLength> kReciprocalDown = [] {
  std::array<std::uint64_t, kShortLength> r{};
  for (std::uint64_t d = 1; d < kShortLength; ++d) r[d] = (std::uint64_t{1} << 32) / d;
  return r;
}();

// A solid line of width 1 and major length M < kShortLength from p, its minor coordinate at step
// i taken straight from a fixed-point product: floor(i m / M + 1/2) as (i S + 2^31) >> 32 with
// S = m ceil(2^32 / M). The pixels do not depend on one another, so nothing waits and no branch
// guesses. The product's excess stays below M^2 / 2^32, less than the 1 / 2M that separates
// i m / M + 1/2 from the next integer while 2 M^3 < 2^32, so the result is exact for every M
// below kShortLength.
inline void WalkShortThin(std::uint8_t* p, int M, int m, int majorStride, int minorStride, std::uint8_t colour) {
  const std::uint64_t step = static_cast<std::uint64_t>(m) * kReciprocalUp[static_cast<std::size_t>(M)];
  const std::ptrdiff_t across = minorStride;
  std::uint64_t acc = std::uint64_t{1} << 31;
  for (std::uint8_t* const end = p + static_cast<std::ptrdiff_t>(M) * majorStride;; p += majorStride, acc += step) {
    p[static_cast<std::ptrdiff_t>(acc >> 32) * across] = colour;
    if (p == end) break;
  }
}

// A solid line of width 1, both ends inside the clip rectangle and less than kShortLength apart
// along each axis, walked from the end with the smaller major coordinate.
inline void DrawShortThinLineInside(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const int dx = x2 - x1, dy = y2 - y1;
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx >= ady) {
    const bool back = dx < 0;
    const int minorStride = (back ? -dy : dy) < 0 ? -kScreenWidth : kScreenWidth;
    WalkShortThin(frame + (back ? y2 : y1) * kScreenWidth + (back ? x2 : x1), adx, ady, 1, minorStride, colour);
  } else {
    const bool back = dy < 0;
    const int minorStride = (back ? -dx : dx) < 0 ? -1 : 1;
    WalkShortThin(frame + (back ? y2 : y1) * kScreenWidth + (back ? x2 : x1), ady, adx, kScreenWidth, minorStride, colour);
  }
}

// A solid line of width 1 that lies wholly inside the clip rectangle.
void DrawThinLineInside(int x1, int y1, int x2, int y2);

}  // namespace platform::graph_detail
