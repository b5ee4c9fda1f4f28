// The fast step against the plain one, generation by generation, on random models: universes
// with cells above the extents, any extents 1..28 (28 often), every combination of neighbourhood
// flags, cycle lengths 1..4 near the counter's wrap, both boundary modes, and rule tables with
// fields out of range and cell values above 9; a third of the tables follow a single count, or
// all but one rule do. Every case runs at each vector width the processor has, with and without
// the per-cell hook. Seeds are fixed so that a failure can be replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sim/detail/step_decisions.h"
#include "sim/detail/step_plain.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/step.h"
#include "sim/world.h"
#include "random_model.h"
#include "sim_fixture.h"

namespace {

using namespace sim;
using namespace simtest;

constexpr std::uint32_t kBaseSeed = 20240611u;
constexpr int kCases = 400;
constexpr int kGenerations = 6;

class FastStepProperty : public testing::Test {
 protected:
  void TearDown() override { UseWidestVectorWidth(); }
};

TEST_F(FastStepProperty, EqualsThePlainStepGenerationByGenerationAtEveryWidth) {
  const std::vector<VectorWidth> widths = AvailableWidths();
  for (VectorWidth w : widths) RecordProperty(WidthName(w), "tested");
  for (int c = 0; c < kCases; ++c) {
    const std::uint32_t seed = kBaseSeed + static_cast<std::uint32_t>(c);
    Random r(seed);
    const RandomRulesKind kind = RandomModel(r, c);
    if (kind.singleCountFamily) {
      SingleCount found{};
      ASSERT_EQ(FollowsSingleCount(ruleTable, found), kind.single) << "seed " << seed;
      if (kind.single) {
        ASSERT_EQ(found, kind.count) << "seed " << seed;
      }
    }
    // Halfway the rules or the cell values change, as the rules dialog might between runs.
    const int mutateAt = r.Between(1, kGenerations - 1);
    const int mutatedRule = r.Between(0, 19);
    const std::uint8_t mutatedByte = r.Byte();
    const int mutatedField = r.Between(0, 6);
    const auto mutate = [&](int generation) {
      if (generation == mutateAt) reinterpret_cast<std::uint8_t*>(&ruleTable)[7 * mutatedRule + mutatedField] = mutatedByte;
    };

    const ModelState start = ModelState::Take();
    std::vector<ModelState> plain;
    ModelState state = start;
    for (int generation = 0; generation < kGenerations; ++generation) {
      state.Put();
      mutate(generation);
      AdvanceGenerationPlain();
      state = ModelState::Take();
      plain.push_back(state);
    }

    for (VectorWidth width : widths) {
      for (bool withHook : {false, true}) {
        ModelState fast = start;
        for (int generation = 0; generation < kGenerations; ++generation) {
          fast.Put();
          mutate(generation);
          ASSERT_TRUE(UseVectorWidth(width));
          AdvanceGeneration(withHook ? simtest::IgnoreCell : nullptr);
          fast = ModelState::Take();
          const ModelState& expected = plain[static_cast<std::size_t>(generation)];
          const bool same = expected.universe.current == fast.universe.current &&
                            expected.universe.next == fast.universe.next && expected.counter == fast.counter;
          ASSERT_TRUE(same) << "seed " << seed << " (case " << c << "), " << WidthName(width) << ", hook "
                            << withHook << ", generation " << generation << ", extents "
                            << int(expected.universe.extents.x) << "x" << int(expected.universe.extents.y) << "x"
                            << int(expected.universe.extents.z) << ", unbounded "
                            << int(expected.options.infiniteUniverse) << ", first difference in current "
                            << FirstDifference(expected.universe.current, fast.universe.current) << ", counters "
                            << expected.counter << "/" << fast.counter;
        }
      }
    }
  }
}

// Soups: a few small boxes of cells in an otherwise dead universe, often against its faces, now
// and then cells in the border slots beyond the extents or bytes outside 0..3, under the
// start-up rules, a life-like rule, random single-count tables and random tables (many of which
// do not keep a dead cell with no living neighbour dead), any neighbourhoods and cycles, both
// boundary modes. A World advanced generation by generation, which computes only the region
// around its living cells where the rules allow, against the plain step, at every width; on the
// way the rules change, and the extents, the boundary mode or the cells with the counter, as a
// front end might change them between generations.
TEST_F(FastStepProperty, RestrictedToTheLivingRegionEqualsThePlainStep) {
  constexpr int kSoups = 240;
  constexpr int kSoupGenerations = 8;
  const std::vector<VectorWidth> widths = AvailableWidths();
  int restricted = 0, whole = 0;
  for (int c = 0; c < kSoups; ++c) {
    const std::uint32_t seed = kBaseSeed + 50000u + static_cast<std::uint32_t>(c);
    Random r(seed);
    StartUp();
    RandomSoup(r);
    SingleCount count{};
    switch (c % 4) {
      case 0: break;   // the start-up rules
      case 1: LifeLikeRules(r); break;
      case 2: RandomSingleCountRules(r, r.Chance(35), count); break;
      default: RandomRules(r); break;
    }
    if (r.Chance(60)) RandomNeighbourhoods(r, c);
    displayOptions.infiniteUniverse = static_cast<std::uint8_t>(c % 2);
    const World start = ProgramWorld();
    const int changeAt = r.Between(1, kSoupGenerations - 1);
    const int change = r.Between(0, 4);
    const std::uint32_t changeSeed = seed + 1u;
    // Applied alike to the World advanced and to the plain one, from its own seed.
    const auto changeBetween = [&](World& w) {
      Random d(changeSeed);
      switch (change) {
        case 0: reinterpret_cast<std::uint8_t*>(&w.rules)[d.Between(0, 139)] = d.Byte(); break;
        case 1: {
          // Raised, so that cells left beyond the extents come in, or set anew.
          UniverseExtents& e = w.universe.extents;
          const bool raised = d.Chance(60);
          for (std::uint8_t* extent : {&e.x, &e.y, &e.z}) {
            *extent = static_cast<std::uint8_t>(d.Between(raised ? *extent : 1, kMaxExtent));
          }
          break;
        }
        case 2: w.wrapped = !w.wrapped; break;
        case 3: {
          const int slot = SlotIndex(d.Between(1, w.universe.extents.x), d.Between(1, w.universe.extents.y),
                                     d.Between(1, w.universe.extents.z));
          w.universe.current[slot] = w.universe.next[slot] = Blue;
          w.generationCounter = static_cast<std::int16_t>(w.generationCounter + d.Between(1, 100));
          break;
        }
        default: break;
      }
    };
    std::vector<World> plain;
    World reference = start;
    for (int generation = 0; generation < kSoupGenerations; ++generation) {
      if (generation == changeAt) changeBetween(reference);
      AdvancePlain(reference);
      plain.push_back(reference);
    }
    for (VectorWidth width : widths) {
      ASSERT_TRUE(UseVectorWidth(width));
      World fast = start;
      for (int generation = 0; generation < kSoupGenerations; ++generation) {
        if (generation == changeAt) changeBetween(fast);
        Advance(fast);
        (fast.region.known ? restricted : whole) += 1;
        const World& expected = plain[static_cast<std::size_t>(generation)];
        const bool same = expected.universe.current == fast.universe.current &&
                          expected.universe.next == fast.universe.next &&
                          expected.generationCounter == fast.generationCounter;
        ASSERT_TRUE(same) << "seed " << seed << " (soup " << c << "), " << WidthName(width) << ", generation "
                          << generation << ", extents " << int(expected.universe.extents.x) << "x"
                          << int(expected.universe.extents.y) << "x" << int(expected.universe.extents.z)
                          << ", wrapped " << expected.wrapped << ", change " << change << " at " << changeAt
                          << ", first difference in current "
                          << FirstDifference(expected.universe.current, fast.universe.current);
      }
    }
  }
  // Both ways of computing a generation came up.
  EXPECT_GT(restricted, kSoups);
  EXPECT_GT(whole, kSoups);
}

// Single-count tables with faces, edges and corners all counted, the box count deciding: each
// kind of table the step tells apart, with the centre counted or not, in both boundary modes, on
// random universes (now and then with foreign bytes), at every width against the plain step.
struct ActiveRuleSpec {
  int group, rule;
  std::uint8_t quantity, op, a, b, result;
};

struct BoxTableCase {
  const char* name;
  std::vector<ActiveRuleSpec> rules;   // on top of a table with every rule off
  bool classes;                        // at most four distinct entries that change a state
  bool changesAbove15;
  // How the baseline width decides it: by the results of the count alone, else by the box
  // entries as steps, else (too many steps) by the ring of x-slabs.
  bool sameResultForEveryState;
  bool boxEntriesAsSteps;
};

std::ostream& operator<<(std::ostream& out, const BoxTableCase& c) { return out << c.name; }

class BoxTables : public testing::TestWithParam<BoxTableCase> {
 protected:
  void TearDown() override { UseWidestVectorWidth(); }
};

TEST_P(BoxTables, EqualThePlainStepAtEveryWidth) {
  const BoxTableCase& c = GetParam();
  for (int variant = 0; variant < 16; ++variant) {
    const std::uint32_t seed = kBaseSeed + 7919u * static_cast<std::uint32_t>(variant);
    Random r(seed);
    simtest::StartUp();
    RandomUniverse(r);
    ResetRuleTable();
    for (const ActiveRuleSpec& rule : c.rules) {
      simtest::SetRule(rule.group, rule.rule, rule.quantity, rule.op, rule.a, rule.b, rule.result);
    }
    const bool centre = variant % 2 == 1;
    simtest::SetEntry(1, 1, 1, 1, centre ? 1 : 0);
    displayOptions.infiniteUniverse = static_cast<std::uint8_t>(variant / 2 % 2);
    const GenerationDecisions& tables = DecisionsFor(CurrentStepSetting());
    ASSERT_TRUE(tables.singleCount);
    ASSERT_EQ(tables.boxClasses, c.classes) << "centre " << centre;
    ASSERT_EQ(tables.boxChangesAbove15, c.changesAbove15) << "centre " << centre;
    ASSERT_EQ(tables.sameResultForEveryState, c.sameResultForEveryState) << "centre " << centre;
    ASSERT_EQ(tables.boxSteps.steps >= 0, c.boxEntriesAsSteps) << "centre " << centre;

    std::vector<ModelState> plain;
    const ModelState start = ModelState::Take();
    for (int generation = 0; generation < kGenerations; ++generation) {
      AdvanceGenerationPlain();
      plain.push_back(ModelState::Take());
    }
    for (VectorWidth width : AvailableWidths()) {
      start.Put();
      ASSERT_TRUE(UseVectorWidth(width));
      for (int generation = 0; generation < kGenerations; ++generation) {
        AdvanceGeneration();
        const ModelState& expected = plain[static_cast<std::size_t>(generation)];
        ASSERT_TRUE(expected.universe.current == universe.current && expected.universe.next == universe.next)
            << WidthName(width) << ", variant " << variant << ", generation " << generation << ", extents "
            << int(universe.extents.x) << "x" << int(universe.extents.y) << "x" << int(universe.extents.z)
            << ", first difference in current " << FirstDifference(expected.universe.current, universe.current);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxTables,
    testing::Values(
        BoxTableCase{"startUp",
                     {{1, 1, QuantityLiving, OperatorEqual, 0, 0, Dead},
                      {1, 2, QuantityLiving, OperatorEqual, 1, 0, Blue},
                      {1, 3, QuantityLiving, OperatorEqual, 2, 0, Red},
                      {1, 4, QuantityLiving, OperatorEqual, 3, 0, Green}},
                     true, false, true, true},
        // Many living neighbours kill; a dead cell with 17 or more becomes blue.
        BoxTableCase{"crowded",
                     {{1, 1, QuantityLiving, OperatorGreater, 17, 0, Dead},
                      {5, 1, QuantityDead, OperatorLess, 10, 0, Blue}},
                     true, true, false, true},
        // Every colour's group takes its own turn at each count: more than four entries.
        BoxTableCase{"manyEntries",
                     {{2, 1, QuantityBlue, OperatorModulo, 3, 1, Red},
                      {3, 1, QuantityBlue, OperatorModulo, 4, 2, Green},
                      {4, 1, QuantityBlue, OperatorModulo, 5, 0, Dead},
                      {5, 1, QuantityBlue, OperatorLess, 9, 0, Blue}},
                     false, true, false, false},
        BoxTableCase{"manyEntriesBelow16",
                     {{2, 1, QuantityGreen, OperatorEqual, 2, 0, Red},
                      {3, 1, QuantityGreen, OperatorEqual, 3, 0, Blue},
                      {4, 1, QuantityGreen, OperatorEqual, 4, 0, Dead},
                      {5, 1, QuantityGreen, OperatorBetween, 4, 9, Green},
                      {1, 1, QuantityGreen, OperatorEqual, 1, 0, Dead}},
                     false, false, false, true}),
    [](const testing::TestParamInfo<BoxTableCase>& info) { return std::string(info.param.name); });

}  // namespace
