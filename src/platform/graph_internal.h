// The graphics library's state, shared by the files that implement graph.h. Nothing outside
// src/platform/graph*.cpp includes this.
#pragma once

#include <cstdint>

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

// Fills absolute row y from x1 to x2 (already clipped, x1 <= x2) with the current fill
// colour and pattern.
void FillSpan(int y, int x1, int x2);

// A line in absolute coordinates with the current colour, style and thickness, clipped to clip.
void DrawLineAbs(int x1, int y1, int x2, int y2, const ClipRect& clip);

}  // namespace platform::graph_detail
