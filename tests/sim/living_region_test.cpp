// A World's generation restricted to the region around its cells that are not dead: patterns at
// the universe's faces and corners, across the joins of the wrapped universe, in the border slots
// the unbounded step reads, cells that come inside when an extent is raised, and tables that do
// not keep a dead cell with no living neighbour dead; each against the plain step, and each where
// the region is meant to be used (or not). The cells counted in the region alone are those of the
// whole universe.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/model.h"
#include "sim/world.h"
#include "random_model.h"
#include "sim_fixture.h"

namespace {

using namespace sim;
using namespace simtest;

struct Cell {
  int x, y, z;
  CellState state;
};

struct RegionCase {
  const char* name;
  UniverseExtents extents;
  bool wrapped;
  std::vector<Cell> cells;          // placed in both grids, anywhere in the grid
  std::function<void(World&)> rules;   // on the start-up rules and neighbourhoods; none: as they are
  // Between generations `changeAt` - 1 and `changeAt`, applied alike to both Worlds.
  int changeAt;
  std::function<void(World&)> change;
  bool restricted;                  // whether the first generation is computed in the region alone
};

std::ostream& operator<<(std::ostream& out, const RegionCase& c) { return out << c.name; }

World StartUpWorld(const RegionCase& c) {
  StartUp();
  World w = ProgramWorld();
  w.universe.extents = c.extents;
  w.wrapped = c.wrapped;
  for (const Cell& cell : c.cells) {
    w.universe.current[SlotIndex(cell.x, cell.y, cell.z)] = cell.state;
    w.universe.next[SlotIndex(cell.x, cell.y, cell.z)] = cell.state;
  }
  if (c.rules) c.rules(w);
  return w;
}

class LivingRegionTest : public testing::TestWithParam<RegionCase> {
 protected:
  void TearDown() override { UseWidestVectorWidth(); }
};

// The count that reads only the region's rows where it holds, against the count of every row.
void ExpectSameCounts(const World& fast, const World& plain, VectorWidth width, int generation) {
  const CellCounts inRegion = CountCells(fast), whole = CountCells(plain.universe);
  EXPECT_TRUE(inRegion.blue == whole.blue && inRegion.red == whole.red && inRegion.green == whole.green)
      << WidthName(width) << ", generation " << generation << ": " << inRegion.blue << "/" << inRegion.red << "/"
      << inRegion.green << " counted by the region, " << whole.blue << "/" << whole.red << "/" << whole.green;
}

TEST_P(LivingRegionTest, GivesWhatThePlainStepGives) {
  const RegionCase& c = GetParam();
  constexpr int kGenerations = 6;
  for (VectorWidth width : AvailableWidths()) {
    ASSERT_TRUE(UseVectorWidth(width));
    World fast = StartUpWorld(c), plain = fast;
    for (int generation = 0; generation < kGenerations; ++generation) {
      if (generation == c.changeAt && c.change) {
        c.change(fast);
        c.change(plain);
        // Changed since the region was found: it no longer holds.
        ExpectSameCounts(fast, plain, width, generation);
      }
      Advance(fast);
      AdvancePlain(plain);
      if (generation == 0) {
        EXPECT_EQ(fast.region.known, c.restricted) << WidthName(width);
      }
      ASSERT_TRUE(plain.universe.current == fast.universe.current && plain.universe.next == fast.universe.next)
          << WidthName(width) << ", generation " << generation << ", first difference in current "
          << FirstDifference(plain.universe.current, fast.universe.current);
      ExpectSameCounts(fast, plain, width, generation);
    }
  }
}

constexpr UniverseExtents kFull{28, 28, 28};
constexpr UniverseExtents kSmall{9, 7, 5};

// A dead cell with 6 dead neighbours or more turns blue: with faces only the dead cells all come
// alive, with the cell itself alone they do not.
void BirthFromNothing(World& w) {
  w.rules.groups[4].rules[1] = Rule{1, QuantityDead, OperatorGreater, 5, 0, Blue, 0};
  w.neighbourhoods.entries[0] = NeighbourhoodEntry{1, 0, 0, 0};
}

const RegionCase kCases[] = {
    {"emptyUniverse", kFull, false, {}, nullptr, 0, nullptr, true},
    {"cellAtTheLowCorner", kFull, false, {{1, 1, 1, Blue}}, nullptr, 0, nullptr, true},
    {"cellAtTheHighCorner", kFull, false, {{28, 28, 28, Red}}, nullptr, 0, nullptr, true},
    {"cellAtTheLowCornerWrapped", kFull, true, {{1, 1, 1, Blue}}, nullptr, 0, nullptr, false},
    {"cellAtAFaceWrapped", kFull, true, {{1, 14, 14, Blue}, {2, 14, 15, Green}}, nullptr, 0, nullptr, true},
    {"cellsAtOppositeFacesWrapped", kSmall, true, {{1, 3, 3, Blue}, {9, 4, 3, Red}}, nullptr, 0, nullptr, true},
    {"cellAtTheHighFaceOfASmallUniverse", kSmall, false, {{9, 7, 5, Blue}, {8, 7, 5, Blue}}, nullptr, 0, nullptr,
     true},
    // Cells beyond the extents that the unbounded step reads as neighbours, and further out.
    {"cellsInTheBorderSlots", kSmall, false, {{10, 3, 3, Blue}, {4, 0, 2, Red}, {5, 5, 6, Green}}, nullptr, 0,
     nullptr, true},
    {"cellsInTheBorderSlotsWrapped", kSmall, true, {{10, 3, 3, Blue}, {4, 0, 2, Red}, {5, 5, 3, Green}}, nullptr,
     0, nullptr, true},
    {"cellsComeInWhenTheExtentsAreRaised", kSmall, false, {{5, 4, 3, Blue}, {20, 20, 20, Blue}, {14, 4, 3, Red}},
     nullptr, 2, [](World& w) { w.universe.extents = kFull; }, true},
    {"cellsLeftOutWhenTheExtentsAreReduced", kFull, false, {{5, 4, 3, Blue}, {20, 20, 20, Blue}}, nullptr, 2,
     [](World& w) { w.universe.extents = kSmall; }, true},
    {"theJoinsMadeBetweenGenerations", kSmall, false, {{1, 4, 3, Blue}}, nullptr, 2,
     [](World& w) { w.wrapped = true; }, true},
    // A front end's new soup: cells placed and the counter set.
    {"cellsPlacedWithTheCounterSet", kFull, false, {{14, 14, 14, Blue}}, nullptr, 3,
     [](World& w) {
       for (int slot : {SlotIndex(2, 2, 2), SlotIndex(27, 3, 25)}) {
         w.universe.current[slot] = w.universe.next[slot] = Red;
       }
       w.generationCounter = 0;
     },
     true},
    // Placed with the counter left as it is: the region cleared, as world.h asks.
    {"cellsPlacedWithTheRegionCleared", kFull, false, {{14, 14, 14, Blue}}, nullptr, 3,
     [](World& w) {
       w.universe.current[SlotIndex(3, 25, 4)] = w.universe.next[SlotIndex(3, 25, 4)] = Green;
       w.region = LivingRegion{};
     },
     true},
    {"deadCellsBornFromNothing", kFull, false, {{14, 14, 14, Blue}}, BirthFromNothing, 0, nullptr, false},
    // The first entry keeps dead cells dead, the second does not.
    {"aCycleThatDoesNotAlwaysKeepDeadCellsDead", kFull, false, {{14, 14, 14, Blue}},
     [](World& w) {
       BirthFromNothing(w);
       w.neighbourhoods.entries[0] = NeighbourhoodEntry{0, 0, 0, 1};
       w.neighbourhoods.entries[1] = NeighbourhoodEntry{1, 0, 0, 0};
       w.cycleLength = 2;
     },
     0, nullptr, true},
    // A region over most of the universe: computed whole.
    {"cellsAllOver", kFull, false, {{2, 2, 2, Blue}, {27, 27, 27, Blue}}, nullptr, 0, nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, LivingRegionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

}  // namespace
