/*
 * Checks the simulation's global state: what start-up puts into it, what each reset changes or
 * leaves alone, and how the rule table lies in memory. The reset tests first fill their target
 * with a byte pattern, so that a field the reset skips shows up. All tests share the same globals,
 * so each one that depends on values sets them itself, by start-up or by that pattern.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "sim/model.h"
#include "sim_fixture.h"

namespace {

using namespace sim;

TEST(ModelDefaults, StartUpSetsExtentsOptionsFlagsAndCellValues) {
  simtest::StartUp();
  EXPECT_EQ(universe.extents.x, 15);
  EXPECT_EQ(universe.extents.y, 15);
  EXPECT_EQ(universe.extents.z, 15);
  EXPECT_EQ(displayOptions.gridShown, 0);
  EXPECT_NE(displayOptions.cellFrames, 0);
  EXPECT_NE(displayOptions.infiniteUniverse, 0);
  EXPECT_EQ(runFlags.quitRequested, 0);
  EXPECT_EQ(runFlags.abortRequested, 0);
  EXPECT_NE(runFlags.waitEachGeneration, 0);
  EXPECT_EQ(runFlags.fullScreen, 0);
  EXPECT_EQ(generationCounter, 0);
  const std::uint8_t expectedValues[4] = {0, 1, 2, 3};
  for (CellState s = Dead; s <= Green; ++s) EXPECT_EQ(CellValue(s), expectedValues[s]) << int(s);
}

// Together the four rules map a living count of 0, 1, 2 or 3 to the result of the same number:
// rule 3 has a = 2 and result 2. Groups 2 to 5 hold the same results but stay inactive.
TEST(ModelDefaults, StartUpRuleSetIsTheFourGlobalLivingCountRules) {
  simtest::StartUp();
  for (int j = 1; j <= 4; ++j) {
    const Rule& r = RuleAt(1, j);
    EXPECT_NE(r.active, 0) << j;
    EXPECT_EQ(r.quantity, QuantityLiving) << j;
    EXPECT_EQ(r.op, OperatorEqual) << j;
    EXPECT_EQ(r.a, j - 1) << j;
    EXPECT_EQ(r.b, 0) << j;
    EXPECT_EQ(r.result, j - 1) << j;
  }
  for (int g = 2; g <= 5; ++g) {
    for (int j = 1; j <= 4; ++j) {
      const Rule& r = RuleAt(g, j);
      EXPECT_EQ(r.active, 0) << g << "/" << j;
      EXPECT_EQ(r.quantity, 0) << g << "/" << j;
      EXPECT_EQ(r.op, 0) << g << "/" << j;
      EXPECT_EQ(r.a, 0) << g << "/" << j;
      EXPECT_EQ(r.b, 0) << g << "/" << j;
      EXPECT_EQ(r.result, j - 1) << g << "/" << j;
    }
  }
}

// Byte i becomes seed + 37 i modulo 256. As 37 is odd, 256 bytes in a row all differ, so a value
// moved to a neighbouring record is noticed. With seed 11, byte 6, the value of rule (1, 1), is
// 233.
void Scribble(void* object, std::size_t size, std::uint8_t seed) {
  auto* bytes = static_cast<std::uint8_t*>(object);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + 37 * i);
}

TEST(ModelResets, RuleTableResetClearsEveryRuleButKeepsTheValueBytes) {
  Scribble(&ruleTable, sizeof ruleTable, 11);
  // Copied after the pattern and before the reset, as the value bytes must come through unchanged
  // while the other six fields are set anew.
  RuleTable before = ruleTable;
  ResetRuleTable();
  for (int g = 1; g <= 5; ++g) {
    for (int j = 1; j <= 4; ++j) {
      const Rule& r = RuleAt(g, j);
      const Rule& old = before.groups[g - 1].rules[j - 1];
      EXPECT_EQ(r.active, 0);
      EXPECT_EQ(r.quantity, 0);
      EXPECT_EQ(r.op, 0);
      EXPECT_EQ(r.a, 0);
      EXPECT_EQ(r.b, 0);
      EXPECT_EQ(r.result, j - 1) << g << "/" << j;
      EXPECT_EQ(r.value, old.value) << g << "/" << j;
    }
  }
}

TEST(ModelResets, NeighbourhoodResetTurnsOnFacesEdgesCornersWithoutCentre) {
  Scribble(&neighbourhoodTable, sizeof neighbourhoodTable, 0);
  // Any length other than 1 would do here; it makes the reset of the cycle length visible.
  neighbourhoodCycleLength = 3;
  ResetNeighbourhoods();
  for (const NeighbourhoodEntry& e : neighbourhoodTable.entries) {
    EXPECT_NE(e.face, 0);
    EXPECT_NE(e.edge, 0);
    EXPECT_NE(e.corner, 0);
    EXPECT_EQ(e.centre, 0);
  }
  EXPECT_EQ(neighbourhoodCycleLength, 1);
}

TEST(ModelResets, ClearUniverseEmptiesBothGridsIncludingSlotsOutsideTheExtents) {
  Scribble(universe.current.data(), universe.current.size(), 1);
  Scribble(universe.next.data(), universe.next.size(), 2);
  // With x at 4 and y at 7 many slots lie outside the extents, and the loop below still expects
  // them dead. The three different numbers also show that clearing keeps each extent.
  universe.extents = UniverseExtents{4, 7, 28};
  ClearUniverse();
  for (int i = 0; i < kGridSlots; ++i) {
    ASSERT_EQ(universe.current[i], Dead) << i;
    ASSERT_EQ(universe.next[i], Dead) << i;
  }
  EXPECT_EQ(universe.extents.x, 4);
  EXPECT_EQ(universe.extents.y, 7);
  EXPECT_EQ(universe.extents.z, 28);
}

// The configuration file is the table's 140 bytes: rule (g, j) is record 4 (g - 1) + j, and
// within a record the fields come in the order active, quantity, operator, a, b, result, value.
TEST(ModelLayout, RuleTableBytesAreInFileOrder) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(&ruleTable);
  for (int g = 1; g <= 5; ++g) {
    for (int j = 1; j <= 4; ++j) {
      const Rule& r = RuleAt(g, j);
      // Records are 7 bytes with no padding: rule (2, 3) starts at 7 * (4 + 2) = 42, and the last,
      // (5, 4), at 133, so its value is byte 139.
      const std::ptrdiff_t record = 7 * (4 * (g - 1) + (j - 1));
      EXPECT_EQ(&r.active - base, record + 0);
      EXPECT_EQ(&r.quantity - base, record + 1);
      EXPECT_EQ(&r.op - base, record + 2);
      EXPECT_EQ(&r.a - base, record + 3);
      EXPECT_EQ(&r.b - base, record + 4);
      EXPECT_EQ(&r.result - base, record + 5);
      EXPECT_EQ(&r.value - base, record + 6);
    }
  }
}

TEST(ModelLayout, CellValuesAreTheGlobalGroupsValueBytes) {
  simtest::StartUp();
  for (CellState s = Dead; s <= Green; ++s) {
    // States count from 0 and rules from 1, hence s + 1. The new bytes 40 to 43 must be seen at
    // once, so CellValue has to read the table rather than a copy made at start-up.
    RuleAt(1, s + 1).value = static_cast<std::uint8_t>(40 + s);
    EXPECT_EQ(CellValue(s), 40 + s);
  }
  RuleAt(2, 1).value = 99;   // groups 2..5 carry values that mean nothing
  EXPECT_EQ(CellValue(Dead), 40);
}

}  // namespace
