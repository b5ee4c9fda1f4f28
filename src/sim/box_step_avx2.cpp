#include "sim/box_step.h"

#if defined(VEXA_STEP_AVX2)

#include <cstring>

#include "sim/avx2.h"
#include "sim/slab_ring.h"

namespace sim::slabs {

namespace {

using namespace avx2;

constexpr int kRing = 3;
alignas(64) std::uint8_t ring[kRing][kPlaneRows][kRowLanes];   // sums along z and y, by plane

// The grid's last row with room after it, as 32 slots read from there would leave the grid.
struct PaddedRow {
  alignas(64) std::uint8_t slots[kRowLanes];
};
PaddedRow lastRowOfGrid;

struct Constants {
  __m256i counts;        // a state's count by StateIndex
  __m256i lowBias;       // 0x70 at cells, 0x80 elsewhere: a box count (at most 27) to a low index
  __m256i notCell;       // 0x80 where no cell
  __m256i ghostBelow, ghostAbove;   // wrapped: lanes 0 and extent Z + 1
  __m256i classLow, classHigh, change;   // boxClass and classChange
  __m256i low, high;   // otherwise the packed entries xor every-state-kept
  __m256i deadLow, deadHigh;   // deadByBox
};

// Each slot's count and those of its two neighbours along z; `slots` gets the row as read.
// Wrapped, lane 0 is slot extent Z and lane extent Z + 1 is slot 1 before counting.
template <bool kWrapped>
VEXA_AVX2 inline __m256i AlongZ(const Constants& k, const std::uint8_t* row, int extentZ, __m256i& slots) {
  slots = Load32(row);
  __m256i states = slots;
  if constexpr (kWrapped) {
    states = _mm256_blendv_epi8(states, Load32(row + extentZ), k.ghostBelow);
    states = _mm256_blendv_epi8(states, Load32(row - extentZ), k.ghostAbove);
  }
  const __m256i counts = _mm256_shuffle_epi8(k.counts, StateIndex(states));
  // Each 128-bit half shifted by a byte, the byte that crosses taken from the other half.
  const __m256i halvesSwapped = _mm256_permute4x64_epi64(counts, 0b01001110);
  const __m256i below = _mm256_alignr_epi8(counts, halvesSwapped, 15);
  const __m256i above = _mm256_alignr_epi8(halvesSwapped, counts, 1);
  return _mm256_add_epi8(_mm256_add_epi8(below, above), counts);
}

struct Plan {
  const StepSetting& s;
  const Constants& k;
  const CellState* grid;
  CellState* next;
  CellState* current;   // where the decided rows go too, or none
  bool ownForeign[kGridSide];   // by plane: a byte outside 0..3 in the own states read
};

// Wrapped and with `current` written as the planes are decided, plane 1 as it was, for the sums
// of the plane after the last, with room for the reads before its row 1 and after its last row.
struct SavedPlane {
  alignas(64) std::uint8_t slots[kRowLanes + kGridPlane + kRowLanes];
  const CellState* Plane() const { return slots + kRowLanes; }
};
SavedPlane firstPlane;

// The table entries of a row's box counts, from the low table and, when some entry above 15
// matters, the high one; 0 where no cell.
template <bool kTwoHalves>
VEXA_AVX2 inline __m256i Entries(const Constants& k, __m256i box, __m256i low, __m256i high) {
  __m256i e = _mm256_shuffle_epi8(low, _mm256_add_epi8(box, k.lowBias));
  if constexpr (kTwoHalves) {
    const __m256i index = _mm256_or_si256(_mm256_sub_epi8(box, _mm256_set1_epi8(16)), k.notCell);
    e = _mm256_or_si256(e, _mm256_shuffle_epi8(high, index));
  }
  return e;
}

// The decision of one row from its box counts and own states, written over `held`, the row of
// `next` as it was, where it changes.
template <bool kClasses, bool kTwoHalves>
VEXA_AVX2 inline __m256i Decide(const Constants& k, __m256i box, __m256i own, __m256i held) {
  if constexpr (kClasses) {
    // 0x80 | 4 class xor 0x80 | own: the class and the own state (0..3) as an index, and bit 7
    // set where every state is kept.
    const __m256i kind = Entries<kTwoHalves>(k, box, k.classLow, k.classHigh);
    const __m256i index = _mm256_xor_si256(kind, _mm256_xor_si256(own, _mm256_set1_epi8(-128)));
    const __m256i change = _mm256_xor_si256(_mm256_shuffle_epi8(k.change, index), _mm256_set1_epi8(-128));
    return _mm256_blendv_epi8(change, held, change);
  } else {
    // The own state's field, 0 where it keeps its state: bit 1 picks the upper 4 bits, bit 0
    // then the upper 2 of those.
    __m256i e = Entries<kTwoHalves>(k, box, k.low, k.high);
    e = _mm256_blendv_epi8(e, _mm256_srli_epi16(e, 4), _mm256_add_epi8(own, _mm256_set1_epi8(0x7E)));
    e = _mm256_blendv_epi8(e, _mm256_srli_epi16(e, 2), _mm256_slli_epi16(own, 7));
    const __m256i change = _mm256_and_si256(e, _mm256_set1_epi8(3));
    return _mm256_blendv_epi8(_mm256_xor_si256(own, change), held, _mm256_cmpeq_epi8(change, _mm256_setzero_si256()));
  }
}

// Plane x decided from the ring once plane x + 1 is summed, where a byte outside 0..3 may be
// among its own states: such a byte reads as dead and keeps its value unless a rule fires.
template <bool kClasses, bool kTwoHalves, bool kCopy>
VEXA_AVX2 void DecideForeignPlane(const Plan& plan, int x) {
  const Constants k = plan.k;
  const CellState* states = plan.grid + kGridPlane * x;
  CellState* out = plan.next + kGridPlane * x;
  CellState* copy = kCopy ? plan.current + kGridPlane * x : nullptr;
  __m256i held = Load32(out + kGridRow), slots = Load32(states + kGridRow);
  for (int y = 1; y <= plan.s.extentY; ++y) {
    const __m256i sides = _mm256_add_epi8(Load32(ring[(x + 2) % kRing][y]), Load32(ring[(x + 1) % kRing][y]));
    const __m256i box = _mm256_add_epi8(sides, Load32(ring[x % kRing][y]));
    const __m256i readable = _mm256_cmpeq_epi8(_mm256_min_epu8(slots, _mm256_set1_epi8(Green)), slots);
    const __m256i kept = held;
    const __m256i own = _mm256_and_si256(slots, readable);
    held = Load32(out + kGridRow * (y + 1));
    slots = Load32(states + kGridRow * (y + 1));
    const __m256i dead = Entries<true>(k, box, k.deadLow, k.deadHigh);
    const __m256i foreign = _mm256_blendv_epi8(kept, _mm256_and_si256(dead, _mm256_set1_epi8(3)), dead);
    const __m256i result = _mm256_blendv_epi8(foreign, Decide<kClasses, kTwoHalves>(k, box, own, kept), readable);
    Store32(out + kGridRow * y, result);
    if constexpr (kCopy) Store32(copy + kGridRow * y, result);
  }
}

// Plane p summed and, when kDecide, plane p - 1 decided; the rows are walked by pointers, the
// last one apart, which wrapped is row 1 again and unbounded may be the grid's last row. With
// kCopy each row decided goes into `current` too, the own states of the row after it read
// before, as its store reaches two slots into that row.
template <bool kWrapped, bool kClasses, bool kTwoHalves, bool kDecide, bool kCopy>
[[gnu::noinline]] VEXA_AVX2 void Plane(Plan& plan, int p) {
  // Copies, so that no store into the byte grids makes the compiler read them again.
  const Constants k = plan.k;
  const int extentX = plan.s.extentX, extentY = plan.s.extentY, extentZ = plan.s.extentZ;
  const CellState* grid = plan.grid;
  const int lastRow = extentY + 1;
  const CellState* plane = grid + kGridPlane * (kWrapped ? (p == 0 ? extentX : p == extentX + 1 ? 1 : p) : p);
  if (kWrapped && kCopy && p == extentX + 1) plane = firstPlane.Plane();
  const CellState* firstSource = plane + kGridRow * (kWrapped ? extentY : 0);
  const CellState* lastSource = plane + kGridRow * (kWrapped ? 1 : lastRow);
  if (!kWrapped && lastSource == grid + kGridSlots - kGridRow) lastSource = lastRowOfGrid.slots;
  const int x = p - 1;
  const bool decide = kDecide && !plan.ownForeign[x];
  std::uint8_t* sums = ring[p % kRing][1];
  const std::uint8_t* before = ring[(p + 1) % kRing][1];   // plane p - 2
  const std::uint8_t* middle = ring[(p + 2) % kRing][1];   // plane p - 1
  const CellState* own = grid + kGridPlane * x + kGridRow;
  CellState* copy = kCopy ? plan.current + kGridPlane * x + kGridRow : nullptr;
  CellState* out = plan.next + kGridPlane * x + kGridRow;
  __m256i slots;
  __m256i z0 = AlongZ<kWrapped>(k, firstSource, extentZ, slots);
  __m256i seen = slots;
  __m256i z1 = AlongZ<kWrapped>(k, plane + kGridRow, extentZ, slots);
  seen = _mm256_or_si256(seen, slots);
  // The slots a row's store reaches in the row after it are read before that store.
  __m256i held = decide ? Load32(out) : __m256i{};
  __m256i states = decide ? Load32(own) : __m256i{};
  const CellState* source = plane + 2 * kGridRow;
  for (int y = 1; y <= extentY; ++y) {
    const __m256i z2 = AlongZ<kWrapped>(k, y == extentY ? lastSource : source, extentZ, slots);
    seen = _mm256_or_si256(seen, slots);
    const __m256i square = _mm256_add_epi8(_mm256_add_epi8(z0, z1), z2);
    _mm256_store_si256(reinterpret_cast<__m256i*>(sums), square);
    z0 = z1;
    z1 = z2;
    if (decide) {
      const __m256i box = _mm256_add_epi8(_mm256_add_epi8(Load32(before), Load32(middle)), square);
      const __m256i kept = held, ownStates = states;
      held = Load32(out + kGridRow);
      states = Load32(own + kGridRow);
      const __m256i result = Decide<kClasses, kTwoHalves>(k, box, ownStates, kept);
      Store32(out, result);
      if constexpr (kCopy) Store32(copy, result);
    }
    source += kGridRow;
    sums += kRowLanes;
    before += kRowLanes;
    middle += kRowLanes;
    own += kGridRow;
    if constexpr (kCopy) copy += kGridRow;
    out += kGridRow;
  }
  if (p >= 1 && p <= extentX) {
    // The own states are read 32 slots a row, from slot 0 of rows 1..extent Y: all of what was
    // seen, and wrapped also slots 0 and 1 of row extent Y + 1, which the sums read as row 1.
    if constexpr (kWrapped) seen = _mm256_or_si256(seen, Load32(plane + kGridRow * lastRow));
    plan.ownForeign[p] = !_mm256_testz_si256(seen, _mm256_set1_epi8(static_cast<char>(0xFC)));
  }
  if (kDecide && !decide) DecideForeignPlane<kClasses, kTwoHalves, kCopy>(plan, x);
}

template <bool kWrapped, bool kClasses, bool kTwoHalves, bool kCopy>
VEXA_AVX2 void Planes(Plan& plan) {
  Plane<kWrapped, false, false, false, false>(plan, 0);
  Plane<kWrapped, false, false, false, false>(plan, 1);
  if (kWrapped && kCopy) std::memcpy(firstPlane.slots + kRowLanes, plan.grid + kGridPlane, kGridPlane);
  for (int p = 2; p <= plan.s.extentX + 1; ++p) Plane<kWrapped, kClasses, kTwoHalves, true, kCopy>(plan, p);
}

template <bool kWrapped, bool kCopy>
VEXA_AVX2 void Planes(Plan& plan, bool classes, bool twoHalves) {
  if (classes) {
    if (twoHalves) Planes<kWrapped, true, true, kCopy>(plan); else Planes<kWrapped, true, false, kCopy>(plan);
  } else {
    if (twoHalves) Planes<kWrapped, false, true, kCopy>(plan); else Planes<kWrapped, false, false, kCopy>(plan);
  }
}

template <bool kCopy>
VEXA_AVX2 void Planes(Plan& plan, bool classes, bool twoHalves) {
  if (plan.s.wrapped) {
    Planes<true, kCopy>(plan, classes, twoHalves);
  } else {
    std::memcpy(lastRowOfGrid.slots, plan.grid + kGridSlots - kGridRow, kGridRow);
    Planes<false, kCopy>(plan, classes, twoHalves);
  }
}

// With the decided rows in both grids, the rest of `next` over `current`: what lies before the
// first row decided, between one plane's last row and the next plane's first, and after.
void CopyUndecided(const StepSetting& s, const CellState* next, CellState* current) {
  int from = 0;
  for (int x = 1; x <= s.extentX; ++x) {
    const int firstRow = SlotIndex(x, 1, 0);
    std::memcpy(current + from, next + from, static_cast<std::size_t>(firstRow - from));
    from = SlotIndex(x, s.extentY, 0) + kRowLanes;
  }
  std::memcpy(current + from, next + from, static_cast<std::size_t>(kGridSlots - from));
}

}  // namespace

VEXA_AVX2 bool StepBoxAvx2(const StepSetting& s, const GenerationDecisions& tables, CellState* next,
                           CellState* current) {
  Constants k;
  std::uint8_t counts[16] = {};
  for (CellState state = Dead; state <= Green; ++state) counts[state] = CountsTowards(tables.count, state) ? 1 : 0;
  k.counts = ShuffleTable(counts);
  if (tables.boxClasses) {
    k.classLow = ShuffleTable(tables.boxClass);
    k.classHigh = ShuffleTable(tables.boxClass + 16);
    k.change = ShuffleTable(tables.classChange);
  } else {
    const __m256i keepAll = _mm256_set1_epi8(static_cast<char>(kEveryStateKept));
    k.low = _mm256_xor_si256(ShuffleTable(tables.byBox), keepAll);
    k.high = _mm256_xor_si256(ShuffleTable(tables.byBox + 16), keepAll);
  }
  k.deadLow = ShuffleTable(tables.deadByBox);
  k.deadHigh = ShuffleTable(tables.deadByBox + 16);
  const __m256i lane = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                        21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  const __m256i cell = _mm256_and_si256(_mm256_cmpgt_epi8(lane, _mm256_setzero_si256()),
                                        _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(s.extentZ + 1)), lane));
  const __m256i high = _mm256_set1_epi8(-128);
  k.lowBias = _mm256_blendv_epi8(high, _mm256_set1_epi8(0x70), cell);
  k.notCell = _mm256_andnot_si256(cell, high);
  k.ghostBelow = _mm256_and_si256(_mm256_cmpeq_epi8(lane, _mm256_setzero_si256()), high);
  k.ghostAbove = _mm256_and_si256(_mm256_cmpeq_epi8(lane, _mm256_set1_epi8(static_cast<char>(s.extentZ + 1))), high);
  Plan plan{s, k, universe.current.data(), next, current, {}};
  if (current == nullptr) {
    Planes<false>(plan, tables.boxClasses, tables.boxChangesAbove15);
    return false;
  }
  Planes<true>(plan, tables.boxClasses, tables.boxChangesAbove15);
  CopyUndecided(s, next, current);
  return true;
}

}  // namespace sim::slabs

#endif
