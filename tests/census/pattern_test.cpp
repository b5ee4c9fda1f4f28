// The pattern of a generation: its box, its cells and its counts, shapes and places compared,
// and a pattern put back where it was or elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "census/pattern.h"
#include "census/soup.h"
#include "object_cells.h"

namespace {

using census::Pattern;
using Cell = census::ObjectCell;
using censustest::UniverseOf;

Pattern PatternOf(const std::vector<Cell>& cells) {
  Pattern p;
  census::TakePattern(UniverseOf(cells), p);
  return p;
}

std::vector<Cell> Moved(std::vector<Cell> cells, int dx, int dy, int dz) {
  for (Cell& c : cells) {
    c.x += dx;
    c.y += dy;
    c.z += dz;
  }
  return cells;
}

TEST(Pattern, BoxCellsAndCounts) {
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    std::array<int, 3> low, size;
    std::array<std::uint32_t, 3> population;
  } cases[] = {
      {"none", {}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"one in a corner", {{1, 1, 1, 2}}, {1, 1, 1}, {1, 1, 1}, {0, 1, 0}},
      {"the far corner", {{28, 28, 28, 3}}, {28, 28, 28}, {1, 1, 1}, {0, 0, 1}},
      {"both corners", {{1, 1, 1, 1}, {28, 28, 28, 1}}, {1, 1, 1}, {28, 28, 28}, {2, 0, 0}},
      {"a row along z", {{5, 6, 24, 1}, {5, 6, 27, 2}}, {5, 6, 24}, {1, 1, 4}, {1, 1, 0}},
      {"spread", {{3, 20, 9, 1}, {12, 4, 2, 3}, {7, 7, 28, 1}}, {3, 4, 2}, {10, 17, 27}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pattern p = PatternOf(c.cells);
    EXPECT_EQ(p.low, c.low);
    EXPECT_EQ(p.size, c.size);
    EXPECT_EQ(p.population, c.population);
    EXPECT_EQ(p.Empty(), c.cells.empty());
    ASSERT_EQ(p.cells.size(), static_cast<std::size_t>(c.size[0] * c.size[1] * c.size[2]));
    std::size_t living = 0;
    for (sim::CellState s : p.cells) living += s != sim::Dead;
    EXPECT_EQ(living, c.cells.size());
    for (const Cell& cell : c.cells) {
      const std::size_t at = (static_cast<std::size_t>(cell.x - c.low[0]) * c.size[1] + (cell.y - c.low[1])) * c.size[2] +
                             (cell.z - c.low[2]);
      EXPECT_EQ(p.cells[at], cell.state);
    }
  }
}

// Counts of patterns of every size up to the whole universe, against a count cell by cell.
TEST(Pattern, CountsOfBigPatterns) {
  census::SoupSettings settings;
  settings.states = {1, 2, 3};
  for (int box : {3, 9, 17, 28}) {
    for (const char* density : {"0.5", "1"}) {
      SCOPED_TRACE(std::to_string(box) + " " + density);
      std::string why;
      ASSERT_TRUE(census::ParseDensity(density, settings.threshold, why));
      settings.box = box;
      static sim::Universe universe;
      census::MakeSoup(settings, 7, universe);
      std::array<std::uint32_t, 3> counted{};
      for (sim::CellState s : universe.current)
        if (s != sim::Dead) ++counted[s - 1];
      Pattern p;
      census::TakePattern(universe, p);
      EXPECT_EQ(p.population, counted);
    }
  }
}

// The whole universe in one state: the counts sum each state's bits in byte lanes, which fill
// fastest with green.
TEST(Pattern, CountsOfTheWholeUniverseInOneState) {
  for (const sim::CellState state : {sim::Blue, sim::Red, sim::Green}) {
    SCOPED_TRACE(static_cast<int>(state));
    static sim::Universe universe;
    universe.current.fill(sim::Dead);
    for (int x = 1; x <= 28; ++x)
      for (int y = 1; y <= 28; ++y)
        for (int z = 1; z <= 28; ++z) universe.current[sim::SlotIndex(x, y, z)] = state;
    Pattern p;
    census::TakePattern(universe, p);
    std::array<std::uint32_t, 3> expected{};
    expected[state - 1u] = 28 * 28 * 28;
    EXPECT_EQ(p.population, expected);
  }
}

// The slots at 0 and 29 lie outside the census universe; the cell after a row's end is the next
// row's first.
TEST(Pattern, RowsEndAtTheirLastCell) {
  const Pattern p = PatternOf({{4, 5, 1, 1}, {4, 6, 1, 1}});
  EXPECT_EQ(p.low, (std::array<int, 3>{4, 5, 1}));
  EXPECT_EQ(p.size, (std::array<int, 3>{1, 2, 1}));
}

TEST(Pattern, ShapesAndPlaces) {
  const std::vector<Cell> glider = {{10, 10, 10, 1}, {10, 11, 10, 1}, {11, 10, 11, 2}, {12, 12, 12, 1}};
  const Pattern here = PatternOf(glider);
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    bool sameShape, samePlace;
  } cases[] = {
      {"itself", glider, true, true},
      {"moved along x", Moved(glider, 1, 0, 0), true, false},
      {"moved far", Moved(glider, -9, 16, 3), true, false},
      {"a cell's state changed", {{10, 10, 10, 1}, {10, 11, 10, 1}, {11, 10, 11, 3}, {12, 12, 12, 1}}, false, false},
      {"a cell more inside the box", {{10, 10, 10, 1}, {10, 11, 10, 1}, {11, 10, 11, 2}, {12, 12, 12, 1}, {11, 11, 11, 1}},
       false, false},
      {"mirrored", {{12, 10, 10, 1}, {12, 11, 10, 1}, {11, 10, 11, 2}, {10, 12, 12, 1}}, false, false},
      {"nothing", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pattern p = PatternOf(c.cells);
    EXPECT_EQ(census::SameShape(here, p), c.sameShape);
    EXPECT_EQ(census::SameInPlace(here, p), c.samePlace);
    if (c.sameShape) {
      EXPECT_EQ(census::ShapeHash(here, false), census::ShapeHash(p, false));
    }
    if (c.samePlace) {
      EXPECT_EQ(census::ShapeHash(here, true), census::ShapeHash(p, true));
    }
  }
  EXPECT_TRUE(census::SameInPlace(PatternOf({}), PatternOf({})));
}

TEST(Pattern, PutBackWhereverItGoes) {
  const std::vector<Cell> cells = {{3, 4, 5, 1}, {3, 4, 7, 2}, {6, 4, 5, 3}, {4, 8, 6, 1}};
  const Pattern p = PatternOf(cells);
  for (const std::array<int, 3>& low : {std::array<int, 3>{3, 4, 5}, std::array<int, 3>{1, 1, 1},
                                        std::array<int, 3>{25, 20, 26}}) {
    SCOPED_TRACE(low[0]);
    static sim::Universe universe;
    universe.current.fill(7);
    census::PutPattern(p, low, universe);
    EXPECT_TRUE(universe.current == universe.next);
    const std::vector<Cell> expected = Moved(cells, low[0] - 3, low[1] - 4, low[2] - 5);
    EXPECT_TRUE(universe.current == UniverseOf(expected).current);
  }
}

}  // namespace
