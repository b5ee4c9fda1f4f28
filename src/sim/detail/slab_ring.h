// The fast generation step, plane by plane along x with a ring of three x-slabs. Each plane of
// `current` is turned into one lane per slot, a count or a count key, and summed within the plane
// into two fields: what the plane gives its own cells (the centre field) and what it gives the
// cells of the two planes beside it (the side field). A cell's counts are then its plane's centre
// field plus the side fields of the planes before and after it, so only three planes are ever
// held. Each cell is decided by a table lookup on its counts and its own state, and `next` is
// written where the decision differs from the own state.
//
// Lanes. With a table that follows a single count (a rule set testing only the living count, say)
// a lane is that count's 0 or 1 and a plane's fields fit in bytes; otherwise it is the count key,
// blue 1, red 28, green 784, in 16 bits, and one sum yields all three counts. (With faces, edges
// and corners all counted, single-count tables go by box_step.h instead: at the AVX2 width all of
// them, at the baseline width those of few steps.)
//
// Within a plane, with the neighbourhood's flags as masks, the centre field is
//   centre * cell + face * (its 4 direct neighbours in the plane) + edge * (its 4 diagonal ones)
// and the side field, seen from the next plane where the cell itself is a face neighbour,
//   face * cell + edge * (4 direct) + corner * (4 diagonal).
//
// Layout. A plane's lanes are held as 30 rows (y) of 32 lanes (z 0..29, then two lanes whose
// contents no cell reads), so a row is a whole number of vectors at every width. The lanes are
// formed straight from the rows of `current`, 32 slots at a time: a row's last two lanes take the
// first two slots of the row after it. A pass reads what an earlier pass stored in other pieces
// only a plane later: a vector load of bytes stored just before in smaller pieces, or at another
// offset, waits until the stores reach the cache. So each plane is turned into lanes one plane
// ahead of its sums; the sums read the lanes' z-neighbours at one lane's offset and keep the rows
// along y in registers. The own states of the cells being decided are read from `current` too.
//
// The code here is inlined into one function per vector width. Each width brings its own turning
// of states into lanes and its own lookups and write-back (Width::Lanes, Width::DecideAndWrite).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "sim/detail/lanes.h"
#include "sim/detail/step_decisions.h"
#include "sim/detail/step_kernel.h"
#include "sim/detail/step_plain.h"
#include "sim/detail/step_setting.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/rule_decision.h"

namespace sim::slabs {

using lanes::Lanes;

constexpr int kRowLanes = 32;
constexpr int kPlaneRows = kGridSide;
constexpr int kPlaneLanes = kPlaneRows * kRowLanes;
constexpr int kGridRow = kGridSide;
constexpr int kGridPlane = kGridSide * kGridSide;

template <class L>
struct alignas(64) PlaneBuffer {
  L lanes[kPlaneLanes];
  L* Row(int y) { return lanes + kRowLanes * y; }
  const L* Row(int y) const { return lanes + kRowLanes * y; }
};

// With a row of room on either side, for reads one lane before row 0 and after the last row.
template <class L>
struct alignas(64) PaddedPlaneBuffer {
  L lanes[kRowLanes + kPlaneLanes + kRowLanes];
  L* Row(int y) { return lanes + kRowLanes * (y + 1); }
  const L* Row(int y) const { return lanes + kRowLanes * (y + 1); }
};

// What a plane gives its own cells and the cells of the planes beside it.
template <class L>
struct Slab {
  PlaneBuffer<L> centre;
  PlaneBuffer<L> side;
};


// The values a lane takes for a blue, a red and a green cell; dead and foreign bytes give 0.
template <class L>
struct StateLanes {
  L blue, red, green;
};

constexpr StateLanes<std::uint16_t> kKeyLanes{kBlueKey, kRedKey, kGreenKey};

constexpr StateLanes<std::uint8_t> SingleCountLanes(SingleCount count) {
  return {CountsTowards(count, Blue), CountsTowards(count, Red), CountsTowards(count, Green)};
}

// Or-ed into a lane's count or key where the lane is no cell of the universe, so that its entry
// keeps every state: no count reaches 31 and no key 0x7FFF.
constexpr std::uint8_t kNoCellCount = kSingleCountEntries - 1;
constexpr std::uint16_t kNoCellKey = kKeyTableEntries - 1;
static_assert(kNoCellCount > 27 && kNoCellKey >= kCountKeys);

// Per generation: which lanes of a row are cells (all ones), and what is or-ed into the others.
struct RowMasks {
  alignas(32) std::uint8_t cell[kRowLanes];
  alignas(32) std::uint8_t noCellCount[kRowLanes];
  alignas(64) std::uint16_t noCellKey[kRowLanes];
};

// The planes a generation works in, of one kind of lane: two turned into lanes, three summed.
template <class L>
struct RingPlanes {
  PaddedPlaneBuffer<L> planeLanes[2];
  Slab<L> ring[3];
};

// What the ring works in: one for each thread, so that threads stepping at once share nothing,
// kept between generations, as nothing one generation leaves in it decides a cell of the next.
struct SlabScratch {
  RingPlanes<std::uint8_t> counts;
  RingPlanes<std::uint16_t> keys;
  PlaneBuffer<std::uint8_t> decided;   // a packed entry a lane
  PlaneBuffer<std::uint16_t> keyLanes;
  RowMasks rowMasks;

