// The view area, the grid and the universe frame. The cells are drawn by scene_cells.cpp.
#include "view/scene.h"

#include "platform/graph.h"
#include "sim/model.h"
#include "view/view_settings.h"

namespace view {

namespace {

// These three colours follow the 1 to 12 that kCellColours uses, so grid, frame and marker share
// none with a cube.
constexpr std::uint16_t kGridColour = 13;
constexpr std::uint16_t kFrameColour = 14;
constexpr std::uint16_t kMarkerColour = 15;

// A grid point counted in cells, plus a small offset along each axis that moves the drawn point
// off the grid.
struct Corner {
  std::int16_t i, j, k;
  std::int8_t di, dj, dk;
};

platform::PointType Projected(const Corner& c) {
  std::int16_t sx = 0, sy = 0;
  ProjectPoint(c.i, c.j, c.k, c.di, c.dj, c.dk, sx, sy);
  return {sx, sy};
}

void GridLine(std::int16_t i1, std::int16_t j1, std::int16_t k1, std::int16_t i2, std::int16_t j2, std::int16_t k2) {
  platform::PointType a = Projected({i1, j1, k1, 0, 0, 0});
  platform::PointType b = Projected({i2, j2, k2, 0, 0, 0});
  platform::Line(a.x, a.y, b.x, b.y);
}

void FrameLine(const Corner& from, const Corner& to) {
  platform::PointType a = Projected(from);
  platform::PointType b = Projected(to);
  platform::Line(a.x, a.y, b.x, b.y);
}

}  // namespace

void SelectViewArea() { platform::SetViewPort(kViewAreaLeft, kViewAreaTop, platform::GetMaxX(), platform::GetMaxY(), platform::ClipOn); }

void DrawGrid(std::uint8_t flag) {
  if (flag != 1) return;
  const std::int16_t ex = sim::universe.extents.x;
  const std::int16_t ey = sim::universe.extents.y;
  const std::int16_t ez = sim::universe.extents.z;
  platform::SetColor(kGridColour);
  for (std::int16_t i = 0; i <= ex; ++i) {
    GridLine(i, 0, 0, i, 0, ez);
    GridLine(i, 0, 0, i, ey, 0);
  }
  for (std::int16_t j = 0; j <= ey; ++j) {
    GridLine(0, j, 0, 0, j, ez);
    GridLine(0, j, 0, ex, j, 0);
  }
  // Starts at 1 because the floor edges at k = 0 were already drawn by the i = 0 and j = 0 passes.
  for (std::int16_t k = 1; k <= ez; ++k) {
    GridLine(0, 0, k, 0, ey, k);
    GridLine(0, 0, k, ex, 0, k);
  }
}

// The six edges form a closed loop that leaves out corners (0, 0, 0) and (X, Y, Z). The offsets of
// 4 push it outside the box; at Z the offset is negative because world z falls as k grows.
void DrawUniverseFrame(std::uint8_t kind, std::uint8_t plane) {
  const std::int16_t X = sim::universe.extents.x;
  const std::int16_t Y = sim::universe.extents.y;
  const std::int16_t Z = sim::universe.extents.z;
  platform::SetColor(kFrameColour);
  platform::SetLineStyle(platform::SolidLn, 0, platform::ThickWidth);
  FrameLine({X, 0, 0, 4, 0, 0}, {X, 0, Z, 4, 0, -4});
  FrameLine({X, 0, Z, 4, 0, -4}, {0, 0, Z, 0, 0, -4});
  FrameLine({0, 0, Z, 0, 0, -4}, {0, Y, Z, 0, 4, -4});
  FrameLine({0, Y, 0, 0, 4, 0}, {0, Y, Z, 0, 4, -4});
  FrameLine({0, Y, 0, 0, 4, 0}, {X, Y, 0, 4, 4, 0});
  FrameLine({X, 0, 0, 4, 0, 0}, {X, Y, 0, 4, 4, 0});

  platform::SetLineStyle(platform::SolidLn, 0, 2);
  platform::SetColor(kMarkerColour);
  const std::int16_t p = plane;
  // Planes count from 1: plane 3 is marked between grid points 2 and 3, on two opposite edges of
  // the outline.
  const std::int16_t q = static_cast<std::int16_t>(p - 1);
  switch (kind) {
    case 3:
      FrameLine({q, 0, Z, 0, 0, -4}, {p, 0, Z, 0, 0, -4});
      FrameLine({q, Y, 0, 0, 4, 0}, {p, Y, 0, 0, 4, 0});
      break;
    case 2:
      FrameLine({X, q, 0, 4, 0, 0}, {X, p, 0, 4, 0, 0});
      FrameLine({0, q, Z, 0, 0, -4}, {0, p, Z, 0, 0, -4});
      break;
    case 1:
      FrameLine({X, 0, q, 4, 0, 0}, {X, 0, p, 4, 0, 0});
      FrameLine({0, Y, q, 0, 4, 0}, {0, Y, p, 0, 4, 0});
      break;
    default:
      break;
  }
  // DrawAllCells leaves out hidden cubes only at normal line width; with a thick line left set it
  // would draw every cube in full.
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
}

}  // namespace view
