// The walk over the planes that the box step (box_step.h) takes at every vector width: the ring
// of three planes of sums, where plane p's rows are read and plane p - 1's decided rows go, and
// the order of the planes, with the grid's last row and, wrapped and copying, plane 1 kept aside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sim/detail/slab_ring.h"
#include "sim/detail/step_decisions.h"
#include "sim/detail/step_setting.h"
#include "sim/model.h"

namespace sim::slabs::box {

constexpr int kRing = 3;

// What the walk works in: one for each thread, so that threads stepping at once share nothing.
struct BoxScratch {
  // Sums along z and y, by plane.
  alignas(64) std::uint8_t sums[kRing][kPlaneRows][kRowLanes];
  // The grid's last row with room after it, as 32 slots read from there would leave the grid.
  alignas(64) std::uint8_t gridEnd[kRowLanes];
  // Wrapped and with `current` written as the planes are decided, plane 1 as it was, for the
  // sums of the plane after the last, with room for the reads before its row 1 and after its
  // last row.
  alignas(64) std::uint8_t savedFirstPlane[kRowLanes + kGridPlane + kRowLanes];
  const CellState* SavedFirstPlane() const { return savedFirstPlane + kRowLanes; }
};

// What one generation's walk works with; Constants are the vector width's own.
template <class Constants>
struct Plan {
  const StepSetting& s;
  const Constants& k;
  const GenerationDecisions& tables;
  const CellState* grid;
  CellState* next;
  CellState* current;   // where the decided rows go too, or none
  BoxScratch& scratch;
  bool ownForeign[kGridSide];   // by plane: a byte outside 0..3 in the own states read
};

// Plane p's rows as its sums read them, firstY - 1 to lastY + 1, and the first decided row of what
// deciding plane p - 1 reads and writes. Wrapped, row 0 is row extent Y and row extent Y + 1 is
// row 1; unbounded, the last may be the grid's last row, read from its padded copy.
struct PlaneRows {
  const CellState* plane;
  const CellState* first;   // row firstY - 1
  const CellState* rows;    // row firstY and the rows after it
  const CellState* last;    // row lastY + 1
  std::uint8_t* sums;
  const std::uint8_t* before;   // plane p - 2
  const std::uint8_t* middle;   // plane p - 1
  const CellState* own;
  CellState* out;
  CellState* copy;   // with kCopy
  // The decided plane's row, from the first: one offset for the three, so one register walks them.
  std::ptrdiff_t at = 0;

  const CellState* Own() const { return own + at; }
  CellState* Out() const { return out + at; }
  CellState* Copy() const { return copy + at; }

  // The pointers moved to the next row; those of the plane decided only where one is.
  template <bool kDecide>
  void NextRow() {
    sums += kRowLanes;
    before += kRowLanes;
    middle += kRowLanes;
    if constexpr (kDecide) at += kGridRow;
  }
};

template <bool kWrapped, bool kCopy, class Constants>
inline PlaneRows RowsOfPlane(const Plan<Constants>& plan, int p) {
  const StepSetting& s = plan.s;
  const CellState* grid = plan.grid;
  BoxScratch& scratch = plan.scratch;
  const int extentX = s.extentX, extentY = s.extentY;
  const int first = s.firstY - 1, last = s.lastY + 1;
  PlaneRows r;
  r.plane = grid + kGridPlane * (kWrapped ? (p == 0 ? extentX : p == extentX + 1 ? 1 : p) : p);
  if (kWrapped && kCopy && p == extentX + 1) r.plane = scratch.SavedFirstPlane();
  r.first = r.plane + kGridRow * (kWrapped && first == 0 ? extentY : first);
  r.rows = r.plane + kGridRow * s.firstY;
  r.last = r.plane + kGridRow * (kWrapped && last == extentY + 1 ? 1 : last);
  if (!kWrapped && r.last == grid + kGridSlots - kGridRow) r.last = scratch.gridEnd;
  r.sums = scratch.sums[p % kRing][s.firstY];
  r.before = scratch.sums[(p + 1) % kRing][s.firstY];
  r.middle = scratch.sums[(p + 2) % kRing][s.firstY];
  // Formed only where they lie in the grids: plane p - 1 of plane 0 does not, and `current` is
  // null unless copying.
  const int x = p - 1;
  const int row = kGridRow * s.firstY;
  r.own = x >= 0 ? grid + kGridPlane * x + row : nullptr;
  r.out = x >= 0 ? plan.next + kGridPlane * x + row : nullptr;
  r.copy = kCopy && x >= 0 ? plan.current + kGridPlane * x + row : nullptr;
  return r;
}

// Planes firstX - 1 and firstX summed by sum(p), then each plane p from firstX + 1 to lastX + 1
// summed and plane p - 1 decided by sumAndDecide(p).
template <bool kWrapped, bool kCopy, class Constants, class Sum, class SumAndDecide>
inline void WalkPlanes(const Plan<Constants>& plan, Sum sum, SumAndDecide sumAndDecide) {
  const StepSetting& s = plan.s;
  const CellState* grid = plan.grid;
  if (!kWrapped) std::memcpy(plan.scratch.gridEnd, grid + kGridSlots - kGridRow, kGridRow);
  sum(s.firstX - 1);
  sum(s.firstX);
  if (kWrapped && kCopy && s.lastX == s.extentX) {
    std::memcpy(plan.scratch.savedFirstPlane + kRowLanes, grid + kGridPlane, kGridPlane);
  }
  for (int p = s.firstX + 1; p <= s.lastX + 1; ++p) sumAndDecide(p);
}

}  // namespace sim::slabs::box
