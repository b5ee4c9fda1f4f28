// A universe as the module holds it: one automaton of the engine, apart from the program's
// records, so that any number of them run at once in threads of their own.
#pragma once

#include <atomic>
#include <memory>

#include "sim/world.h"

namespace vexa_python {

struct UniverseObject {
  sim::World world;
  // Set while run computes without the GIL: nothing else may touch the world meanwhile.
  std::atomic<bool> running{false};
};

// A universe of these extents, every cell dead, as a new one starts: generation 0, unbounded,
// the neighbourhood cycle "FEC" and (for what it has no use of) the start-up rules.
std::unique_ptr<UniverseObject> NewUniverse(sim::UniverseExtents extents);

// RuntimeError while the universe runs in another thread; ValueError, naming the first, when a
// cell inside the extents holds a byte that is no state (writes through .cells can put any).
void CheckIdle(const UniverseObject& u);
void CheckCells(const UniverseObject& u);

}  // namespace vexa_python
