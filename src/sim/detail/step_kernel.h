// Which code computes a generation: one choice, from the setting, the decisions and the vector
// width, that every entry point of the step takes and runs. The kernels themselves decide
// nothing more about which of them runs.
#pragma once

#include <cstdint>

#include "sim/detail/step_decisions.h"
#include "sim/detail/step_setting.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"

namespace sim {

enum class Kernel : std::uint8_t {
  None,   // no cell to decide: an extent is 0
  // The ring of x-slabs (slab_ring.h). A single count's 0 or 1 in a byte lane, the entries by
  // compare-and-select over the table's steps, by a lookup a lane at a time (both at the
  // baseline width), or by byte shuffles (AVX2); or the count key in 16-bit lanes, looked up a
  // lane at a time (both widths).
  CountSlabsBySteps,
  CountSlabsByLookUp,
  CountSlabsByShuffles,
  KeySlabs,
  // The box step (box_step.h) of single-count tables with faces, edges and corners counted. At
  // the baseline width by compare-and-select over steps: of the packed box entries, or where
  // the result does not depend on the own state, of the results by the box count, less the
  // cell's own share where the centre is not counted. At AVX2 by byte shuffles: of the entries'
  // classes where there are at most four, else of the packed entries.
  BoxByEntrySteps,
  BoxByResultSteps,
  BoxByResultStepsLessOwnShare,
  BoxByClasses,
  BoxByEntries,
};

struct KernelChoice {
  VectorWidth width;
  Kernel kernel;
};

// The baseline's box step is built only with SSE2's byte moves across a vector's lanes.
#if defined(VEXA_STEP_SSE2)
constexpr bool kBoxStepAtBaseline = true;
#else
constexpr bool kBoxStepAtBaseline = false;
#endif

// `width` is one the processor has.
KernelChoice ChooseKernel(const StepSetting& s, const GenerationDecisions& tables, VectorWidth width);

struct StepScratch;

// One generation into `next` (the grid's 27,000 slots, `current` or a copy of it beforehand) by
// the chosen kernel, working in the calling thread's scratch. Given `current` (the grid the
// generation is read from), a kernel may make it equal to `next` as well, and the result tells
// whether it did.
bool RunKernel(const KernelChoice& choice, const StepSetting& s, const GenerationDecisions& tables, CellState* next,
               CellState* current, StepScratch& scratch);

}  // namespace sim
