// Shared set-up for the simulation tests: the model as the program has it right after start-up,
// and the ways a generation can be advanced, so each behaviour is checked on every path.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/detail/step_plain.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/step.h"

namespace simtest {

inline void StartUp() {
  sim::ResetModel();
  sim::SetStartupDefaults();
  sim::ResetNeighbourhoods();
  sim::ClearUniverse();
}

// A cell placed as the editor places it: `next` kept equal to `current`.
inline void Put(int x, int y, int z, sim::CellState state) {
  sim::universe.current[sim::SlotIndex(x, y, z)] = state;
  sim::universe.next[sim::SlotIndex(x, y, z)] = state;
}

inline sim::CellState At(int x, int y, int z) { return sim::universe.current[sim::SlotIndex(x, y, z)]; }

inline void SetEntry(int entry1to4, int face, int edge, int corner, int centre) {
  sim::neighbourhoodTable.entries[entry1to4 - 1] =
      sim::NeighbourhoodEntry{static_cast<std::uint8_t>(face), static_cast<std::uint8_t>(edge),
                              static_cast<std::uint8_t>(corner), static_cast<std::uint8_t>(centre)};
}

inline void SetRule(int group, int rule, std::uint8_t quantity, std::uint8_t op, std::uint8_t a, std::uint8_t b,
                    std::uint8_t result) {
  sim::Rule& r = sim::RuleAt(group, rule);
  r.active = 1;
  r.quantity = quantity;
  r.op = op;
  r.a = a;
  r.b = b;
  r.result = result;
}

// Fast is the step at the widest vector width of this processor, Baseline at the width every
// processor has.
enum class StepPath { Plain, Fast, Baseline, PlainWithHook, FastWithHook, BaselineWithHook };

inline void IgnoreCell() {}

// The fast step at the given width for one call, then at the widest again.
inline void AdvanceAtWidth(sim::VectorWidth width, sim::CellHook hook) {
  ASSERT_TRUE(sim::UseVectorWidth(width));
  sim::AdvanceGeneration(hook);
  sim::UseWidestVectorWidth();
}

inline void Advance(StepPath path) {
  switch (path) {
    case StepPath::Plain: sim::AdvanceGenerationPlain(); break;
    case StepPath::Fast: sim::AdvanceGeneration(); break;
    case StepPath::Baseline: AdvanceAtWidth(sim::VectorWidth::Baseline, nullptr); break;
    case StepPath::PlainWithHook: sim::AdvanceGenerationPlain(IgnoreCell); break;
    case StepPath::FastWithHook: sim::AdvanceGeneration(IgnoreCell); break;
    case StepPath::BaselineWithHook: AdvanceAtWidth(sim::VectorWidth::Baseline, IgnoreCell); break;
  }
}

inline std::string PathName(const testing::TestParamInfo<StepPath>& info) {
  switch (info.param) {
    case StepPath::Plain: return "Plain";
    case StepPath::Fast: return "Fast";
    case StepPath::Baseline: return "Baseline";
    case StepPath::PlainWithHook: return "PlainWithHook";
    case StepPath::FastWithHook: return "FastWithHook";
    case StepPath::BaselineWithHook: return "BaselineWithHook";
  }
  return "Unknown";
}

inline const auto kAllPaths = testing::Values(StepPath::Plain, StepPath::Fast, StepPath::Baseline,
                                              StepPath::PlainWithHook, StepPath::FastWithHook,
                                              StepPath::BaselineWithHook);

}  // namespace simtest
