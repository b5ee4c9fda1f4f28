// The graphics library's state, shared by the files that implement graph.h. Nothing outside
// src/platform/graph*.cpp includes this.
#pragma once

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
// The same for a solid line of width 1 that lies wholly inside the clip rectangle.
void DrawThinLineInside(int x1, int y1, int x2, int y2);

// A polygon of 3 to kSmallFaceCorners absolute points whose box, xMin..xMax by yMin..yMax,
// spans at most 16 pixels each way and lies inside the clip rectangle, filled solid and
// outlined with a solid line of width 1: draws it whole and says true, or draws nothing and
// says false when its outline does not run down once and up once.
constexpr int kSmallFaceCorners = 16;
bool DrawSmallFace(const int* x, const int* y, int n, int xMin, int yMin, int xMax, int yMax);

}  // namespace platform::graph_detail
