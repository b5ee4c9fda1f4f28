// The generations of a run as one numpy array (.npy version 1.0), which numpy.load reads:
//
//   \x93NUMPY 1 0, the header's length (16-bit little endian), the header
//   {'descr': '|u1', 'fortran_order': False, 'shape': (G, X, Y, Z), } padded with spaces to a
//   multiple of 64 bytes with what comes before it, ending in a line break;
//   then the generations one after another, each the cells of the universe with x slowest and z
//   fastest, one byte each, 0 dead, 1 blue, 2 red, 3 green.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/model.h"

namespace files {

// The header of an array of `generations` universes of `extents`.
std::vector<std::uint8_t> NpyHeader(std::uint64_t generations, const sim::UniverseExtents& extents);
// One generation: the cells of `universe.current` inside its extents, appended to `out`.
void AppendNpyGeneration(const sim::Universe& universe, std::vector<std::uint8_t>& out);

}  // namespace files
