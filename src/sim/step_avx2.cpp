// The step with 32-byte vectors on processors with AVX2, chosen when the program runs: every
// function here that uses the wider registers carries the target itself, and only the
// processor check leads to them. States become lanes and single counts become packed entries by
// byte shuffles; the own state's 2 bits are taken by byte blends.
#include "sim/detail/slab_ring.h"

#if defined(VEXA_STEP_AVX2)

#include <array>

#include "sim/detail/avx2.h"

namespace sim::slabs {

namespace {

using namespace avx2;

VEXA_AVX2 inline __m256i StateIndex(const std::uint8_t* states) { return avx2::StateIndex(Load32(states)); }

// Bits 2..7 of the slots a row writes, 0..29: set in a byte outside 0..3.
constexpr auto kOutsideStateBits = [] {
  std::array<std::uint8_t, 32> bits{};
  for (int z = 0; z < kGridRow; ++z) bits[z] = 0xFC;
  return bits;
}();

// Writes row y of a plane from its 32 packed entries, as the baseline's WriteRows does, and tells
// whether a slot of the row holds a foreign byte. Such a byte reads as a dead cell, and its slot
// keeps it unless a rule fires; as no writer of this program stores one, only a row that holds
// one pays for reading it as 0.
VEXA_AVX2 inline bool WriteRow(const std::uint8_t* states, __m256i entries, CellState* slots) {
  __m256i own = Load32(states);
  const bool foreign = !_mm256_testz_si256(own, Load32(kOutsideStateBits.data()));
  if (foreign) own = _mm256_and_si256(own, _mm256_cmpeq_epi8(_mm256_min_epu8(own, _mm256_set1_epi8(Green)), own));
  // Bit 1 of the own state, moved to bit 7 of its byte, takes the upper 4 bits; then bit 0 the
  // upper 2 of those.
  entries = _mm256_blendv_epi8(entries, _mm256_srli_epi16(entries, 4), _mm256_slli_epi16(own, 6));
  entries = _mm256_blendv_epi8(entries, _mm256_srli_epi16(entries, 2), _mm256_slli_epi16(own, 7));
  const __m256i decision = _mm256_and_si256(entries, _mm256_set1_epi8(3));
  // The 32 bytes from the row's first slot reach 2 slots into the next row, which are read but
  // not written: slots 0..15, then 14..29.
  const __m256i result = _mm256_blendv_epi8(decision, Load32(slots), _mm256_cmpeq_epi8(decision, own));
  const __m128i low = _mm256_castsi256_si128(result), high = _mm256_extracti128_si256(result, 1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(slots), low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + kGridRow - 16), _mm_alignr_epi8(high, low, kGridRow - 16));
  return foreign;
}

struct Avx2 {
  VEXA_AVX2 static void Lanes(const std::uint8_t* from, int stride, std::uint8_t* out, int rows,
                              StateLanes<std::uint8_t> values) {
    const std::uint8_t entries[16] = {0, values.blue, values.red, values.green};
    const __m256i table = ShuffleTable(entries);
    for (int r = 0; r < rows; ++r) Store32(out + kRowLanes * r, _mm256_shuffle_epi8(table, StateIndex(from + stride * r)));
  }

  // The keys' low and high bytes by two shuffles, interleaved into 16-bit lanes; the unpacks work
  // within 128-bit halves, so the quarters of the states are put in the order they need first.
  VEXA_AVX2 static void Lanes(const std::uint8_t* from, int stride, std::uint16_t* out, int rows,
                              StateLanes<std::uint16_t> values) {
    const auto low = [](std::uint16_t key) { return static_cast<std::uint8_t>(key & 0xFF); };
    const auto high = [](std::uint16_t key) { return static_cast<std::uint8_t>(key >> 8); };
    const std::uint8_t lowBytes[16] = {0, low(values.blue), low(values.red), low(values.green)};
    const std::uint8_t highBytes[16] = {0, high(values.blue), high(values.red), high(values.green)};
    const __m256i lowTable = ShuffleTable(lowBytes), highTable = ShuffleTable(highBytes);
    for (int r = 0; r < rows; ++r) {
      const __m256i index = _mm256_permute4x64_epi64(StateIndex(from + stride * r), 0b11011000);
      const __m256i lo = _mm256_shuffle_epi8(lowTable, index), hi = _mm256_shuffle_epi8(highTable, index);
      Store32(out + kRowLanes * r, _mm256_unpacklo_epi8(lo, hi));
      Store32(out + kRowLanes * r + 16, _mm256_unpackhi_epi8(lo, hi));
    }
  }

