// FillEllipse: a filled ellipse in the fill colour, outlined in the drawing colour.
//
// Row k above or below the centre reaches w(k) = round(xr * sqrt(1 - k^2 / yr^2)) to either
// side. The outline on row k runs from w(k + 1) + 1 to w(k) (at least the pixel w(k) itself),
// so the curve stays connected where it is flat at the top and bottom.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/detail/graph_internal.h"
#include "platform/graph.h"

namespace platform {

namespace graph_detail {

namespace {

int HalfWidth(int k, int xr, int yr) {
  if (k > yr) return -1;
  if (yr == 0) return xr;
  const double t = static_cast<double>(k) / yr;
  return static_cast<int>(std::floor(xr * std::sqrt(std::max(0.0, 1.0 - t * t)) + 0.5));
}

void Plot(int x, int y, std::uint8_t colour, const ClipRect& c) {
  if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) return;
  frame[y * kScreenWidth + x] = colour;
}

void OutlineRun(int cx, int y, int from, int to, const ClipRect& c) {
  for (int d = from; d <= to; ++d) {
    Plot(cx - d, y, state.colour, c);
    Plot(cx + d, y, state.colour, c);
  }
}

void FillRow(int y, int x1, int x2, const ClipRect& c) {
  if (y < c.y1 || y > c.y2) return;
  x1 = std::max(x1, c.x1);
  x2 = std::min(x2, c.x2);
  if (x1 <= x2) FillSpan(y, x1, x2);
}

}  // namespace

}  // namespace graph_detail

void FillEllipse(std::int16_t x, std::int16_t y, std::uint16_t xRadius, std::uint16_t yRadius) {
  using namespace graph_detail;
  MarkScreenChanged();
  const ClipRect c = CurrentClip();
  const int cx = state.viewPort.x1 + x, cy = state.viewPort.y1 + y;
  const int xr = xRadius, yr = yRadius;
  if (cx + xr < c.x1 || cx - xr > c.x2 || cy + yr < c.y1 || cy - yr > c.y2) return;

  for (int k = 0; k <= yr; ++k) {
    const int w = HalfWidth(k, xr, yr);
    FillRow(cy - k, cx - w, cx + w, c);
    if (k > 0) FillRow(cy + k, cx - w, cx + w, c);
  }
  for (int k = 0; k <= yr; ++k) {
    const int w = HalfWidth(k, xr, yr);
    const int from = std::min(w, HalfWidth(k + 1, xr, yr) + 1);
    OutlineRun(cx, cy - k, from, w, c);
    if (k > 0) OutlineRun(cx, cy + k, from, w, c);
  }
}

}  // namespace platform
