// What the AVX2 code of the step shares: the target attribute each of its functions carries (only
// the processor check leads to them), 32-byte loads and stores, shuffle tables and state indices.
#pragma once

#include "sim/detail/step_width.h"

#if defined(VEXA_STEP_AVX2)

#include <immintrin.h>

#include <cstdint>

#define VEXA_AVX2 [[gnu::target("avx2")]]

namespace sim::avx2 {

VEXA_AVX2 inline __m256i Load32(const void* from) { return _mm256_loadu_si256(static_cast<const __m256i*>(from)); }
VEXA_AVX2 inline void Store32(void* to, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(to), v); }

// A byte shuffle table of 16 entries in both 128-bit halves.
VEXA_AVX2 inline __m256i ShuffleTable(const std::uint8_t* entries) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries)));
}

// 0..3 as they are and 4 for every other byte, whose entry in a state table is 0.
VEXA_AVX2 inline __m256i StateIndex(__m256i states) { return _mm256_min_epu8(states, _mm256_set1_epi8(4)); }

}  // namespace sim::avx2

#endif
