// The outer faces of a universe's living cells as a binary PLY mesh with vertex colours, which
// Blender and other programs import:
//
//   ply / format binary_little_endian 1.0 / element vertex V: float x, y, z, uchar red, green,
//   blue / element face F: list uchar int vertex_indices / end_header, then the vertices and the
//   faces, 15 and 17 bytes each.
//
// A face is drawn where a living cell meets a dead one or the edge of the universe; faces between
// living cells are hidden and left out. Cell (x, y, z) is the unit cube from (x - 1, y - 1, z - 1)
// to (x, y, z), z up as on the program's screen; each face has four corners of its own, wound
// counter-clockwise seen from outside, in the shade the program's picture gives that side.
#pragma once

#include <cstdint>
#include <vector>

#include "files/cell_colours.h"
#include "sim/model.h"

namespace files {

// The header, then 4 vertices and 1 face for each outer face: 77 bytes a face.
std::vector<std::uint8_t> EncodePly(const sim::Universe& universe, const Palette& palette);

}  // namespace files