  template <class L>
  RingPlanes<L>& Planes() {
    if constexpr (sizeof(L) == 1) {
      return counts;
    } else {
      return keys;
    }
  }
};

inline void MarkCells(const StepSetting& s, RowMasks& rowMasks) {
  for (int z = 0; z < kRowLanes; ++z) {
    const bool cell = z >= 1 && z <= s.extentZ;
    rowMasks.cell[z] = cell ? 0xFF : 0;
    rowMasks.noCellCount[z] = cell ? 0 : kNoCellCount;
    rowMasks.noCellKey[z] = cell ? 0 : kNoCellKey;
  }
}

// The lanes of plane p (firstX - 1..lastX + 1) as the cells next to it read them, rows firstY - 1
// ..lastY + 1. Wrapped, the lanes of the border slots are those of the cells on the far side.
// Width::Lanes (from, its row stride, out, rows, values) turns rows of slots into rows of lanes.
template <class L, class Width>
VEXA_ALWAYS_INLINE void LanesOfPlane(const StepSetting& s, int p, PaddedPlaneBuffer<L>& out, StateLanes<L> values) {
  const CellState* grid = s.current;
  const int first = s.firstY - 1, last = s.lastY + 1;
  if (s.wrapped) {
    const int from = p == 0 ? s.extentX : p == s.extentX + 1 ? 1 : p;
    const CellState* plane = grid + kGridPlane * from;
    const int inside = std::max(first, 1), insideLast = std::min(last, s.extentY);
    if (first == 0) Width::Lanes(plane + kGridRow * s.extentY, kGridRow, out.Row(0), 1, values);
    Width::Lanes(plane + kGridRow * inside, kGridRow, out.Row(inside), insideLast - inside + 1, values);
    if (last == s.extentY + 1) Width::Lanes(plane + kGridRow, kGridRow, out.Row(last), 1, values);
    for (int y = first; y <= last; ++y) {
      L* row = out.Row(y);
      row[0] = row[s.extentZ];
      row[s.extentZ + 1] = row[1];
    }
    return;
  }
  const CellState* plane = grid + kGridPlane * p;
  // The grid's last row, that of plane 29 at y 29, has no slots after it to read: its lanes
  // are taken from a copy.
  const bool lastRowOfGrid = p == kGridSide - 1 && last == kGridSide - 1;
  Width::Lanes(plane + kGridRow * first, kGridRow, out.Row(first), last - first + (lastRowOfGrid ? 0 : 1), values);
  if (lastRowOfGrid) {
    alignas(64) std::uint8_t row[kRowLanes] = {};
    std::memcpy(row, plane + kGridRow * last, kGridRow);
    Width::Lanes(row, kRowLanes, out.Row(last), 1, values);
  }
}

// A row of lanes in vectors of W.
template <class L, int W>
struct Row {
  static constexpr int kVectors = kRowLanes / W;
  Lanes<L, W> v[kVectors];

