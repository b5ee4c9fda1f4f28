// The box step (box_step.h) with 16-byte vectors, as every x86-64 has them: a row of 32 lanes is
// two vectors, its counts moved by a lane within each and the byte that crosses taken from the
// other. Without byte shuffles a state's count is a compare on its byte, and a row's decisions
// are taken by compare-and-select over steps (byte_decisions.h): those of the results by the
// count where a rule's result does not depend on the cell's own state (the start-up table's
// case), else those of the box entries, the own state's field then picked by its 2 bits. Tables
// with more steps take the ring of x-slabs.
#include "sim/detail/box_step.h"

#if defined(VEXA_STEP_SSE2)

#include <emmintrin.h>

#include <cstring>

#include "sim/detail/box_planes.h"
#include "sim/detail/byte_decisions.h"
#include "sim/detail/slab_ring.h"

namespace sim::slabs {

namespace {

using box::kRing;
using bytes::As;
using bytes::Bytes;

// Lanes 0..15 and 16..31 of a row.
struct Row {
  __m128i low, high;
};

VEXA_ALWAYS_INLINE Row LoadRow(const std::uint8_t* from) {
  return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16))};
}

// A row of the ring's sums, which start at multiples of 32 bytes: aligned loads, which this width
// can add straight from memory.
VEXA_ALWAYS_INLINE Row LoadSums(const std::uint8_t* from) {
  return {_mm_load_si128(reinterpret_cast<const __m128i*>(from)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(from + 16))};
}

VEXA_ALWAYS_INLINE void StoreRow(std::uint8_t* to, const Row& r) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), r.low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), r.high);
}

// Lanes 0..29 into a row of the grid, as slots 0..15 and 14..29: nothing of the row after it is
// written, so its reads wait on no store. The registers a read ahead of the store would hold cost
// more here than the two byte moves.
VEXA_ALWAYS_INLINE void StoreSlots(std::uint8_t* to, const Row& r) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), r.low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + kGridRow - 16),
                   _mm_or_si128(_mm_srli_si128(r.low, kGridRow - 16), _mm_slli_si128(r.high, 32 - kGridRow)));
}

VEXA_ALWAYS_INLINE Row Add(const Row& a, const Row& b) { return {_mm_add_epi8(a.low, b.low), _mm_add_epi8(a.high, b.high)}; }

VEXA_ALWAYS_INLINE __m128i Select(__m128i mask, __m128i where, __m128i elsewhere) {
  return _mm_or_si128(_mm_and_si128(mask, where), _mm_andnot_si128(mask, elsewhere));
}

struct Constants {
  // A byte counts where byte + countBias, as a signed byte, is above countAbove: the states that
  // count lie in one run, moved up to end at 127, and dead and foreign bytes fall outside it.
  __m128i countBias, countAbove;
  __m128i ghostBelow, ghostAbove;   // wrapped: lane 0, and lane extent Z + 1 in its vector
  Row noCell;                       // 31 where no cell: the box entry that keeps every state
  bytes::StepLanes steps;           // boxSteps or deadSteps
};

VEXA_ALWAYS_INLINE __m128i Count(const Constants& k, __m128i states) {
  return _mm_and_si128(_mm_cmpgt_epi8(_mm_add_epi8(states, k.countBias), k.countAbove), _mm_set1_epi8(1));
}

