#include "files/ply.h"

#include <array>
#include <bit>
#include <string>

namespace files {

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool Living(const sim::Universe& u, int x, int y, int z) {
  const sim::UniverseExtents& e = u.extents;
  if (x < 1 || x > e.x || y < 1 || y > e.y || z < 1 || z > e.z) return false;
  const sim::CellState s = u.current[sim::SlotIndex(x, y, z)];
  return s >= sim::Blue && s <= sim::Green;
}

}  // namespace

std::vector<std::uint8_t> EncodePly(const sim::Universe& universe, const Palette& palette) {
  const sim::UniverseExtents& e = universe.extents;
  std::vector<std::uint8_t> vertices, faces;
  std::uint32_t count = 0;
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z) {
        if (!Living(universe, x, y, z)) continue;
        const sim::CellState s = universe.current[sim::SlotIndex(x, y, z)];
        const std::array<int, 3> cell{x, y, z};
        for (int axis = 0; axis < 3; ++axis)
          for (int side : {-1, 1}) {
            std::array<int, 3> n = cell;
            n[axis] += side;
            if (Living(universe, n[0], n[1], n[2])) continue;
            // u, v and the axis turn as x, y, z do, so corners taken (0,0), (1,0), (1,1), (0,1)
            // in u, v run counter-clockwise seen from the high side of the axis.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            static constexpr int kHigh[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            static constexpr int kLow[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const Colour c = palette[axis == 0 ? XSideShade(s) : axis == 1 ? YSideShade(s) : HorizontalShade(s)];
            for (const auto& [du, dv] : side > 0 ? kHigh : kLow) {
              std::array<int, 3> corner{x - 1, y - 1, z - 1};
              corner[axis] += side > 0 ? 1 : 0;
              corner[u] += du;
              corner[v] += dv;
              for (int p : corner) Put32(vertices, std::bit_cast<std::uint32_t>(static_cast<float>(p)));
              vertices.insert(vertices.end(), {c.r, c.g, c.b});
            }
            faces.push_back(4);
            for (std::uint32_t k = 0; k < 4; ++k) Put32(faces, 4 * count + k);
            ++count;
          }
      }
  const std::string header = "ply\nformat binary_little_endian 1.0\n"
                             "comment Vexa 3D: the outer faces of the living cells\n"
                             "element vertex " + std::to_string(4 * count) +
                             "\nproperty float x\nproperty float y\nproperty float z\n"
                             "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                             "element face " + std::to_string(count) +
                             "\nproperty list uchar int vertex_indices\nend_header\n";
  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.insert(out.end(), vertices.begin(), vertices.end());
  out.insert(out.end(), faces.begin(), faces.end());
  return out;
}

}  // namespace files
