// The cubes are drawn back to front without a depth buffer. Which end is "back" follows from
// the faces the cubes show: bottom-up and in ascending rows while every cube shows its top and
// its high-y face; the first cube that shows its bottom (eye below) or its low-y face (eye on the
// low-y side) turns the rest of the drawing round, and the layer or row in which that was found
// is drawn once more, last, so that its cubes end up in front.
//
// Most cubes of a full universe are painted over completely by the cubes drawn after them, and
// of many that are not, a face is. A picture is therefore walked twice: first without drawing,
// to find every living cell's corners and faces in the painter's order and from them the faces
// that keep a pixel; then again, with the poll after every position, drawing only those. The
// walks visit the same positions in the same order, since the faces the first walk found clear
// the drawing-order flags in the second as they would have, and a skipped cube or face leaves
// the colours set as its painting would have. The corners come from corner_cache.h, which keeps
// them from one picture to the next while the view stays the same.
#include <cstddef>
#include <cstdint>

#include "platform/graph.h"
#include "sim/model.h"
#include "view/detail/corner_cache.h"
#include "view/detail/cube_faces.h"
#include "view/detail/visibility.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace view {

CellPoll runPoll = nullptr;
std::uint8_t topFacesShown = 1;
std::uint8_t highYFacesShown = 1;

namespace {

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

// The colours of a state that is painted, else nullptr.
const CellColours* ColoursOf(sim::CellState state) {
  return state == sim::Dead || state > sim::Green ? nullptr : &kCellColours[state];
}

// Clears the drawing-order flags as the faces demand; the low-y test read is the one for the
// flag's value at this moment, which this cube's bottom may just have cleared.
FaceChoice ChooseFaces(FaceTests tests) {
  if (tests.bottom) topFacesShown = 0;
  const bool lowY = topFacesShown ? tests.lowYWhileTop : tests.lowYWhileBottom;
  if (lowY) highYFacesShown = 0;
  return {tests.bottom, lowY};
}

constexpr unsigned kEveryFace = (1u << CubeFaces::kCount) - 1;

// The faces in `shows` (bit f for face f); the colours are left as the last face sets them,
// drawn or not.
void PaintCube(const CellColours& colours, const CubeFaces& faces, unsigned shows) {
  const std::uint8_t fills[CubeFaces::kCount] = {colours.yFace, colours.xFace, colours.horizontal};
  for (int f = 0; f < CubeFaces::kCount; ++f) {
    if (!((shows >> f) & 1)) continue;
    SetCellColours(fills[f], colours.frame);
    platform::FillPoly(CubeFaces::kPoints, faces.face[f]);
  }
  if (!((shows >> (CubeFaces::kCount - 1)) & 1)) SetCellColours(colours.horizontal, colours.frame);
}

// The painter's order, row by row through the painter's Row(y, z). A row walked position by
// position (PaintRow) runs the painter's Cell(x, y, z) for every living cell, which clears the
// flags as that cell's faces demand, and its Position() after every position, dead or not.
template <class Painter>
void PaintRow(Painter& painter, std::int16_t y, std::int16_t z) {
  const std::int16_t extentX = sim::universe.extents.x;
  for (std::int16_t x = 1; x <= extentX; ++x) {
    if (sim::universe.current[sim::SlotIndex(x, y, z)] != sim::Dead) painter.Cell(x, y, z);
    painter.Position();
  }
}

template <class Painter>
void PaintLayer(Painter& painter, std::int16_t z) {
  const std::int16_t extentY = sim::universe.extents.y;
  highYFacesShown = 1;
  std::int16_t y = 1;
  for (; y <= extentY; ++y) {
    painter.Row(y, z);
    if (!highYFacesShown) break;
  }
  if (highYFacesShown) return;
  for (std::int16_t back = extentY; back >= y; --back) painter.Row(back, z);
}

template <class Painter>
void PaintInOrder(Painter& painter) {
  const std::int16_t extentZ = sim::universe.extents.z;
  std::int16_t z = 1;
  for (; z <= extentZ; ++z) {
    PaintLayer(painter, z);
    if (!topFacesShown) break;
  }
  if (!topFacesShown) {
    for (std::int16_t back = extentZ; back >= z; --back) PaintLayer(painter, back);
  }
  topFacesShown = 1;
  highYFacesShown = 1;
}

void RunPoll(std::uint8_t poll) {
  if (poll && runPoll != nullptr) runPoll();
}

struct EveryCube {
  std::uint8_t poll;
  void Row(std::int16_t y, std::int16_t z) { PaintRow(*this, y, z); }
  void Cell(std::int16_t x, std::int16_t y, std::int16_t z) { DrawCell(x, y, z); }
  void Position() const { RunPoll(poll); }
};

// One picture's visits of living cells in the painter's order. It visits each layer at most
// twice and each row of a layer visit at most twice.
constexpr std::size_t kMaxVisits = 4 * static_cast<std::size_t>(kMaxCells);
CubeInOrder cubes[kMaxVisits];
// The corners of the visible ones, the last one drawn first.
CellCornerPoints shownCorners[kMaxVisits];

struct Planner {
  std::size_t count = 0;
  void Row(std::int16_t y, std::int16_t z) { PaintRow(*this, y, z); }
  void Cell(std::int16_t x, std::int16_t y, std::int16_t z) {
    CubeInOrder& c = cubes[count++];
    c.cell = CellNumber(x, y, z);
    c.state = sim::universe.current[sim::SlotIndex(x, y, z)];
    c.painted = ColoursOf(c.state) != nullptr;
    c.faces = ChooseFaces(CachedFaceTests(x, y, z));
    if (c.painted && (c.faces.lowY || c.faces.bottom)) CacheCornerH(x, y, z);
  }
  void Position() const {}
};

// The planned cubes again, in the same order: a row's living cells are the cubes from the next
// one on that lie in it at ascending x, so the row's positions are passed in runs between them
// without reading the universe again.
struct VisibleCubes {
  std::uint8_t poll;
  std::size_t count;
  std::size_t shown;  // visible cubes still to be drawn
  std::size_t next = 0;
  // A skipped cube's colours, still to be set as its painting would have left them.
  const CellColours* unset = nullptr;

