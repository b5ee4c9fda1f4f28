// The fast step against the plain one, generation by generation, on random models: universes
// with cells above the extents, any extents 1..28 (28 often), every combination of neighbourhood
// flags, cycle lengths 1..4 near the counter's wrap, both boundary modes, and rule tables with
// fields out of range and cell values above 9; a third of the tables follow a single count, or
// all but one rule do. Every case runs at each vector width the processor has, with and without
// the per-cell hook. Seeds are fixed so that a failure can be replayed.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sim/detail/step_decisions.h"
#include "sim/detail/step_plain.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/step.h"
#include "sim_fixture.h"

namespace {

using namespace sim;

struct ModelState {
  Universe universe;
  RuleTable rules;
  NeighbourhoodTable neighbourhoods;
  std::uint8_t cycleLength;
  std::int16_t counter;
  DisplayOptions options;

  static ModelState Take() {
    return ModelState{sim::universe, ruleTable, neighbourhoodTable, neighbourhoodCycleLength, generationCounter,
                      displayOptions};
  }
  void Put() const {
    sim::universe = universe;
    ruleTable = rules;
    neighbourhoodTable = neighbourhoods;
    neighbourhoodCycleLength = cycleLength;
    generationCounter = counter;
    displayOptions = options;
  }
};

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool Chance(int percent) { return Between(0, 99) < percent; }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Between(0, 255)); }

 private:
  std::mt19937 engine_;
};

std::uint8_t RandomOperand(Random& r) {
  if (r.Chance(10)) return r.Byte();
  if (r.Chance(60)) return static_cast<std::uint8_t>(r.Between(0, 30));
  return static_cast<std::uint8_t>(r.Between(0, 99));
}

void RandomRules(Random& r) {
  for (int g = 1; g <= kGroupCount; ++g) {
    for (int j = 1; j <= kRulesPerGroup; ++j) {
      Rule& rule = RuleAt(g, j);
      rule.active = r.Chance(60) ? static_cast<std::uint8_t>(r.Between(1, 255)) : 0;
      rule.quantity = static_cast<std::uint8_t>(r.Chance(90) ? r.Between(1, 6) : r.Chance(50) ? 0 : r.Between(7, 255));
      rule.op = static_cast<std::uint8_t>(r.Chance(90) ? r.Between(1, 8) : r.Chance(50) ? 0 : r.Between(9, 255));
      rule.a = RandomOperand(r);
      rule.b = RandomOperand(r);
      if (rule.op == OperatorModulo && r.Chance(70) && rule.a == 0) rule.a = 1;
      rule.result = static_cast<std::uint8_t>(r.Chance(92) ? r.Between(0, 3) : r.Between(4, 255));
      rule.value = static_cast<std::uint8_t>(r.Chance(80) ? r.Between(0, 9) : r.Between(10, 255));
    }
  }
}

// Rules that all follow one count, the total value among them through cell values that make it
// follow that count; with `spoilt`, one more active rule follows another count. Returns whether
// the table follows a single count, and which.
bool RandomSingleCountRules(Random& r, bool spoilt, SingleCount& count) {
  RandomRules(r);
  count = static_cast<SingleCount>(r.Between(0, 3));
  const std::uint8_t dead = static_cast<std::uint8_t>(r.Between(0, 9));
  const std::uint8_t apart = static_cast<std::uint8_t>((dead + r.Between(1, 9)) % 10);
  // Living: blue, red and green alike and apart from dead; a colour: the other two as dead.
  CellValue(Dead) = dead;
  for (CellState state = Blue; state <= Green; ++state) {
    const bool followed = count == SingleCount::Living || static_cast<int>(count) == state;
    CellValue(state) = followed ? apart : dead;
  }
  const auto quantityOf = [&](SingleCount c, bool totalToo) -> std::uint8_t {
    if (totalToo && r.Chance(25)) return QuantityTotalValue;
    switch (c) {
      case SingleCount::Blue: return QuantityBlue;
      case SingleCount::Red: return QuantityRed;
      case SingleCount::Green: return QuantityGreen;
      default: return r.Chance(50) ? QuantityLiving : QuantityDead;
    }
  };
  for (int g = 1; g <= kGroupCount; ++g) {
    for (int j = 1; j <= kRulesPerGroup; ++j) RuleAt(g, j).quantity = quantityOf(count, true);
  }
  RuleAt(kGlobalGroup, 1).active = 1;
  if (!spoilt) return true;
  Rule& odd = RuleAt(r.Between(2, kGroupCount), r.Between(1, kRulesPerGroup));
  odd.active = 1;
  odd.quantity = quantityOf(static_cast<SingleCount>((static_cast<int>(count) + r.Between(1, 3)) % 4), false);
  return false;
}

