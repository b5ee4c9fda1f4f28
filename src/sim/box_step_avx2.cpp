#include "sim/detail/box_step.h"

#if defined(VEXA_STEP_AVX2)

#include "sim/detail/avx2.h"
#include "sim/detail/box_planes.h"
#include "sim/detail/slab_ring.h"

namespace sim::slabs {

namespace {

using namespace avx2;
using box::kRing;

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

using Plan = box::Plan<Constants>;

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
  const int firstRow = kGridRow * plan.s.firstY;
  __m256i held = Load32(out + firstRow), slots = Load32(states + firstRow);
  for (int y = plan.s.firstY; y <= plan.s.lastY; ++y) {
    const auto& sums = plan.scratch.sums;
    const __m256i sides = _mm256_add_epi8(Load32(sums[(x + 2) % kRing][y]), Load32(sums[(x + 1) % kRing][y]));
    const __m256i box = _mm256_add_epi8(sides, Load32(sums[x % kRing][y]));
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
// last one apart, which wrapped may be row 1 again and unbounded the grid's last row. With
// kCopy each row decided goes into `current` too, the own states of the row after it read
// before, as its store reaches two slots into that row.
template <bool kWrapped, bool kClasses, bool kTwoHalves, bool kDecide, bool kCopy>
[[gnu::noinline]] VEXA_AVX2 void Plane(Plan& plan, int p) {
  // Copies, so that no store into the byte grids makes the compiler read them again.
  const Constants k = plan.k;
  const int lastY = plan.s.lastY, extentZ = plan.s.extentZ;
  box::PlaneRows rows = box::RowsOfPlane<kWrapped, kCopy>(plan, p);
  const int x = p - 1;
  const bool decide = kDecide && !plan.ownForeign[x];
  __m256i slots;
  __m256i z0 = AlongZ<kWrapped>(k, rows.first, extentZ, slots);
  __m256i seen = slots;
  __m256i z1 = AlongZ<kWrapped>(k, rows.rows, extentZ, slots);
  seen = _mm256_or_si256(seen, slots);
  // The slots a row's store reaches in the row after it are read before that store.
  __m256i held = decide ? Load32(rows.Out()) : __m256i{};
  __m256i states = decide ? Load32(rows.Own()) : __m256i{};
  const CellState* source = rows.rows + kGridRow;
  // Counted down, so that one register both counts and ends the rows.
  for (int left = lastY - plan.s.firstY; left >= 0; --left) {
    const __m256i z2 = AlongZ<kWrapped>(k, left == 0 ? rows.last : source, extentZ, slots);
    seen = _mm256_or_si256(seen, slots);
    const __m256i square = _mm256_add_epi8(_mm256_add_epi8(z0, z1), z2);
    _mm256_store_si256(reinterpret_cast<__m256i*>(rows.sums), square);
    z0 = z1;
    z1 = z2;
    if (decide) {
      const __m256i box = _mm256_add_epi8(_mm256_add_epi8(Load32(rows.before), Load32(rows.middle)), square);
      const __m256i kept = held, ownStates = states;
      held = Load32(rows.Out() + kGridRow);
      states = Load32(rows.Own() + kGridRow);
      const __m256i result = Decide<kClasses, kTwoHalves>(k, box, ownStates, kept);
      Store32(rows.Out(), result);
      if constexpr (kCopy) Store32(rows.Copy(), result);
    }
    source += kGridRow;
    rows.NextRow<kDecide>();
  }
  if (p >= 1 && p <= plan.s.extentX) {
    // Deciding plane p reads 32 slots from slot 0 of each of its decided rows, all of them
    // among the rows' slots the sums read (wrapped, row extent Y is read as row 0 too).
    plan.ownForeign[p] = !_mm256_testz_si256(seen, _mm256_set1_epi8(static_cast<char>(0xFC)));
  }
  if (kDecide && !decide) DecideForeignPlane<kClasses, kTwoHalves, kCopy>(plan, x);
}

template <bool kWrapped, bool kClasses, bool kTwoHalves, bool kCopy>
VEXA_AVX2 void Planes(Plan& plan) {
  box::WalkPlanes<kWrapped, kCopy>(
      plan, [&](int p) { Plane<kWrapped, false, false, false, false>(plan, p); },
      [&](int p) { Plane<kWrapped, kClasses, kTwoHalves, true, kCopy>(plan, p); });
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
    Planes<false, kCopy>(plan, classes, twoHalves);
  }
}

}  // namespace

VEXA_AVX2 bool StepBoxAvx2(Kernel kernel, const StepSetting& s, const GenerationDecisions& tables, CellState* next,
                           CellState* current, box::BoxScratch& scratch) {
  const bool classes = kernel == Kernel::BoxByClasses;
  Constants k;
  std::uint8_t counts[16] = {};
  for (CellState state = Dead; state <= Green; ++state) counts[state] = CountsTowards(tables.count, state) ? 1 : 0;
  k.counts = ShuffleTable(counts);
  if (classes) {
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
  Plan plan{s, k, tables, s.current, next, current, scratch, {}};
  if (current == nullptr) {
    Planes<false>(plan, classes, tables.boxChangesAbove15);
    return false;
  }
  Planes<true>(plan, classes, tables.boxChangesAbove15);
  CopyRestOfNext(s, next, current);
  return true;
}

}  // namespace sim::slabs

#endif
