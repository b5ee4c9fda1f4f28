// The step at the width every processor of the architecture has: 16-byte vectors (SSE2 on
// x86-64). These instruction sets have no byte shuffle and no gather, so the entries are looked
// up one lane at a time, from counts and keys formed in vectors; the own state's 2 bits are
// taken and written back in vectors.
#include <cstring>
#include <memory>

#include "sim/detail/byte_decisions.h"
#include "sim/detail/slab_ring.h"

namespace sim::slabs {

namespace {

using namespace bytes;

template <class L>
VEXA_ALWAYS_INLINE void LanesOfStates(const std::uint8_t* from, int stride, L* out, int rows, StateLanes<L> values) {
  constexpr int W = kBytes / static_cast<int>(sizeof(L));
  using V = Lanes<L, W>;
  V one, two, three, blue, red, green;
  lanes::Splat(one, L{Blue});
  lanes::Splat(two, L{Red});
  lanes::Splat(three, L{Green});
  lanes::Splat(blue, values.blue);
  lanes::Splat(red, values.red);
  lanes::Splat(green, values.green);
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i < kRowLanes; i += W) {
      Lanes<std::uint8_t, W> bytes;
      lanes::Load(bytes, from + stride * r + i);
      V s;
      lanes::Widen(s, bytes);
      lanes::Store(out + kRowLanes * r + i, V((V(s == one) & blue) | (V(s == two) & red) | (V(s == three) & green)));
    }
  }
}

// Writes the cells of a plane whose decision differs from their own state, taking each lane's
// decision from its packed entry in `decided`. Where no rule fires the decision is the own state
// and the slot keeps what it holds, as do the lanes that are no cells. A row is done as slots
// 0..15 and 14..29, its 30 slots and nothing of the next row, both read before either is
// written. Tells whether a cell holds a byte outside 0..3: such a cell reads as dead, and a rule
// that makes it dead must still write, which the own state cannot tell; as no writer of this
// program stores one, only the halves of rows that hold one pay for reading it as dead.
bool WriteRows(const CellState* states, CellState* out, const StepSetting& s, const SlabScratch& scratch) {
  constexpr int kHalves[2] = {0, kGridRow - kBytes};
  Bytes four, outsideBits[2];
  lanes::Splat(four, std::uint8_t{4});
  for (int h = 0; h < 2; ++h) {
    Bytes isCell, bits;
    lanes::Load(isCell, scratch.rowMasks.cell + kHalves[h]);
    lanes::Splat(bits, std::uint8_t{0xFC});
    outsideBits[h] = isCell & bits;
  }
  bool foreign = false;
  for (int y = s.firstY, lastY = s.lastY; y <= lastY; ++y) {
    CellState* slots = out + kGridRow * y;
    Bytes own[2], entry[2], held[2];
    for (int h = 0; h < 2; ++h) {
      lanes::Load(own[h], states + kGridRow * y + kHalves[h]);
      lanes::Load(entry[h], scratch.decided.Row(y) + kHalves[h]);
      lanes::Load(held[h], slots + kHalves[h]);
      if (lanes::AnyLaneSet(Bytes(own[h] & outsideBits[h]))) {
        foreign = true;
        own[h] = own[h] & Bytes(own[h] < four);
      }
    }
    for (int h = 0; h < 2; ++h) lanes::Store(slots + kHalves[h], Decided(held[h], OwnField(entry[h], own[h]), own[h]));
  }
  return foreign;
}

// The count or key of lanes i.. of row y, within the table, and lanes that are no cells sent to
// the entry that keeps every state.
// The sums' planes are reached through references, so their lanes are said to start a vector:
// this width adds only aligned vectors straight from memory.
template <class L, class V>
VEXA_ALWAYS_INLINE V IndexOf(PlaneSums<L> sums, int y, int i, const V& noCell, const V& inTable) {
  V c, b, a;
  lanes::Load(c, std::assume_aligned<kBytes>(sums.centre.Row(y) + i));
  lanes::Load(b, std::assume_aligned<kBytes>(sums.below.Row(y) + i));
  lanes::Load(a, std::assume_aligned<kBytes>(sums.above.Row(y) + i));
  return V(((c + b + a) & inTable) | noCell);
}

// A row of what is or-ed into the lanes that are no cells, held in registers: the stores of the
// indices might otherwise be taken to change it.
template <class L, class V, int N>
VEXA_ALWAYS_INLINE void LoadNoCell(V (&noCell)[N], const L* noCellRow) {
  constexpr int W = static_cast<int>(sizeof(V) / sizeof(L));
  static_assert(N * W == kRowLanes);
  for (int k = 0; k < N; ++k) lanes::Load(noCell[k], noCellRow + W * k);
}

