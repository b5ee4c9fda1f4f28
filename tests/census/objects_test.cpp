// Objects: cells joined through faces, edges and corners, across the faces of a wrapped
// universe, and codes that are the same for every turn, mirror and place of an object, tell
// apart what differs, keep the states and rebuild the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "census/objects.h"
#include "census/pattern.h"
#include "object_cells.h"

namespace {

using census::ObjectCell;
using censustest::Turned;
using censustest::UniverseOf;

std::vector<std::size_t> ObjectSizes(const std::vector<ObjectCell>& cells, bool wrapped) {
  const sim::Universe& u = UniverseOf(cells);
  census::Pattern p;
  census::TakePattern(u, p);
  census::ObjectFinder finder;
  std::vector<std::size_t> sizes;
  for (const auto& object : finder.Find(u, p, wrapped)) sizes.push_back(object.size());
  return sizes;
}

TEST(Objects, JoinedThroughFacesEdgesAndCorners) {
  struct Case {
    const char* name;
    std::vector<ObjectCell> cells;
    bool wrapped;
    std::vector<std::size_t> sizes;   // in the order of each object's first cell
  } cases[] = {
      {"none", {}, false, {}},
      {"faces", {{5, 5, 5, 1}, {5, 5, 6, 2}, {6, 5, 6, 1}}, false, {3}},
      {"an edge", {{5, 5, 5, 1}, {6, 6, 5, 1}}, false, {2}},
      {"a corner", {{5, 5, 5, 1}, {6, 6, 6, 3}}, false, {2}},
      {"a gap of one cell", {{5, 5, 5, 1}, {5, 5, 7, 1}}, false, {1, 1}},
      {"a gap diagonally", {{5, 5, 5, 1}, {7, 6, 6, 1}}, false, {1, 1}},
      {"a chain of corners", {{1, 1, 1, 1}, {2, 2, 2, 1}, {3, 3, 3, 1}, {4, 4, 4, 1}, {10, 10, 10, 2}}, false, {4, 1}},
      {"opposite faces, unbounded", {{1, 9, 9, 1}, {28, 9, 9, 1}}, false, {1, 1}},
      {"opposite faces, wrapped", {{1, 9, 9, 1}, {28, 9, 9, 1}}, true, {2}},
      {"opposite corners, wrapped", {{1, 1, 1, 1}, {28, 28, 28, 2}, {14, 14, 14, 3}}, true, {2, 1}},
      {"joined late: the first cell's object grows back", {{3, 3, 3, 1}, {3, 3, 5, 1}, {4, 4, 4, 1}}, false, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ObjectSizes(c.cells, c.wrapped), c.sizes);
  }
}

// Away from the faces, unbounded and wrapped universes hold the same objects: the unbounded
// finder grows rows of cells at once, the wrapped one cell by cell.
TEST(Objects, UnboundedAndWrappedFindersAgreeAwayFromTheFaces) {
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    const int side = 3 + round % 24, fill = 5 + round % 60;
    std::uniform_int_distribution<int> at(2, 1 + side), percent(0, 99), state(1, 3);
    std::vector<ObjectCell> cells;
    for (int x = 2; x <= 1 + side; ++x)
      for (int y = 2; y <= 1 + side; ++y)
        for (int z = 2; z <= 1 + side; ++z)
          if (percent(random) < fill) cells.push_back({x, y, z, static_cast<sim::CellState>(state(random))});
    SCOPED_TRACE(testing::Message() << side << " cells a side, " << fill << " %");
    const sim::Universe& u = UniverseOf(cells);
    census::Pattern p;
    census::TakePattern(u, p);
    census::ObjectFinder unbounded, wrapped;
    const auto a = unbounded.Find(u, p, false);
    const auto b = wrapped.Find(u, p, true);
    ASSERT_EQ(a.size(), b.size());
    std::size_t all = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      auto order = [](const ObjectCell& l, const ObjectCell& r) {
        return std::tie(l.x, l.y, l.z) < std::tie(r.x, r.y, r.z);
      };
      std::vector<ObjectCell> x(a[i].begin(), a[i].end()), y(b[i].begin(), b[i].end());
      std::sort(x.begin(), x.end(), order);
      std::sort(y.begin(), y.end(), order);
      ASSERT_EQ(x.size(), y.size()) << "object " << i;
      for (std::size_t k = 0; k < x.size(); ++k)
        ASSERT_TRUE(x[k].x == y[k].x && x[k].y == y[k].y && x[k].z == y[k].z && x[k].state == y[k].state);
      all += x.size();
    }
    EXPECT_EQ(all, cells.size());
  }
}

