// Objects as lists of cells: put into an empty universe, and turned and mirrored.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "census/objects.h"
#include "sim/model.h"

namespace censustest {

using census::ObjectCell;

inline sim::Universe& UniverseOf(const std::vector<ObjectCell>& cells) {
  static sim::Universe universe;
  universe.current.fill(sim::Dead);
  for (const ObjectCell& c : cells) universe.current[sim::SlotIndex(c.x, c.y, c.z)] = c.state;
  universe.next = universe.current;
  universe.extents = {28, 28, 28};
  return universe;
}

// The 48 turns and mirrors of the cube as permutations of the axes with signs.
inline std::vector<ObjectCell> Turned(const std::vector<ObjectCell>& cells, int turn, std::array<int, 3> to) {
  std::array<int, 3> axes{0, 1, 2};
  for (int i = 0; i < turn / 8; ++i) std::next_permutation(axes.begin(), axes.end());
  std::vector<ObjectCell> out;
  int low[3] = {99, 99, 99};
  for (const ObjectCell& c : cells) {
    const std::array<int, 3> at{c.x, c.y, c.z};
    std::array<int, 3> t{};
    for (int a = 0; a < 3; ++a) t[a] = (turn >> a & 1) ? -at[axes[a]] : at[axes[a]];
    out.push_back({t[0], t[1], t[2], c.state});
    for (int a = 0; a < 3; ++a) low[a] = std::min(low[a], t[a]);
  }
  for (ObjectCell& c : out) {
    c.x += to[0] - low[0];
    c.y += to[1] - low[1];
    c.z += to[2] - low[2];
  }
  return out;
}

}  // namespace censustest