  void Row(std::int16_t y, std::int16_t z) {
    const int extentX = sim::universe.extents.x;
    const int first = CellNumber(1, y, z);
    int passed = 0;
    for (;;) {
      // The position of the row's next living cell, or its end.
      int at = extentX;
      if (next < count) {
        const int k = cubes[next].cell - first;
        if (k >= passed && k < extentX) at = k;
      }
      Positions(at - passed);
      if (at == extentX) return;
      Cell(cubes[next++]);
      Positions(1);
      passed = at + 1;
    }
  }
  void Cell(const CubeInOrder& c) {
    if (c.faces.bottom) topFacesShown = 0;
    if (c.faces.lowY) highYFacesShown = 0;
    const CellColours* colours = ColoursOf(c.state);
    if (colours == nullptr) return;
    if (c.shows != 0) {
      PaintCube(*colours, FacesOfCube(shownCorners[--shown], c.faces), c.shows);
      unset = nullptr;
    } else {
      unset = colours;
    }
  }
  // The poll after each of `n` positions.
  void Positions(int n) {
    if (n == 0 || !poll || runPoll == nullptr) return;
    SetSkippedColours();
    for (int k = 0; k < n; ++k) runPoll();
  }
  void SetSkippedColours() {
    if (unset == nullptr) return;
    SetCellColours(unset->horizontal, unset->frame);
    unset = nullptr;
  }
};

// The pixels of the cubes are known only for the line the program draws them with.
bool VisibilityApplies() {
  const sim::UniverseExtents& e = sim::universe.extents;
  if (e.x < 1 || e.y < 1 || e.z < 1 || e.x > sim::kMaxExtent || e.y > sim::kMaxExtent || e.z > sim::kMaxExtent)
    return false;
  platform::LineSettingsType line{};
  platform::GetLineSettings(line);
  return line.pattern == 0xFFFF && line.thickness == platform::NormWidth;
}

}  // namespace

void ResetDrawingOrder() {
  topFacesShown = 1;
  highYFacesShown = 1;
}

void DrawAllCells(std::uint8_t poll) {
  if (!VisibilityApplies()) {
    DrawAllCellsInFull(poll);
    return;
  }
  const std::uint8_t top = topFacesShown, highY = highYFacesShown;
  BeginCornerCache();
  Planner planner;
  PaintInOrder(planner);
  platform::ViewPortType viewPort{};
  platform::GetViewSettings(viewPort);
  const std::size_t shown = FindVisibleCubes(cubes, planner.count, viewPort, KeptCellTables(), shownCorners);

  topFacesShown = top;
  highYFacesShown = highY;
  VisibleCubes painter{poll, planner.count, shown};
  PaintInOrder(painter);
  painter.SetSkippedColours();
}

void DrawAllCellsInFull(std::uint8_t poll) {
  EveryCube painter{poll};
  PaintInOrder(painter);
}

void DrawCell(std::int16_t x, std::int16_t y, std::int16_t z) {
  const auto s = static_cast<std::int8_t>(viewSettings.cellSpacing);
  CellCornerPoints corners;
  ProjectCellCorners(x, y, z, s, false, corners);
  const FaceChoice faces = ChooseFaces(TestFaces(corners));
  const CellColours* colours = ColoursOf(sim::universe.current[sim::SlotIndex(x, y, z)]);
  if (colours == nullptr) return;
  // H is the corner a cube seldom needs.
  if (faces.lowY || faces.bottom) {
    ProjectPoint(static_cast<std::int16_t>(x - 1), static_cast<std::int16_t>(y - 1), static_cast<std::int16_t>(z - 1),
                 s, s, static_cast<std::int8_t>(-s), corners.at[CornerH].x, corners.at[CornerH].y);
  }
  PaintCube(*colours, FacesOfCube(corners, faces), kEveryFace);
}

void SetCellColours(std::uint8_t fill, std::uint8_t frame) {
  platform::SetFillStyle(platform::SolidFill, fill);
  platform::SetColor(sim::displayOptions.cellFrames ? frame : fill);
}

}  // namespace view