std::string CodeOf(const std::vector<ObjectCell>& cells, bool wrapped = false) {
  const sim::Universe& u = UniverseOf(cells);
  census::Pattern p;
  census::TakePattern(u, p);
  census::ObjectFinder finder;
  const auto& objects = finder.Find(u, p, wrapped);
  EXPECT_EQ(objects.size(), 1u);
  return objects.empty() ? "" : census::ObjectCode(objects[0]);
}

// A random 26-connected object of up to `cells` cells inside a box of `side`.
std::vector<ObjectCell> RandomObject(std::mt19937& random, int cells, int side, int states) {
  std::uniform_int_distribution<int> step(-1, 1), pick(1, states);
  std::vector<ObjectCell> object{{1, 1, 1, static_cast<sim::CellState>(pick(random))}};
  for (int tries = 0; static_cast<int>(object.size()) < cells && tries < 50 * cells; ++tries) {
    const ObjectCell from = object[std::uniform_int_distribution<std::size_t>(0, object.size() - 1)(random)];
    const ObjectCell c{from.x + step(random), from.y + step(random), from.z + step(random),
                       static_cast<sim::CellState>(pick(random))};
    if (c.x < 1 || c.y < 1 || c.z < 1 || c.x > side || c.y > side || c.z > side) continue;
    if (std::none_of(object.begin(), object.end(), [&](const ObjectCell& o) { return o.x == c.x && o.y == c.y && o.z == c.z; }))
      object.push_back(c);
  }
  return object;
}

TEST(ObjectCodes, SameForEveryTurnMirrorAndPlace) {
  std::mt19937 random(2024);
  for (int round = 0; round < 40; ++round) {
    const std::vector<ObjectCell> object = RandomObject(random, 2 + round % 14, 2 + round % 5, 1 + round % 3);
    const std::string code = CodeOf(object);
    SCOPED_TRACE(code);
    EXPECT_EQ(code.substr(0, code.find('-')), std::to_string(object.size()));
    std::uniform_int_distribution<int> place(1, 20);
    for (int turn = 0; turn < 48; ++turn)
      ASSERT_EQ(CodeOf(Turned(object, turn, {place(random), place(random), place(random)})), code) << "turn " << turn;
  }
}

TEST(ObjectCodes, RebuildTheObject) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const std::vector<ObjectCell> object = RandomObject(random, 1 + round, 1 + round % 8, 1 + round % 3);
    const std::string code = CodeOf(object);
    SCOPED_TRACE(code);
    census::Pattern rebuilt;
    std::string why;
    ASSERT_TRUE(census::DecodeObject(code, rebuilt, why)) << why;
    EXPECT_EQ(rebuilt.low, (std::array<int, 3>{1, 1, 1}));
    static sim::Universe universe;
    census::PutPattern(rebuilt, {3, 4, 5}, universe);
    census::Pattern placed;
    census::TakePattern(universe, placed);
    EXPECT_EQ(placed.size, rebuilt.size);
    EXPECT_EQ(placed.population, rebuilt.population);
    census::ObjectFinder finder;
    const auto& objects = finder.Find(universe, placed, false);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(census::ObjectCode(objects[0]), code);
    // A turned copy is the same object: the rebuilt one is one of the 48.
    const std::vector<ObjectCell> back = Turned(objects[0], 0, {1, 1, 1});
    std::multiset<int> states, originalStates;
    for (const ObjectCell& c : back) states.insert(c.state);
    for (const ObjectCell& c : object) originalStates.insert(c.state);
    EXPECT_EQ(states, originalStates);
  }
}

TEST(ObjectCodes, TellApartWhatDiffers) {
  const std::vector<ObjectCell> ell = {{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}, {3, 2, 1, 1}};
  struct Case {
    const char* name;
    std::vector<ObjectCell> cells;
  } cases[] = {
      {"an L", ell},
      {"the L's corner red", {{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 2}, {3, 2, 1, 1}}},
      {"the L's end red", {{1, 1, 1, 2}, {2, 1, 1, 1}, {3, 1, 1, 1}, {3, 2, 1, 1}}},
      {"a line", {{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}, {4, 1, 1, 1}}},
      {"a square", {{1, 1, 1, 1}, {2, 1, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}}},
      {"a T", {{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}, {2, 2, 1, 1}}},
      {"an S", {{1, 1, 1, 1}, {2, 1, 1, 1}, {2, 2, 1, 1}, {3, 2, 1, 1}}},
      {"a skew of corners", {{1, 1, 1, 1}, {2, 2, 2, 1}, {3, 3, 3, 1}, {4, 4, 4, 1}}},
      {"a bent skew", {{1, 1, 1, 1}, {2, 2, 2, 1}, {3, 3, 3, 1}, {4, 4, 2, 1}}},
      {"green", {{1, 1, 1, 3}, {2, 1, 1, 3}, {3, 1, 1, 3}, {3, 2, 1, 3}}},
  };
  std::set<std::string> codes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(codes.insert(CodeOf(c.cells)).second) << CodeOf(c.cells);
  }
}