// Each lane's count and those of its two neighbours along z; `slots` gets the row as read.
// Wrapped, lane 0 is slot extent Z and lane extent Z + 1 is slot 1 before counting, that lane
// in the high vector with kAboveHigh.
template <bool kWrapped, bool kAboveHigh>
VEXA_ALWAYS_INLINE Row AlongZ(const Constants& k, const std::uint8_t* row, int extentZ, Row& slots) {
  slots = LoadRow(row);
  Row states = slots;
  if constexpr (kWrapped) {
    const auto load = [](const std::uint8_t* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); };
    states.low = Select(k.ghostBelow, load(row + extentZ), states.low);
    if constexpr (kAboveHigh) {
      states.high = Select(k.ghostAbove, load(row + 16 - extentZ), states.high);
    } else {
      states.low = Select(k.ghostAbove, load(row - extentZ), states.low);
    }
  }
  const __m128i low = Count(k, states.low), high = Count(k, states.high);
  const __m128i belowLow = _mm_slli_si128(low, 1);
  const __m128i aboveLow = _mm_add_epi8(_mm_srli_si128(low, 1), _mm_slli_si128(high, 15));
  const __m128i belowHigh = _mm_add_epi8(_mm_slli_si128(high, 1), _mm_srli_si128(low, 15));
  const __m128i aboveHigh = _mm_srli_si128(high, 1);
  return {_mm_add_epi8(_mm_add_epi8(low, belowLow), aboveLow), _mm_add_epi8(_mm_add_epi8(high, belowHigh), aboveHigh)};
}

// What a cell is decided by: the packed box entries (boxSteps), or where the result does not
// depend on the own state, the results by the count (deadSteps), the count being the box count,
// less the cell's own share unless the centre is counted.
enum class DecideBy { BoxEntries, Results, ResultsLessOwnShare };

// The decision of a row from its box counts and own states (0..3 at the cells), written over
// `held`, the row of `next` as it was: by the box entries where the state changes, by the
// results where a rule fires.
template <DecideBy kBy>
VEXA_ALWAYS_INLINE Row Decide(const Constants& k, const Row& box, const Row& own, const Row& held) {
  const Bytes ownStates[2] = {As<Bytes>(own.low), As<Bytes>(own.high)};
  const Bytes heldStates[2] = {As<Bytes>(held.low), As<Bytes>(held.high)};
  Bytes index[2] = {As<Bytes>(_mm_or_si128(box.low, k.noCell.low)), As<Bytes>(_mm_or_si128(box.high, k.noCell.high))};
  if constexpr (kBy == DecideBy::ResultsLessOwnShare) {
    index[0] = As<Bytes>(_mm_sub_epi8(As<__m128i>(index[0]), Count(k, own.low)));
    index[1] = As<Bytes>(_mm_sub_epi8(As<__m128i>(index[1]), Count(k, own.high)));
  }
  Bytes entry[2], result[2];
  bytes::EntriesBySteps(k.steps, index, entry);
  for (int h = 0; h < 2; ++h) {
    if constexpr (kBy == DecideBy::BoxEntries) {
      result[h] = bytes::Decided(heldStates[h], bytes::OwnField(entry[h], ownStates[h]), ownStates[h]);
    } else {
      result[h] = bytes::DecidedByResult(heldStates[h], entry[h]);
    }
  }
  return {As<__m128i>(result[0]), As<__m128i>(result[1])};
}

using Plan = box::Plan<Constants>;