  VEXA_ALWAYS_INLINE void Load(const L* from) {
    for (int k = 0; k < kVectors; ++k) lanes::Load(v[k], from + W * k);
  }
};

// Each lane's neighbours along z, the one before and the one after, summed, and with the lane
// itself when `withLane`. The lanes beyond a row's ends are no cell's neighbours.
template <class L, int W>
VEXA_ALWAYS_INLINE void AlongZ(Row<L, W>& out, const L* row, bool withLane) {
  for (int k = 0; k < Row<L, W>::kVectors; ++k) {
    Lanes<L, W> below, lane, above;
    lanes::Load(below, row + W * k - 1);
    lanes::Load(above, row + W * k + 1);
    out.v[k] = below + above;
    if (withLane) {
      lanes::Load(lane, row + W * k);
      out.v[k] = out.v[k] + lane;
    }
  }
}

template <class L, int W>
struct KindMasks {
  Lanes<L, W> centre, face, edge, corner;
};

template <class L, int W>
VEXA_ALWAYS_INLINE void CentreAndSide(const StepSetting& s, const PaddedPlaneBuffer<L>& c, Slab<L>& slab,
                                      const KindMasks<L, W>& k) {
  using V = Lanes<L, W>;
  // The rows y - 1, y and y + 1: their lanes and their lanes' z-neighbours.
  Row<L, W> cellsBelow, cells, cellsAbove, pairsBelow, pairs, pairsAbove;
  const L* above = c.Row(s.firstY - 1);
  cells.Load(above);
  AlongZ(pairs, above, false);
  above += kRowLanes;
  cellsAbove.Load(above);
  AlongZ(pairsAbove, above, false);
  for (int y = s.firstY, lastY = s.lastY; y <= lastY; ++y) {
    cellsBelow = cells;
    cells = cellsAbove;
    pairsBelow = pairs;
    pairs = pairsAbove;
    above += kRowLanes;
    cellsAbove.Load(above);
    AlongZ(pairsAbove, above, false);
    for (int i = 0; i < Row<L, W>::kVectors; ++i) {
      const V direct = pairs.v[i] + cellsBelow.v[i] + cellsAbove.v[i];
      const V diagonal = pairsBelow.v[i] + pairsAbove.v[i];
      const V& cell = cells.v[i];
      lanes::Store(slab.centre.Row(y) + W * i, V((cell & k.centre) + (direct & k.face) + (diagonal & k.edge)));
      lanes::Store(slab.side.Row(y) + W * i, V((cell & k.face) + (direct & k.edge) + (diagonal & k.corner)));
    }
  }
}

// With faces, edges and corners all on, the side field is the whole 3 x 3 square around the
// cell, a sum of three along z and then along y, and the centre field is that square without
// the cell unless the centre is on too.
template <class L, int W>
VEXA_ALWAYS_INLINE void SquareCentreAndSide(const StepSetting& s, const PaddedPlaneBuffer<L>& c, Slab<L>& slab,
                                            const Lanes<L, W>& cellLeftOut) {
  using V = Lanes<L, W>;
  Row<L, W> below, here, above;   // the three in a row along z, rows y - 1, y, y + 1
  AlongZ(here, c.Row(s.firstY - 1), true);
  AlongZ(above, c.Row(s.firstY), true);
  for (int y = s.firstY, lastY = s.lastY; y <= lastY; ++y) {
    below = here;
    here = above;
    AlongZ(above, c.Row(y + 1), true);
    for (int i = 0; i < Row<L, W>::kVectors; ++i) {
      V cell;
      lanes::Load(cell, c.Row(y) + W * i);
      const V square = below.v[i] + here.v[i] + above.v[i];
      lanes::Store(slab.side.Row(y) + W * i, square);
      lanes::Store(slab.centre.Row(y) + W * i, V(square - (cell & cellLeftOut)));
    }
  }
}

inline void DecideForeignCells(const StepSetting& s, int x, CellState* next) {
  for (int y = s.firstY, lastY = s.lastY; y <= lastY; ++y) {
    for (int z = 1; z <= s.extentZ; ++z) {
      if (s.current[SlotIndex(x, y, z)] <= Green) continue;
      const std::uint8_t result = PlainDecision(s, x, y, z);
      if (result != kNoRuleFires) next[SlotIndex(x, y, z)] = result;
    }
  }
}

// The packed entries of the decided rows into `decided`, by the counts or keys in `indices`, one
// lane at a time: on the AMD processor it was measured on, AVX2's gather was slower than separate
// loads. Indices are read and entries written 8 lanes at a time, as loads and stores are what
// such a loop waits for.
template <class Index>
inline void LookUpEntries(const Index* indices, const std::uint8_t* table, const StepSetting& s,
                          PlaneBuffer<std::uint8_t>& decided) {
  std::uint8_t* entries = decided.lanes;
  const int begin = kRowLanes * s.firstY, end = kRowLanes * (s.lastY + 1);
  if constexpr (std::endian::native == std::endian::little) {
    constexpr int kPerWord = 8 / sizeof(Index);
    constexpr int kBits = 8 * sizeof(Index);
    for (int i = begin; i < end; i += 8) {
      std::uint64_t eight = 0;
      for (int w = 0; w < 8; w += kPerWord) {
        std::uint64_t word;
        std::memcpy(&word, indices + i + w, sizeof word);
        for (int k = 0; k < kPerWord; ++k) {
          eight |= std::uint64_t{table[static_cast<Index>(word >> kBits * k)]} << 8 * (w + k);
        }
      }
      std::memcpy(entries + i, &eight, sizeof eight);
    }
  } else {
    for (int i = begin; i < end; ++i) entries[i] = table[indices[i]];
  }
}

// What the decisions of plane x are taken from: its centre field and the side fields of the
// planes before and after it. Passed by value, so that no store of the decisions makes the
// compiler read the references again.
template <class L>
struct PlaneSums {
  const PlaneBuffer<L>& centre;
  const PlaneBuffer<L>& below;
  const PlaneBuffer<L>& above;
};

// One generation into `next` (the grid's 27,000 slots, `current` or a copy of it beforehand), W
// lanes a vector. Width::Lanes as LanesOfPlane uses it; Width::DecideAndWrite(sums, plane x of
// current, plane x of next, setting, tables, scratch) decides the plane's cells, writes those
// whose state changes and tells whether a cell of the plane may hold a foreign byte (a byte
// outside 0..3), whose cells are then decided one by one. A row of a plane in `next` is written
// as its 30 slots exactly.
template <class L, int W, class Width>
VEXA_ALWAYS_INLINE void RunSlabs(const StepSetting& s, const GenerationDecisions& tables, StateLanes<L> values,
                                 CellState* next, SlabScratch& scratch) {
  PaddedPlaneBuffer<L>(&planeLanes)[2] = scratch.Planes<L>().planeLanes;
  Slab<L>(&ring)[3] = scratch.Planes<L>().ring;
  const auto mask = [](std::uint8_t flag) { return flag ? static_cast<L>(~L{0}) : L{0}; };
  KindMasks<L, W> kinds;
  lanes::Splat(kinds.centre, mask(s.entry.centre));
  lanes::Splat(kinds.face, mask(s.entry.face));
  lanes::Splat(kinds.edge, mask(s.entry.edge));
  lanes::Splat(kinds.corner, mask(s.entry.corner));
  const bool square = s.entry.face && s.entry.edge && s.entry.corner;
  Lanes<L, W> cellLeftOut;
  lanes::Splat(cellLeftOut, mask(!s.entry.centre));
  MarkCells(s, scratch.rowMasks);

  // Plane p is turned into lanes at p - 1, summed at p and decided at p + 1.
  const int firstPlane = s.firstX - 1, lastPlane = s.lastX + 1;
  LanesOfPlane<L, Width>(s, firstPlane, planeLanes[firstPlane % 2], values);
  for (int p = firstPlane; p <= lastPlane; ++p) {
    if (p + 1 <= lastPlane) LanesOfPlane<L, Width>(s, p + 1, planeLanes[(p + 1) % 2], values);
    Slab<L>& slab = ring[p % 3];
    if (square) {
      SquareCentreAndSide<L, W>(s, planeLanes[p % 2], slab, cellLeftOut);
    } else {
      CentreAndSide<L, W>(s, planeLanes[p % 2], slab, kinds);
    }
    if (p < firstPlane + 2) continue;
    const int x = p - 1;
    const PlaneSums<L> sums{ring[x % 3].centre, ring[(x - 1) % 3].side, slab.side};
    const CellState* states = s.current + kGridPlane * x;
    if (Width::DecideAndWrite(sums, states, next + kGridPlane * x, s, tables, scratch)) {
      DecideForeignCells(s, x, next);
    }
  }
}

// One generation into `next` as RunSlabs, by one of the ring's kernels at each vector width
// (step_kernel.h).
void StepSlabsBaseline(Kernel kernel, const StepSetting& s, const GenerationDecisions& tables, CellState* next,
                       SlabScratch& scratch);
#if defined(VEXA_STEP_AVX2)
void StepSlabsAvx2(Kernel kernel, const StepSetting& s, const GenerationDecisions& tables, CellState* next,
                   SlabScratch& scratch);
#endif

}  // namespace sim::slabs
