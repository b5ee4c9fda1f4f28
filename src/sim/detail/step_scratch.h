// What a generation works in besides the grids: the ring of x-slabs' planes and the box step's.
// Each thread has its own (generation.cpp), so threads stepping at once share nothing.
#pragma once

#include "sim/detail/box_planes.h"
#include "sim/detail/slab_ring.h"

namespace sim {

struct StepScratch {
  slabs::SlabScratch slabs;
  slabs::box::BoxScratch box;
};

}  // namespace sim