// Plane x decided from the ring once plane x + 1 is summed, where a byte outside 0..3 may be
// among its own states: such a byte reads as dead and keeps its value unless a rule fires, as
// the AVX2 box step decides it. Such bytes come from no writer of this program, so a row's
// foreign cells are decided one by one.
template <DecideBy kBy, bool kCopy>
void DecideForeignPlane(const Plan& plan, int x) {
  const Constants& k = plan.k;
  const CellState* states = plan.grid + kGridPlane * x;
  CellState* out = plan.next + kGridPlane * x;
  CellState* copy = kCopy ? plan.current + kGridPlane * x : nullptr;
  const __m128i green = _mm_set1_epi8(Green);
  for (int y = plan.s.firstY; y <= plan.s.lastY; ++y) {
    const auto& sums = plan.scratch.sums;
    const Row sides = Add(LoadSums(sums[(x + 2) % kRing][y]), LoadSums(sums[(x + 1) % kRing][y]));
    const Row box = Add(sides, LoadSums(sums[x % kRing][y]));
    const Row kept = LoadRow(out + kGridRow * y), own = LoadRow(states + kGridRow * y);
    const Row readable{_mm_cmpeq_epi8(_mm_min_epu8(own.low, green), own.low),
                       _mm_cmpeq_epi8(_mm_min_epu8(own.high, green), own.high)};
    alignas(16) std::uint8_t result[kRowLanes], boxes[kRowLanes], keptBytes[kRowLanes], ownBytes[kRowLanes];
    StoreRow(result, Decide<kBy>(k, box, Row{_mm_and_si128(own.low, readable.low), _mm_and_si128(own.high, readable.high)},
                            kept));
    StoreRow(boxes, box);
    StoreRow(keptBytes, kept);
    StoreRow(ownBytes, own);
    for (int z = 1; z <= plan.s.extentZ; ++z) {
      if (ownBytes[z] <= Green) continue;
      const std::uint8_t dead = plan.tables.deadByBox[boxes[z]];
      result[z] = dead != 0 ? static_cast<std::uint8_t>(dead & 3) : keptBytes[z];
    }
    std::memcpy(out + kGridRow * y, result, kGridRow);
    if constexpr (kCopy) std::memcpy(copy + kGridRow * y, result, kGridRow);
  }
}

// Plane p summed and, when kDecide, plane p - 1 decided; the rows are walked by pointers, the
// last one apart, which wrapped may be row 1 again and unbounded the grid's last row. With
// kCopy each row decided goes into `current` too.
template <bool kWrapped, bool kAboveHigh, DecideBy kBy, bool kDecide, bool kCopy>
[[gnu::noinline]] void Plane(Plan& plan, int p) {
  // Copies, so that no store into the byte grids makes the compiler read them again.
  const Constants k = plan.k;
  const int extentX = plan.s.extentX, lastY = plan.s.lastY, extentZ = plan.s.extentZ;
  box::PlaneRows rows = box::RowsOfPlane<kWrapped, kCopy>(plan, p);
  const int x = p - 1;
  const bool decide = kDecide && !plan.ownForeign[x];
  Row slots;
  // Every byte read, or-ed into one vector.
  const auto see = [](__m128i seen, const Row& r) { return _mm_or_si128(seen, _mm_or_si128(r.low, r.high)); };
  Row z0 = AlongZ<kWrapped, kAboveHigh>(k, rows.first, extentZ, slots);
  __m128i seen = see(_mm_setzero_si128(), slots);
  Row z1 = AlongZ<kWrapped, kAboveHigh>(k, rows.rows, extentZ, slots);
  seen = see(seen, slots);
  const CellState* source = rows.rows + kGridRow;
  for (int y = plan.s.firstY; y <= lastY; ++y) {
    const Row z2 = AlongZ<kWrapped, kAboveHigh>(k, y == lastY ? rows.last : source, extentZ, slots);
    seen = see(seen, slots);
    const Row square = Add(Add(z0, z1), z2);
    _mm_store_si128(reinterpret_cast<__m128i*>(rows.sums), square.low);
    _mm_store_si128(reinterpret_cast<__m128i*>(rows.sums + 16), square.high);
    z0 = z1;
    z1 = z2;
    if (decide) {
      const Row box = Add(Add(LoadSums(rows.before), LoadSums(rows.middle)), square);
      const Row result = Decide<kBy>(k, box, LoadRow(rows.Own()), LoadRow(rows.Out()));
      StoreSlots(rows.Out(), result);
      if constexpr (kCopy) StoreSlots(rows.Copy(), result);
    }
    source += kGridRow;
    rows.NextRow<kDecide>();
  }
  if (p >= 1 && p <= extentX) {
    // Deciding plane p reads 32 slots from slot 0 of each of its decided rows, all of them
    // among the rows' slots the sums read (wrapped, row extent Y is read as row 0 too).
    const __m128i any = _mm_and_si128(seen, _mm_set1_epi8(static_cast<char>(0xFC)));
    plan.ownForeign[p] = _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF;
  }
  if (kDecide && !decide) DecideForeignPlane<kBy, kCopy>(plan, x);
}