// The single-count entries by compare-and-select over the table's steps (kBySteps) or looked up.
template <bool kBySteps>
struct Baseline {
  static void Lanes(const std::uint8_t* from, int stride, std::uint8_t* out, int rows,
                    StateLanes<std::uint8_t> values) {
    LanesOfStates(from, stride, out, rows, values);
  }
  static void Lanes(const std::uint8_t* from, int stride, std::uint16_t* out, int rows,
                    StateLanes<std::uint16_t> values) {
    LanesOfStates(from, stride, out, rows, values);
  }

  static bool DecideAndWrite(PlaneSums<std::uint8_t> sums, const CellState* states, CellState* out,
                             const StepSetting& s, const GenerationDecisions& tables, SlabScratch& scratch) {
    if constexpr (kBySteps) {
      EntriesBySteps(sums, tables, s, scratch);
      return WriteRows(states, out, s, scratch);
    } else {
      // The counts go into `decided` and are looked up in place.
      return LookUpAndWrite(sums, scratch.decided.lanes, scratch.rowMasks.noCellCount, kNoCellCount, tables.byCount,
                            states, out, s, scratch);
    }
  }

  // The entries of the decided rows into `decided` without a lookup: from the entry of count 0,
  // changed at each step the count has reached. Lanes that are no cells count 31, whose entry
  // keeps every state.
  static void EntriesBySteps(PlaneSums<std::uint8_t> sums, const GenerationDecisions& tables,
                             const StepSetting& s, SlabScratch& scratch) {
    Bytes inTable;
    lanes::Splat(inTable, kNoCellCount);
    const StepLanes steps = LanesOfSteps(tables.countSteps);
    constexpr int kVectors = kRowLanes / kBytes;
    Bytes noCell[kVectors];
    LoadNoCell(noCell, scratch.rowMasks.noCellCount);
    for (int y = s.firstY, lastY = s.lastY; y <= lastY; ++y) {
      Bytes counts[kVectors], entries[kVectors];
      for (int i = 0; i < kVectors; ++i) counts[i] = IndexOf(sums, y, kBytes * i, noCell[i], inTable);
      bytes::EntriesBySteps(steps, counts, entries);
      for (int i = 0; i < kVectors; ++i) lanes::Store(scratch.decided.Row(y) + kBytes * i, entries[i]);
    }
  }

  static bool DecideAndWrite(PlaneSums<std::uint16_t> sums, const CellState* states, CellState* out,
                             const StepSetting& s, const GenerationDecisions& tables, SlabScratch& scratch) {
    return LookUpAndWrite(sums, scratch.keyLanes.lanes, scratch.rowMasks.noCellKey, kNoCellKey, tables.byKey, states,
                          out, s, scratch);
  }

  // The counts or keys of the decided rows, within the table and with lanes that are no cells
  // sent to the entry that keeps every state, then their entries, then the write-back.
  template <class L>
  static bool LookUpAndWrite(PlaneSums<L> sums, L* indices, const L* noCellRow, L lastIndex,
                             const std::uint8_t* table, const CellState* states, CellState* out,
                             const StepSetting& s, SlabScratch& scratch) {
    constexpr int W = kBytes / static_cast<int>(sizeof(L));
    using V = lanes::Lanes<L, W>;
    V inTable, noCell[kRowLanes / W];
    lanes::Splat(inTable, lastIndex);
    LoadNoCell(noCell, noCellRow);
    for (int y = s.firstY, lastY = s.lastY; y <= lastY; ++y) {
      for (int k = 0; k < kRowLanes / W; ++k) {
        lanes::Store(indices + kRowLanes * y + W * k, IndexOf(sums, y, W * k, noCell[k], inTable));
      }
    }
    LookUpEntries(indices, table, s, scratch.decided);
    return WriteRows(states, out, s, scratch);
  }
};

}  // namespace

void StepSlabsBaseline(Kernel kernel, const StepSetting& s, const GenerationDecisions& tables, CellState* next,
                       SlabScratch& scratch) {
  switch (kernel) {
    case Kernel::CountSlabsBySteps:
      RunSlabs<std::uint8_t, kBytes, Baseline<true>>(s, tables, SingleCountLanes(tables.count), next, scratch);
      break;
    case Kernel::CountSlabsByLookUp:
      RunSlabs<std::uint8_t, kBytes, Baseline<false>>(s, tables, SingleCountLanes(tables.count), next, scratch);
      break;
    default: RunSlabs<std::uint16_t, kBytes / 2, Baseline<false>>(s, tables, kKeyLanes, next, scratch); break;
  }
}

}  // namespace sim::slabs
