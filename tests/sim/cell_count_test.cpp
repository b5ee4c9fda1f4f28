// The vector count of the cells against a count cell by cell, at each vector width the processor
// has: every extent 1..28 on each axis (and 0), densities from empty to full, bytes outside
// 0..3, and cells of every colour in the slots around the extents, which are never counted.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim_fixture.h"

namespace {

using namespace sim;

CellCounts PlainCount() {
  CellCounts counts{};
  const UniverseExtents& e = universe.extents;
  for (int z = 1; z <= e.z; ++z)
    for (int y = 1; y <= e.y; ++y)
      for (int x = 1; x <= e.x; ++x) {
        switch (universe.current[SlotIndex(x, y, z)]) {
          case Blue: ++counts.blue; break;
          case Red: ++counts.red; break;
          case Green: ++counts.green; break;
          default: break;
        }
      }
  return counts;
}

struct CountCase {
  UniverseExtents extents;
  int density;   // percent of the slots that hold a living cell
  bool foreignBytes;
};

// Each extent 0..28 on each axis in turn, with the two others random; every slot of the grid is
// filled, inside the extents or not.
std::vector<CountCase> Cases(std::mt19937& engine) {
  std::uniform_int_distribution<int> extent(1, kMaxExtent), density(0, 100), chance(0, 3);
  const auto any = [&] { return static_cast<std::uint8_t>(extent(engine)); };
  std::vector<CountCase> cases;
  for (int e = 0; e <= kMaxExtent; ++e) {
    const auto at = static_cast<std::uint8_t>(e);
    for (UniverseExtents extents : {UniverseExtents{at, any(), any()}, UniverseExtents{any(), at, any()},
                                    UniverseExtents{any(), any(), at}}) {
      cases.push_back({extents, density(engine), chance(engine) == 0});
    }
  }
  // Full universes of the largest extents: 784 rows, each lane of a tally reaching 784.
  for (int d : {0, 100}) cases.push_back({{kMaxExtent, kMaxExtent, kMaxExtent}, d, false});
  cases.push_back({{kMaxExtent, kMaxExtent, kMaxExtent}, 100, true});
  return cases;
}

void Fill(const CountCase& c, std::mt19937& engine) {
  universe.extents = c.extents;
  std::uniform_int_distribution<int> percent(0, 99), colour(1, 3), byte(4, 255);
  for (CellState& slot : universe.current) {
    slot = percent(engine) < c.density ? static_cast<CellState>(colour(engine)) : Dead;
    if (c.foreignBytes && percent(engine) < 5) slot = static_cast<CellState>(byte(engine));
  }
  universe.next = universe.current;
}

TEST(CellCount, EqualsACountCellByCellAtEveryWidth) {
  std::mt19937 engine(20240612u);
  simtest::StartUp();
  for (const CountCase& c : Cases(engine)) {
    Fill(c, engine);
    const CellCounts expected = PlainCount();
    for (VectorWidth width : {VectorWidth::Baseline, VectorWidth::Avx2}) {
      if (!UseVectorWidth(width)) continue;
      const CellCounts counted = CountCells();
      EXPECT_TRUE(counted.blue == expected.blue && counted.red == expected.red && counted.green == expected.green)
          << "extents " << int(c.extents.x) << "x" << int(c.extents.y) << "x" << int(c.extents.z) << ", density "
          << c.density << ", foreign bytes " << c.foreignBytes << ", width " << int(width) << ": counted "
          << counted.blue << "/" << counted.red << "/" << counted.green << ", expected " << expected.blue << "/"
          << expected.red << "/" << expected.green;
    }
    UseWidestVectorWidth();
  }
}

}  // namespace