TEST(ObjectCodes, AsWritten) {
  struct Case {
    const char* name;
    std::vector<ObjectCell> cells;
    const char* code;
  } cases[] = {
      {"one cell", {{9, 9, 9, 2}}, "1-1x1x1-2"},
      {"a block of eight", {{1, 1, 1, 1}, {1, 1, 2, 1}, {1, 2, 1, 1}, {1, 2, 2, 1}, {2, 1, 1, 1}, {2, 1, 2, 1},
                            {2, 2, 1, 1}, {2, 2, 2, 1}}, "8-2x2x2-11111111"},
      // Of the turns with the box 1 x 2 x 2, the cells 3 0 0 1 come last in byte order; two dead
      // cells are a.
      {"an edge apart, blue and green", {{4, 4, 4, 1}, {4, 5, 5, 3}}, "2-1x2x2-3a1"},
      // Twelve dead cells between each two: k.
      {"a corner chain of three", {{1, 1, 1, 1}, {2, 2, 2, 1}, {3, 3, 3, 1}}, "3-3x3x3-1k1k1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodeOf(c.cells), c.code);
  }
}

// Wrapped, an object across the faces has the code it has in the middle; one that winds round
// the universe is taken as it lies.
TEST(ObjectCodes, AcrossTheFacesOfAWrappedUniverse) {
  const std::vector<ObjectCell> middle = {{14, 14, 14, 1}, {15, 14, 14, 2}, {15, 15, 15, 1}, {16, 16, 14, 3}};
  const std::string code = CodeOf(middle);
  std::vector<ObjectCell> across;
  for (ObjectCell c : middle) {
    c.x = (c.x - 15 + 28) % 28 + 1;   // 14 -> 28, 15 -> 1, 16 -> 2
    c.z = (c.z - 14 + 28) % 28 + 1;
    across.push_back(c);
  }
  EXPECT_EQ(CodeOf(across, true), code);

  std::vector<ObjectCell> ring;
  for (int x = 1; x <= 28; ++x) ring.push_back({x, 5, 5, 1});
  EXPECT_EQ(CodeOf(ring, true), "28-1x1x28-" + std::string(28, '1'));
}

TEST(ObjectCodes, TextsThatAreNoCodes) {
  for (const char* text : {"", "8", "8-2x2x2", "8-2x2-11111111", "8-2x2x2-1111111",   // seven cells said eight
                           "1-0x1x1-1", "1-29x1x1-1", "1-1x1x1-4", "1-1x1x1-12", "2-1x1x3-1a1", "1-1x1x1-1-",
                           "x-1x1x1-1", "0-1x1x1-", "1-1x1x1-A", "-1-1x1x1-1"}) {
    SCOPED_TRACE(text);
    census::Pattern object;
    std::string why;
    EXPECT_FALSE(census::DecodeObject(text, object, why));
    EXPECT_NE(why, "");
  }
}

// Runs of dead cells longer than a letter holds, and the rebuilt cells where the code puts them.
TEST(ObjectCodes, RunsOfDeadCells) {
  const std::vector<ObjectCell> ends = {{1, 1, 1, 1}, {1, 2, 28, 2}};   // 54 dead cells between
  const std::string code = census::ObjectCode(ends);
  EXPECT_EQ(code, "2-1x2x28-2zz1");   // red first: the cells that come last in byte order
  census::Pattern object;
  std::string why;
  ASSERT_TRUE(census::DecodeObject(code, object, why)) << why;
  ASSERT_EQ(object.cells.size(), 56u);
  for (std::size_t i = 0; i < 56; ++i) EXPECT_EQ(object.cells[i], i == 0 ? 2 : i == 55 ? 1 : 0) << i;

  ASSERT_TRUE(census::DecodeObject("2-1x1x28-1y1", object, why)) << why;
  EXPECT_EQ(object.cells[27], 1);
  EXPECT_FALSE(census::DecodeObject("2-1x1x28-1z1", object, why));   // 29 cells in a box of 28
}

}  // namespace
