#include "sim/detail/generation.h"

#include <algorithm>
#include <array>

#include "sim/detail/step_decisions.h"
#include "sim/detail/step_kernel.h"
#include "sim/detail/step_scratch.h"
#include "sim/detail/step_width.h"

namespace sim {

namespace {

thread_local StepScratch scratch;

}  // namespace

bool Generation(const StepSetting& s, const GenerationDecisions& tables, CellState* next, CellState* current) {
  return RunKernel(ChooseKernel(s, tables, StepVectorWidth()), s, tables, next, current, scratch);
}

void GenerationWithHook(const StepSetting& s, CellState* next, CellHook hook) {
  // The generation is taken into a copy of `next` first.
  std::array<CellState, kGridSlots> decided;
  std::copy(next, next + kGridSlots, decided.begin());
  Generation(s, DecisionsFor(s), decided.data(), nullptr);
  for (int z = 1; z <= s.extentZ; ++z) {
    for (int y = 1; y <= s.extentY; ++y) {
      for (int x = 1; x <= s.extentX; ++x) {
        const int slot = SlotIndex(x, y, z);
        next[slot] = decided[slot];
        hook();
      }
    }
  }
}

}  // namespace sim
