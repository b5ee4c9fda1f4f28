// CountCells of model.h: a row of 32 slots a vector (16 at the baseline width), masked to the
// cells of the row, compared with each colour and tallied in bytes.
#include <cstring>

#include "sim/detail/lanes.h"
#include "sim/detail/step_setting.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/world.h"

namespace sim {

namespace {

using lanes::Lanes;

// A row is read as 32 slots from its slot 0: its 30 and the first 2 of the row after it. The
// last cell row, (28, 28), is followed by more of the grid.
constexpr int kRowSlots = 32;
static_assert(SlotIndex(kMaxExtent, kMaxExtent, 0) + kRowSlots <= kGridSlots);

// Per lane, how many of the rows read so far hold a cell of each colour there.
template <class V>
struct Tallies {
  V blue, red, green;
};

inline std::uint32_t SumOfLanes(const void* lanes, int count) {
  std::uint8_t bytes[kRowSlots];
  std::memcpy(bytes, lanes, static_cast<std::size_t>(count));
  std::uint32_t sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i];
  return sum;
}

template <class V>
VEXA_ALWAYS_INLINE void Empty(Tallies<V>& t, CellCounts& counts) {
  counts.blue += SumOfLanes(&t.blue, sizeof(V));
  counts.red += SumOfLanes(&t.red, sizeof(V));
  counts.green += SumOfLanes(&t.green, sizeof(V));
  t = Tallies<V>{};
}

// The planes and rows counted, within the extents the step uses, and the extent in z.
struct Extents {
  int firstX, lastX, firstY, lastY, z;
};

template <int W>
VEXA_ALWAYS_INLINE CellCounts CountAtWidth(const Universe& universe, const Extents& e) {
  using V = Lanes<std::uint8_t, W>;
  constexpr int kVectors = kRowSlots / W;
  // Each vector of a row adds at most 1 to a lane: the byte tallies are emptied before they
  // could pass 255.
  constexpr int kRowsBetweenEmptying = 255 / kVectors;
  std::uint8_t cellSlots[kRowSlots] = {};   // all ones at z 1..extent Z
  std::memset(cellSlots + 1, 0xFF, static_cast<std::size_t>(e.z));
  V cell[kVectors], blue, red, green;
  for (int k = 0; k < kVectors; ++k) lanes::Load(cell[k], cellSlots + W * k);
  lanes::Splat(blue, std::uint8_t{Blue});
  lanes::Splat(red, std::uint8_t{Red});
  lanes::Splat(green, std::uint8_t{Green});
  Tallies<V> t{};
  CellCounts counts{};
  int rows = 0;
  for (int x = e.firstX; x <= e.lastX; ++x) {
    for (int y = e.firstY; y <= e.lastY; ++y) {
      const CellState* row = universe.current.data() + SlotIndex(x, y, 0);
      for (int k = 0; k < kVectors; ++k) {
        V slots;
        lanes::Load(slots, row + W * k);
        slots = slots & cell[k];
        // A comparison that holds is all ones, -1 in a lane.
        t.blue = t.blue - V(slots == blue);
        t.red = t.red - V(slots == red);
        t.green = t.green - V(slots == green);
      }
      if (++rows == kRowsBetweenEmptying) {
        Empty(t, counts);
        rows = 0;
      }
    }
  }
  Empty(t, counts);
  return counts;
}

CellCounts CountBaseline(const Universe& universe, const Extents& e) { return CountAtWidth<16>(universe, e); }

#if defined(VEXA_STEP_AVX2)
[[gnu::target("avx2")]] CellCounts CountAvx2(const Universe& universe, const Extents& e) {
  return CountAtWidth<32>(universe, e);
}
#endif

CellCounts CountRows(const Universe& universe, const Extents& e) {
  switch (StepVectorWidth()) {
#if defined(VEXA_STEP_AVX2)
    case VectorWidth::Avx2: return CountAvx2(universe, e);
#endif
    default: return CountBaseline(universe, e);
  }
}

}  // namespace

CellCounts CountCells(const Universe& universe) {
  return CountRows(universe, {1, UsableExtent(universe.extents.x), 1, UsableExtent(universe.extents.y),
                              UsableExtent(universe.extents.z)});
}

CellCounts CountCells(const World& world) {
  if (!RegionHolds(world)) return CountCells(world.universe);
  const LivingRegion& r = world.region;
  // Outside the region's planes and rows every slot is dead.
  return CountRows(world.universe, {r.cells.firstX, r.cells.lastX, r.cells.firstY, r.cells.lastY, r.extents.z});
}

CellCounts CountCells() { return CountCells(universe); }

}  // namespace sim
