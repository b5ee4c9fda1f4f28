#include "sim/detail/living_region.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

// After a generation whose region took in more than three quarters of the universe's rows, the
// next few are computed whole without looking for it: such a region is slow to shrink, and
// looking costs about a tenth of a generation.
constexpr std::uint8_t kWholeGenerations = 8;

bool Empty(const GridBox& b) { return b.firstX > b.lastX || b.firstY > b.lastY; }

void Take(GridBox& b, int x, int y) {
  if (Empty(b)) {
    b = GridBox{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                static_cast<std::uint8_t>(y)};
    return;
  }
  b.firstX = static_cast<std::uint8_t>(std::min<int>(b.firstX, x));
  b.lastX = static_cast<std::uint8_t>(std::max<int>(b.lastX, x));
  b.firstY = static_cast<std::uint8_t>(std::min<int>(b.firstY, y));
  b.lastY = static_cast<std::uint8_t>(std::max<int>(b.lastY, y));
}

GridBox Union(const GridBox& a, const GridBox& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  GridBox u = a;
  Take(u, b.firstX, b.firstY);
  Take(u, b.lastX, b.lastY);
  return u;
}

// Whether any of the row's 30 slots is not dead, read as four overlapping words.
bool RowHoldsAny(const CellState* row) {
  std::uint64_t words[4];
  std::memcpy(&words[0], row, 8);
  std::memcpy(&words[1], row + 8, 8);
  std::memcpy(&words[2], row + 16, 8);
  std::memcpy(&words[3], row + kGridSide - 8, 8);
  return (words[0] | words[1] | words[2] | words[3]) != 0;
}

// The first and last of rows y0..y1 of a plane that hold a slot not dead; first > last where
// none does.
void HeldRows(const CellState* plane, int y0, int y1, int& first, int& last) {
  first = y0;
  while (first <= y1 && !RowHoldsAny(plane + kGridSide * first)) ++first;
  last = y1;
  while (last > first && !RowHoldsAny(plane + kGridSide * last)) --last;
}

// The planes and rows of x0..x1 and y0..y1 that hold a slot not dead. Only the first and the last
// such planes are read whole; between them only the rows beyond those found so far can widen the
// box, so a plane full of cells costs two rows, not thirty.
GridBox FindCells(const CellState* grid, int x0, int x1, int y0, int y1) {
  const auto plane = [&](int x) { return grid + SlotIndex(x, 0, 0); };
  int firstY = 0, lastY = -1;
  int lowX = x0;
  for (; lowX <= x1; ++lowX) {
    HeldRows(plane(lowX), y0, y1, firstY, lastY);
    if (firstY <= lastY) break;
  }
  if (lowX > x1) return GridBox{};
  int highX = x1;
  for (; highX > lowX; --highX) {
    int first, last;
    HeldRows(plane(highX), y0, y1, first, last);
    if (first > last) continue;
    firstY = std::min(firstY, first);
    lastY = std::max(lastY, last);
    break;
  }
  for (int x = lowX + 1; x < highX; ++x) {
    const CellState* p = plane(x);
    for (int y = y0; y < firstY; ++y) {
      if (!RowHoldsAny(p + kGridSide * y)) continue;
      firstY = y;
      break;
    }
    for (int y = y1; y > lastY; --y) {
      if (!RowHoldsAny(p + kGridSide * y)) continue;
      lastY = y;
      break;
    }
  }
  return GridBox{static_cast<std::uint8_t>(lowX), static_cast<std::uint8_t>(highX), static_cast<std::uint8_t>(firstY),
                 static_cast<std::uint8_t>(lastY)};
}

// The rows outside the extents that a generation reads, in planes 0 and extent X + 1 and in rows
// 0 and extent Y + 1 of the others, which hold a slot not dead.
GridBox FindBorder(const StepSetting& s) {
  GridBox border;
  for (int x = 0; x <= s.extentX + 1; ++x) {
    const bool outside = x == 0 || x == s.extentX + 1;
    for (int y = 0; y <= s.extentY + 1; ++y) {
      if (!outside && y != 0 && y != s.extentY + 1) continue;
      if (RowHoldsAny(s.current + SlotIndex(x, y, 0))) Take(border, x, y);
    }
  }
  return border;
}

// The cells a generation must decide on one axis, from the slots not dead first..last: one
// beyond on either side, within 1..extent; wrapped, the whole axis once they reach a face,
// whose cells across the join are their neighbours.
void AroundOnAxis(int first, int last, int extent, bool wrapped, int& from, int& to) {
  if (wrapped && (first <= 1 || last >= extent)) {
    from = 1;
    to = extent;
    return;
  }
  from = std::max(1, first - 1);
  to = std::min(extent, last + 1);
}

}  // namespace

bool RestrictToRegion(LivingRegion& region, StepSetting& s, const GenerationDecisions& tables, std::int16_t counter) {
  const UniverseExtents extents{static_cast<std::uint8_t>(s.extentX), static_cast<std::uint8_t>(s.extentY),
                                static_cast<std::uint8_t>(s.extentZ)};
  // The slots found are those of both boundary modes, so a change of mode keeps them.
  const bool same = region.counter == counter && region.extents.x == extents.x && region.extents.y == extents.y &&
                    region.extents.z == extents.z;
  if (!same || !tables.deadStaysDeadAlone) region = LivingRegion{};
  region.counter = Counted(counter);
  region.extents = extents;
  if (!tables.deadStaysDeadAlone) return false;
  if (!region.known) {
    if (region.wholeGenerations > 0) {
      --region.wholeGenerations;
      return false;
    }
    region.cells = FindCells(s.current, 1, s.extentX, 1, s.extentY);
    region.border = FindBorder(s);
    region.known = true;
  }
  // Wrapped, the border is never read.
  const GridBox occupied = s.wrapped ? region.cells : Union(region.cells, region.border);
  if (Empty(occupied)) {
    s.firstX = 1;
    s.lastX = 0;
  } else {
    AroundOnAxis(occupied.firstX, occupied.lastX, s.extentX, s.wrapped, s.firstX, s.lastX);
    AroundOnAxis(occupied.firstY, occupied.lastY, s.extentY, s.wrapped, s.firstY, s.lastY);
    const int rows = (s.lastX - s.firstX + 1) * (s.lastY - s.firstY + 1);
    if (4 * rows > 3 * s.extentX * s.extentY) {
      s.firstX = 1;
      s.lastX = s.extentX;
      s.firstY = 1;
      s.lastY = s.extentY;
      region.known = false;
      region.wholeGenerations = kWholeGenerations;
      return false;
    }
  }
  s.restKept = true;
  return true;
}

void KeepRegion(LivingRegion& region, const StepSetting& s) {
  region.cells = s.firstX <= s.lastX ? FindCells(s.current, s.firstX, s.lastX, s.firstY, s.lastY) : GridBox{};
}

}  // namespace sim
