// MagicaVoxel's .vox (version 150) of a universe, from its cells alone:
//
//   "VOX " 150
//   chunk MAIN, holding the chunks
//     SIZE  28 28 28                     the model's size, the largest universe
//     XYZI  N, then x, y, z, colour      one record of four bytes per living cell
//     RGBA  256 colours of four bytes    colour index i is the (i - 1)-th of them
//
// A chunk is its four-letter name, the sizes of its content and of its children (32-bit little
// endian), then both. Cell (x, y, z) of the universe is voxel (x - 1, y - 1, z - 1): z is up in
// MagicaVoxel as on the program's screen, and x, y, z turn the same way, so the model stands as in
// the program's picture. Colour indices 1..15 are the program's palette indices; a cell takes the
// brightest shade of its state.
#pragma once

#include <cstdint>
#include <vector>

#include "files/cell_colours.h"
#include "sim/model.h"

namespace files {

// 1,096 bytes and 4 for each living cell inside the extents of `universe.current`.
std::vector<std::uint8_t> EncodeVox(const sim::Universe& universe, const Palette& palette);

}  // namespace files
