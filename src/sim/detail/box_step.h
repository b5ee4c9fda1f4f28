// The step for rule tables that follow a single count when faces, edges and corners are all
// counted, as in the start-up neighbourhood: a cell's count is then the count over the whole
// 3 x 3 x 3 box around it, less its own share unless the centre is counted too, so one table by
// the box count and the own state decides it (byBox), and the box is a sum of three along z, then
// y, then x. Each row of `current` is read once; its counts are moved by a lane either way in
// registers, the sums along z are summed along y as the rows go by, and each plane's sums are
// kept in a ring of three planes. Plane x is decided while plane x + 1 is summed; that walk over
// the planes is the same at every width (box_planes.h).
//
// On the processor this was measured on (an AMD Zen 1, where AVX2 works in 128-bit halves), the
// loop waits on the number of vector operations, about two 32-byte ones a cycle, so each row
// takes as few as it can: a row's decision is two byte shuffles where the table has at most four
// distinct entries that change a state (classes, the start-up table among them), and `next` is
// written one row of 32 slots at a time, the row after it read before. When the generation is
// advanced, the rows decided go into `current` too, and only the rest of `next` is copied there.
// At the baseline width (box_step_sse2.cpp) a row is decided by compare-and-select, as that width
// has no byte shuffle.
#pragma once

#include "sim/detail/grid_copy.h"
#include "sim/detail/step_decisions.h"
#include "sim/detail/step_kernel.h"
#include "sim/detail/step_setting.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"

namespace sim::slabs {

namespace box {
struct BoxScratch;
}

inline bool BoxCounts(const StepSetting& s) { return s.entry.face && s.entry.edge && s.entry.corner; }

#if defined(VEXA_STEP_SSE2)
// As StepBoxAvx2, with 16-byte vectors and the decisions by compare-and-select over steps, by
// one of the baseline's box kernels (step_kernel.h).
bool StepBoxSse2(Kernel kernel, const StepSetting& s, const GenerationDecisions& tables, CellState* next,
                 CellState* current, box::BoxScratch& scratch);
#endif

#if defined(VEXA_STEP_AVX2)
// One generation into `next` (the grid's 27,000 slots, `current` or a copy of it beforehand) by
// one of AVX2's box kernels. Given `current` (the model's), it is made equal to `next` as well,
// each row as it is decided, and true is returned.
bool StepBoxAvx2(Kernel kernel, const StepSetting& s, const GenerationDecisions& tables, CellState* next,
                 CellState* current, box::BoxScratch& scratch);
#endif

}  // namespace sim::slabs
