// A soup run the slow and obvious way, to hold the census against: the plain step, cell by cell
// as the rules are stated, every generation's living cells listed and compared with every
// generation before it, no hash, nothing kept back.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "census/objects.h"
#include "census/outcome.h"
#include "census/soup.h"
#include "census/soup_run.h"
#include "sim/model.h"
#include "sim/world.h"

namespace censustest {

struct Living {
  int x, y, z;
  sim::CellState state;
  bool operator==(const Living&) const = default;
};

struct Generation {
  std::vector<Living> cells;   // in the image file's order
  std::array<int, 3> low{};
  int phase = 0;
};

inline Generation ReadGeneration(const sim::Universe& universe, int phase) {
  Generation g;
  g.phase = phase;
  g.low = {99, 99, 99};
  for (int x = 1; x <= 28; ++x)
    for (int y = 1; y <= 28; ++y)
      for (int z = 1; z <= 28; ++z)
        if (const sim::CellState s = universe.current[sim::SlotIndex(x, y, z)]; s != sim::Dead) {
          g.cells.push_back({x, y, z, s});
          g.low = {std::min(g.low[0], x), std::min(g.low[1], y), std::min(g.low[2], z)};
        }
  return g;
}

inline bool SameShape(const Generation& a, const Generation& b) {
  if (a.cells.size() != b.cells.size()) return false;
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    const Living& p = a.cells[i];
    const Living& q = b.cells[i];
    if (p.state != q.state || p.x - a.low[0] != q.x - b.low[0] || p.y - a.low[1] != q.y - b.low[1] ||
        p.z - a.low[2] != q.z - b.low[2])
      return false;
  }
  return true;
}

// The objects by flooding from each cell not yet taken, through the 26 neighbours.
inline std::vector<std::string> ObjectCodes(const Generation& g, bool wrapped) {
  std::vector<std::string> codes;
  std::vector<int> taken(g.cells.size(), 0);
  std::vector<int> indexOf(sim::kGridSlots, -1);
  for (std::size_t i = 0; i < g.cells.size(); ++i)
    indexOf[static_cast<std::size_t>(sim::SlotIndex(g.cells[i].x, g.cells[i].y, g.cells[i].z))] = static_cast<int>(i);
  auto find = [&](int x, int y, int z) { return indexOf[static_cast<std::size_t>(sim::SlotIndex(x, y, z))]; };
  auto wrap = [](int c) { return c < 1 ? c + 28 : c > 28 ? c - 28 : c; };
  for (std::size_t first = 0; first < g.cells.size(); ++first) {
    if (taken[first]) continue;
    std::vector<int> members{static_cast<int>(first)};
    std::vector<std::array<int, 3>> unwrapped{{g.cells[first].x, g.cells[first].y, g.cells[first].z}};
    std::vector<std::array<int, 3>> placeOf(g.cells.size());
    taken[first] = 1;
    placeOf[first] = unwrapped[0];
    bool winds = false;
    for (std::size_t m = 0; m < members.size(); ++m) {
      const Living c = g.cells[static_cast<std::size_t>(members[m])];
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dz = -1; dz <= 1; ++dz) {
            int x = c.x + dx, y = c.y + dy, z = c.z + dz;
            if (wrapped) {
              x = wrap(x);
              y = wrap(y);
              z = wrap(z);
            }
            const int n = find(x, y, z);
            if (n < 0) continue;
            const std::array<int, 3> there{unwrapped[m][0] + dx, unwrapped[m][1] + dy, unwrapped[m][2] + dz};
            if (taken[static_cast<std::size_t>(n)]) {
              if (placeOf[static_cast<std::size_t>(n)] != there) winds = true;
              continue;
            }
            taken[static_cast<std::size_t>(n)] = 1;
            placeOf[static_cast<std::size_t>(n)] = there;
            members.push_back(n);
            unwrapped.push_back(there);
          }
    }
    std::vector<census::ObjectCell> cells;
    for (std::size_t m = 0; m < members.size(); ++m) {
      const Living& c = g.cells[static_cast<std::size_t>(members[m])];
      if (winds) cells.push_back({c.x, c.y, c.z, c.state});
      else cells.push_back({unwrapped[m][0], unwrapped[m][1], unwrapped[m][2], c.state});
    }
    codes.push_back(census::ObjectCode(cells));
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

inline census::SoupResult PlainSoupRun(const census::CensusSetup& setup, const sim::RuleTable& rules,
                                       std::uint64_t soup) {
  static sim::World world;
  world = sim::World{};
  census::MakeSoup(setup.soups, soup, world.universe);
  world.rules = rules;
  world.neighbourhoods = setup.neighbourhoods;
  world.cycleLength = setup.cycleLength;
  world.wrapped = setup.wrapped;
  census::SoupResult result;
  result.soup = soup;
  std::vector<Generation> history;
  for (int t = 0;; ++t) {
    Generation now = ReadGeneration(world.universe, t % setup.cycleLength);
    for (const Living& c : now.cells) ++result.population[c.state - 1];
    for (int t0 = 0; t0 < t; ++t0) {
      const Generation& then = history[static_cast<std::size_t>(t0)];
      if (then.phase != now.phase) continue;
      if (setup.wrapped ? then.cells != now.cells : !SameShape(then, now)) continue;
      result.t0 = t0;
      if (now.cells.empty()) {
        result.outcome = census::Outcome::Died;
        return result;
      }
      result.period = t - t0;
      result.shift = {now.low[0] - then.low[0], now.low[1] - then.low[1], now.low[2] - then.low[2]};
      if (*result.shift != std::array<int, 3>{0, 0, 0}) {
        result.outcome = census::Outcome::Ship;
        return result;
      }
      bool changed = false;
      for (int k = t0 + 1; k < t; ++k) changed = changed || history[static_cast<std::size_t>(k)].cells != then.cells;
      result.outcome = changed ? census::Outcome::Oscillator : census::Outcome::Still;
      result.objects = ObjectCodes(now, setup.wrapped);
      return result;
    }
    if (t == setup.generations) return result;
    result.population = {};
    history.push_back(std::move(now));
    sim::AdvancePlain(world);
  }
}

}  // namespace censustest
