// The universe the benchmarks run on: every cell of 28 x 28 x 28 in a random state, the same
// states in every run (a fixed seed), and `next` equal to `current` as the step requires.
#pragma once

#include <random>

#include "sim/model.h"

namespace harness {

inline void FillRandomUniverse() {
  sim::universe.extents = {sim::kMaxExtent, sim::kMaxExtent, sim::kMaxExtent};
  std::mt19937 engine(1234);
  std::uniform_int_distribution<int> state(0, 3);
  for (int x = 1; x <= sim::kMaxExtent; ++x)
    for (int y = 1; y <= sim::kMaxExtent; ++y)
      for (int z = 1; z <= sim::kMaxExtent; ++z)
        sim::universe.current[sim::SlotIndex(x, y, z)] = static_cast<sim::CellState>(state(engine));
  sim::universe.next = sim::universe.current;
}

}  // namespace harness
