// The vector width the fast step runs at, chosen when the program runs: the baseline width that
// every processor of the architecture has (SSE2 on x86-64), or AVX2 where the processor has it.
// Nothing depends on the flags the program was compiled with.
#pragma once

#include <cstdint>

// The AVX2 path needs the compiler's per-function target attributes and its processor check;
// elsewhere only the baseline is built.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(VEXA_PORTABLE_LANES)
#define VEXA_STEP_AVX2 1
#endif
// The baseline's box step is written with SSE2's byte moves across a vector's lanes.
#if defined(__SSE2__) && defined(__GNUC__) && !defined(VEXA_PORTABLE_LANES)
#define VEXA_STEP_SSE2 1
#endif

namespace sim {

enum class VectorWidth : std::uint8_t { Baseline, Avx2 };

bool VectorWidthAvailable(VectorWidth width);
// The widest available width unless another was chosen.
VectorWidth StepVectorWidth();
// For tests and benchmarks. A width the processor lacks is refused (false) and the choice stays.
bool UseVectorWidth(VectorWidth width);
void UseWidestVectorWidth();

}  // namespace sim