// The largest extent comes up often on each axis: at 28 x 28 the step reads the grid's last row
// from plane 29 in the unbounded mode.
void RandomUniverse(Random& r) {
  const auto extent = [&] { return static_cast<std::uint8_t>(r.Chance(25) ? kMaxExtent : r.Between(1, kMaxExtent)); };
  universe.extents = UniverseExtents{extent(), extent(), extent()};
  const int density = r.Between(5, 80);
  const bool foreignBytes = r.Chance(10);
  for (int i = 0; i < kGridSlots; ++i) {
    CellState s = r.Chance(density) ? static_cast<CellState>(r.Between(1, 3)) : Dead;
    if (foreignBytes && r.Chance(2)) s = r.Byte();
    universe.current[i] = s;
    universe.next[i] = s;
  }
}

void RandomNeighbourhoods(Random& r, int caseIndex) {
  for (int e = 0; e < kNeighbourhoodEntries; ++e) {
    // Every combination of the four flags comes up in the first entry in turn; flag bytes are
    // any non-zero value now and then.
    const int flags = e == 0 ? caseIndex % 16 : r.Between(0, 15);
    const auto flag = [&](int bit) {
      return static_cast<std::uint8_t>((flags >> bit & 1) ? (r.Chance(80) ? 1 : r.Between(1, 255)) : 0);
    };
    neighbourhoodTable.entries[e] = NeighbourhoodEntry{flag(0), flag(1), flag(2), flag(3)};
  }
  neighbourhoodCycleLength = static_cast<std::uint8_t>(r.Between(1, 4));
  generationCounter = static_cast<std::int16_t>(r.Chance(50) ? 32767 - r.Between(0, 6) : r.Between(-32768, 32767));
}

std::string FirstDifference(const std::array<CellState, kGridSlots>& plain,
                            const std::array<CellState, kGridSlots>& fast) {
  for (int i = 0; i < kGridSlots; ++i) {
    if (plain[i] != fast[i]) {
      std::ostringstream out;
      out << "slot (" << i / 900 << ", " << i / 30 % 30 << ", " << i % 30 << "): plain " << int(plain[i])
          << ", fast " << int(fast[i]);
      return out.str();
    }
  }
  return "none";
}

constexpr std::uint32_t kBaseSeed = 20240611u;
constexpr int kCases = 400;
constexpr int kGenerations = 6;

std::vector<VectorWidth> AvailableWidths() {
  std::vector<VectorWidth> widths;
  for (VectorWidth w : {VectorWidth::Baseline, VectorWidth::Avx2}) {
    if (VectorWidthAvailable(w)) widths.push_back(w);
  }
  return widths;
}

const char* WidthName(VectorWidth w) { return w == VectorWidth::Avx2 ? "AVX2" : "baseline"; }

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
    simtest::StartUp();
    RandomUniverse(r);
    const bool singleCountFamily = c % 3 == 2;
    if (singleCountFamily) {
      SingleCount expected{};
      const bool single = RandomSingleCountRules(r, r.Chance(35), expected);
      SingleCount found{};
      ASSERT_EQ(FollowsSingleCount(ruleTable, found), single) << "seed " << seed;
      if (single) {
        ASSERT_EQ(found, expected) << "seed " << seed;
      }
    } else {
      RandomRules(r);
    }
    RandomNeighbourhoods(r, c);
    displayOptions.infiniteUniverse = static_cast<std::uint8_t>(c % 2 == 0 ? 0 : r.Between(1, 255));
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
