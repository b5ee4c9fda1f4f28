#include "icon/icon_picture.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/present.h"
#include "screen/start_up.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace icon {

namespace {

constexpr int kSide = 4;
// A stepped pyramid that shows each colour's three shaded faces at the start-up view: the layers
// z = 1 (the floor) to 4, each as rows y = 1 to 4 of cells x = 1 to 4; '.' dead, 'b' blue,
// 'r' red, 'g' green.
constexpr const char* kLayers[kSide][kSide] = {
    {"bbbb", "bbbb", "bbbb", "bbbb"},
    {"rrr.", "rr..", "r...", "...."},
    {"gg..", "g...", "....", "...."},
    {"g...", "....", "....", "...."},
};

void PlaceIconUniverse() {
  sim::ClearUniverse();
  sim::universe.extents = {kSide, kSide, kSide};
  for (int z = 1; z <= kSide; ++z)
    for (int y = 1; y <= kSide; ++y)
      for (int x = 1; x <= kSide; ++x) {
        sim::CellState state = sim::Dead;
        switch (kLayers[z - 1][y - 1][x - 1]) {
          case 'b': state = sim::Blue; break;
          case 'r': state = sim::Red; break;
          case 'g': state = sim::Green; break;
          default: break;
        }
        sim::universe.current[sim::SlotIndex(x, y, z)] = state;
        sim::universe.next[sim::SlotIndex(x, y, z)] = state;
      }
  view::ComputeViewTransform();
}

}  // namespace

Picture CutSquare(const std::uint8_t* indices, int width, int height, int left, int top) {
  int x1 = width, y1 = height, x2 = -1, y2 = -1;
  for (int y = top; y < height; ++y)
    for (int x = left; x < width; ++x)
      if (indices[static_cast<std::size_t>(y) * width + x] != 0) {
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
      }
  Picture p;
  if (x2 < 0) return p;
  const int drawn = std::max(x2 - x1 + 1, y2 - y1 + 1);
  const int margin = (drawn + 31) / 32;
  p.size = drawn + 2 * margin;
  // The drawn box centred in the square; the extra pixel of an odd difference goes right or down.
  const int fromX = x1 - margin - (drawn - (x2 - x1 + 1)) / 2;
  const int fromY = y1 - margin - (drawn - (y2 - y1 + 1)) / 2;
  p.indices.assign(static_cast<std::size_t>(p.size) * p.size, 0);
  for (int y = 0; y < p.size; ++y)
    for (int x = 0; x < p.size; ++x) {
      const int sx = fromX + x, sy = fromY + y;
      if (sx >= left && sx < width && sy >= top && sy < height)
        p.indices[static_cast<std::size_t>(y) * p.size + x] = indices[static_cast<std::size_t>(sy) * width + sx];
    }
  return p;
}

Picture DrawIconPicture() {
  platform::headless::Reset();
  platform::RunGuarded([] {
    screen::StartUp();
    PlaceIconUniverse();
    screen::DrawUniverseInView();
  });
  Picture p = CutSquare(platform::ScreenPixels(), platform::kScreenWidth, platform::kScreenHeight, view::kViewAreaLeft,
                        view::kViewAreaTop);
  for (int i = 0; i < 16; ++i) {
    const platform::Rgb c = platform::PresentedColour(static_cast<std::uint8_t>(i));
    p.colours[i] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  return p;
}

}  // namespace icon