  // The single-count table by byte shuffles of 16 entries each, a row at a time.
  VEXA_AVX2 static bool DecideAndWrite(PlaneSums<std::uint8_t> sums, const CellState* states,
                                       CellState* out, const StepSetting& s, const GenerationDecisions& tables,
                                       SlabScratch& scratch) {
    const __m256i both = _mm256_load_si256(reinterpret_cast<const __m256i*>(tables.byCount));
    const __m256i low = _mm256_permute2x128_si256(both, both, 0x00);
    const __m256i high = _mm256_permute2x128_si256(both, both, 0x11);
    const __m256i noCell = Load32(scratch.rowMasks.noCellCount);
    bool foreign = false;
    for (int y = s.firstY, lastY = s.lastY; y <= lastY; ++y) {
      const __m256i sum =
          _mm256_add_epi8(_mm256_add_epi8(Load32(sums.centre.Row(y)), Load32(sums.below.Row(y))), Load32(sums.above.Row(y)));
      // Lanes of 0 and 1, at most 27 of them to a sum: or-ed with the lanes that are no cells,
      // every count stays below 32.
      const __m256i count = _mm256_or_si256(sum, noCell);
      // A shuffle index with bit 7 set gives 0: counts 16.. lift the low table's index to 0x80..,
      // counts ..15 drop the high table's below 0.
      const __m256i entries =
          _mm256_or_si256(_mm256_shuffle_epi8(low, _mm256_add_epi8(count, _mm256_set1_epi8(0x70))),
                          _mm256_shuffle_epi8(high, _mm256_sub_epi8(count, _mm256_set1_epi8(16))));
      foreign |= WriteRow(states + kGridRow * y, entries, out + kGridRow * y);
    }
    return foreign;
  }

  VEXA_AVX2 static bool DecideAndWrite(PlaneSums<std::uint16_t> sums, const CellState* states,
                                       CellState* out, const StepSetting& s, const GenerationDecisions& tables,
                                       SlabScratch& scratch) {
    const __m256i inTable = _mm256_set1_epi16(kNoCellKey);
    // In registers: the stores of the keys might otherwise be taken to change them.
    const __m256i noCell[2] = {Load32(scratch.rowMasks.noCellKey), Load32(scratch.rowMasks.noCellKey + 16)};
    for (int y = s.firstY, lastY = s.lastY; y <= lastY; ++y) {
      for (int h = 0; h < 2; ++h) {
        const int i = 16 * h;
        const __m256i sum = _mm256_add_epi16(
            _mm256_add_epi16(Load32(sums.centre.Row(y) + i), Load32(sums.below.Row(y) + i)), Load32(sums.above.Row(y) + i));
        Store32(scratch.keyLanes.Row(y) + i, _mm256_or_si256(_mm256_and_si256(sum, inTable), noCell[h]));
      }
    }
    LookUpEntries(scratch.keyLanes.lanes, tables.byKey, s, scratch.decided);
    bool foreign = false;
    for (int y = s.firstY, lastY = s.lastY; y <= lastY; ++y) {
      foreign |= WriteRow(states + kGridRow * y, Load32(scratch.decided.Row(y)), out + kGridRow * y);
    }
    return foreign;
  }
};

}  // namespace

[[gnu::target("avx2")]] void StepSlabsAvx2(Kernel kernel, const StepSetting& s, const GenerationDecisions& tables,
                                           CellState* next, SlabScratch& scratch) {
  if (kernel == Kernel::CountSlabsByShuffles) {
    RunSlabs<std::uint8_t, 32, Avx2>(s, tables, SingleCountLanes(tables.count), next, scratch);
  } else {
    RunSlabs<std::uint16_t, 16, Avx2>(s, tables, kKeyLanes, next, scratch);
  }
}

}  // namespace sim::slabs

#endif
