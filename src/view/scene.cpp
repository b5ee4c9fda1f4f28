// The cubes are drawn back to front without a depth buffer. Which end is "back" follows from
// the faces the cubes show: bottom-up and in ascending rows while every cube shows its top and
// its high-y face; the first cube that shows its bottom (eye below) or its low-y face (eye on the
// low-y side) turns the rest of the drawing round, and the layer or row in which that was found
// is drawn once more, last, so that its cubes end up in front.
#include "view/scene.h"

#include "platform/graph.h"
#include "sim/model.h"
#include "ui/mouse.h"
#include "ui/view_port.h"
#include "view/view_settings.h"

namespace view {

CellPoll runPoll = nullptr;
std::uint8_t topFacesShown = 1;
std::uint8_t highYFacesShown = 1;

namespace {

constexpr std::uint16_t kGridColour = 13;
constexpr std::uint16_t kFrameColour = 14;
constexpr std::uint16_t kMarkerColour = 15;

struct CellColours {
  std::uint8_t yFace, xFace, horizontal, frame;
};
// Indexed by the cell state; dead cells are never painted.
constexpr CellColours kCellColours[4] = {
    {0, 0, 0, 0},
    {3, 2, 1, 10},
    {6, 5, 4, 11},
    {9, 8, 7, 12},
};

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

void FillFace(const platform::PointType& p1, const platform::PointType& p2, const platform::PointType& p3,
              const platform::PointType& p4) {
  const platform::PointType face[5] = {p1, p2, p3, p4, p1};
  platform::FillPoly(5, face);
}

void DrawRow(std::int16_t y, std::int16_t z, std::uint8_t poll) {
  const std::int16_t extentX = sim::universe.extents.x;
  for (std::int16_t x = 1; x <= extentX; ++x) {
    if (sim::universe.current[sim::SlotIndex(x, y, z)] != sim::Dead) DrawCell(x, y, z);
    if (poll && runPoll != nullptr) runPoll();
  }
}

void DrawLayer(std::int16_t z, std::uint8_t poll) {
  const std::int16_t extentY = sim::universe.extents.y;
  highYFacesShown = 1;
  std::int16_t y = 1;
  for (; y <= extentY; ++y) {
    DrawRow(y, z, poll);
    if (!highYFacesShown) break;
  }
  if (highYFacesShown) return;
  for (std::int16_t back = extentY; back >= y; --back) DrawRow(back, z, poll);
}

}  // namespace

void ResetDrawingOrder() {
  topFacesShown = 1;
  highYFacesShown = 1;
}

void SelectViewArea() { platform::SetViewPort(101, 31, platform::GetMaxX(), platform::GetMaxY(), platform::ClipOn); }

void RedrawView(std::uint8_t flag) {
  if (!flag) return;
  ui::ShowMouse(false);
  SelectViewArea();
  platform::ClearViewPort();
  ComputeViewTransform();
  DrawGrid(flag);
  ui::SelectWholeScreen();
  ui::ShowMouse(true);
}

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
  for (std::int16_t k = 1; k <= ez; ++k) {
    GridLine(0, 0, k, 0, ey, k);
    GridLine(0, 0, k, ex, 0, k);
  }
}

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
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
}

void DrawAllCells(std::uint8_t poll) {
  const std::int16_t extentZ = sim::universe.extents.z;
  std::int16_t z = 1;
  for (; z <= extentZ; ++z) {
    DrawLayer(z, poll);
    if (!topFacesShown) break;
  }
  if (!topFacesShown) {
    for (std::int16_t back = extentZ; back >= z; --back) DrawLayer(back, poll);
  }
  topFacesShown = 1;
  highYFacesShown = 1;
}

void DrawCell(std::int16_t x, std::int16_t y, std::int16_t z) {
  const auto s = static_cast<std::int8_t>(viewSettings.cellSpacing);
  CellCornerPoints corners;
  ProjectCellCorners(x, y, z, s, false, corners);
  const platform::PointType& C = corners.at[CornerC];
  const platform::PointType& A = corners.at[CornerA];
  const platform::PointType& D = corners.at[CornerD];
  const platform::PointType& B = corners.at[CornerB];
  const platform::PointType& E = corners.at[CornerE];
  const platform::PointType& F = corners.at[CornerF];
  const platform::PointType& G = corners.at[CornerG];

  const bool bottom = D.y < C.y;
  if (bottom) topFacesShown = 0;

  const std::int16_t maxX = platform::GetMaxX();
  const bool someLeftOfEdge = D.x < maxX || G.x < maxX || E.x < maxX || B.x < maxX;
  const bool lowYSide = topFacesShown ? D.x > G.x : E.x > B.x;
  const bool lowY = someLeftOfEdge && lowYSide;
  if (lowY) highYFacesShown = 0;

  const sim::CellState state = sim::universe.current[sim::SlotIndex(x, y, z)];
  if (state == sim::Dead || state > sim::Green) return;
  const CellColours& colours = kCellColours[state];

  platform::PointType H{};
  if (lowY || bottom) {
    const auto x0 = static_cast<std::int16_t>(x - 1);
    const auto y0 = static_cast<std::int16_t>(y - 1);
    const auto z0 = static_cast<std::int16_t>(z - 1);
    H = Projected({x0, y0, z0, s, s, static_cast<std::int8_t>(-s)});
  }

  SetCellColours(colours.yFace, colours.frame);
  if (lowY) {
    FillFace(F, H, C, A);
  } else {
    FillFace(E, G, B, D);
  }
  SetCellColours(colours.xFace, colours.frame);
  FillFace(A, D, E, F);
  SetCellColours(colours.horizontal, colours.frame);
  if (bottom) {
    FillFace(H, F, E, G);
  } else {
    FillFace(C, A, D, B);
  }
}

void SetCellColours(std::uint8_t fill, std::uint8_t frame) {
  platform::SetFillStyle(platform::SolidFill, fill);
  platform::SetColor(sim::displayOptions.cellFrames ? frame : fill);
}

}  // namespace view