template <bool kWrapped, bool kAboveHigh, DecideBy kBy, bool kCopy>
void Planes(Plan& plan) {
  // Planes 0 and 1 are only summed, whatever decides.
  box::WalkPlanes<kWrapped, kCopy>(
      plan, [&](int p) { Plane<kWrapped, kAboveHigh, DecideBy::BoxEntries, false, false>(plan, p); },
      [&](int p) { Plane<kWrapped, kAboveHigh, kBy, true, kCopy>(plan, p); });
}

template <DecideBy kBy, bool kCopy>
void Planes(Plan& plan) {
  if (!plan.s.wrapped) {
    Planes<false, false, kBy, kCopy>(plan);
  } else if (plan.s.extentZ + 1 >= 16) {
    Planes<true, true, kBy, kCopy>(plan);
  } else {
    Planes<true, false, kBy, kCopy>(plan);
  }
}

template <bool kCopy>
void Planes(Plan& plan, DecideBy by) {
  switch (by) {
    case DecideBy::BoxEntries: Planes<DecideBy::BoxEntries, kCopy>(plan); break;
    case DecideBy::Results: Planes<DecideBy::Results, kCopy>(plan); break;
    case DecideBy::ResultsLessOwnShare: Planes<DecideBy::ResultsLessOwnShare, kCopy>(plan); break;
  }
}

// The run of states that count towards the table's count, as countFrom and countSpan take it.
void CountedStates(SingleCount count, int& from, int& to) {
  from = Green + 1;
  to = Dead;
  for (CellState state = Blue; state <= Green; ++state) {
    if (!CountsTowards(count, state)) continue;
    if (state < from) from = state;
    to = state;
  }
}

}  // namespace

bool StepBoxSse2(Kernel kernel, const StepSetting& s, const GenerationDecisions& tables, CellState* next,
                 CellState* current, box::BoxScratch& scratch) {
  Constants k;
  int from = 0, to = 0;
  CountedStates(tables.count, from, to);
  k.countBias = _mm_set1_epi8(static_cast<char>(127 - to));
  k.countAbove = _mm_set1_epi8(static_cast<char>(127 - to + from - 1));
  alignas(16) std::uint8_t noCell[kRowLanes], ghostBelow[16] = {}, ghostAbove[kRowLanes] = {};
  for (int z = 0; z < kRowLanes; ++z) noCell[z] = z >= 1 && z <= s.extentZ ? 0 : kSingleCountEntries - 1;
  ghostBelow[0] = 0xFF;
  ghostAbove[s.extentZ + 1] = 0xFF;
  k.noCell = LoadRow(noCell);
  k.ghostBelow = _mm_load_si128(reinterpret_cast<const __m128i*>(ghostBelow));
  k.ghostAbove = _mm_load_si128(reinterpret_cast<const __m128i*>(ghostAbove + (s.extentZ + 1 >= 16 ? 16 : 0)));
  const DecideBy by = kernel == Kernel::BoxByEntrySteps  ? DecideBy::BoxEntries
                     : kernel == Kernel::BoxByResultSteps ? DecideBy::Results
                                                          : DecideBy::ResultsLessOwnShare;
  k.steps = bytes::LanesOfSteps(by == DecideBy::BoxEntries ? tables.boxSteps : tables.deadSteps);
  Plan plan{s, k, tables, s.current, next, current, scratch, {}};
  if (current == nullptr) {
    Planes<false>(plan, by);
    return false;
  }
  Planes<true>(plan, by);
  CopyRestOfNext(s, next, current);
  return true;
}

}  // namespace sim::slabs

#endif
