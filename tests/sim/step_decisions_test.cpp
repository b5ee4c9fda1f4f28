// Which rule tables the step decides by a single count: the tables of one count take the faster
// path only when every rule that can fire follows that count.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/detail/step_decisions.h"
#include "sim/model.h"
#include "sim_fixture.h"

namespace {

using namespace sim;

struct ActiveRule {
  int group, rule;
  std::uint8_t quantity;
};

struct SingleCountCase {
  const char* name;
  std::vector<ActiveRule> rules;           // on top of a table with every rule off
  std::array<std::uint8_t, 4> cellValues;  // dead, blue, red, green
  std::optional<SingleCount> expected;     // none: not a single-count table
};

std::ostream& operator<<(std::ostream& out, const SingleCountCase& c) { return out << c.name; }

class SingleCountTables : public testing::TestWithParam<SingleCountCase> {};

TEST_P(SingleCountTables, AreFoundByTheCountTheirRulesFollow) {
  const SingleCountCase& c = GetParam();
  simtest::StartUp();
  ResetRuleTable();
  for (const ActiveRule& r : c.rules) simtest::SetRule(r.group, r.rule, r.quantity, OperatorEqual, 1, 0, Blue);
  for (CellState s = Dead; s <= Green; ++s) CellValue(s) = c.cellValues[s];
  SingleCount found{};
  ASSERT_EQ(FollowsSingleCount(ruleTable, found), c.expected.has_value());
  if (c.expected) {
    EXPECT_EQ(found, *c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleCountTables,
    testing::Values(
        SingleCountCase{"everyRuleOff", {}, {0, 1, 2, 3}, SingleCount::Living},
        SingleCountCase{"livingAndDead", {{1, 1, QuantityLiving}, {5, 2, QuantityDead}}, {0, 1, 2, 3},
                        SingleCount::Living},
        SingleCountCase{"blueOnly", {{2, 4, QuantityBlue}, {1, 3, QuantityBlue}}, {0, 1, 2, 3}, SingleCount::Blue},
        SingleCountCase{"livingAndGreen", {{1, 1, QuantityLiving}, {4, 1, QuantityGreen}}, {0, 1, 2, 3}, std::nullopt},
        SingleCountCase{"totalWithTheStartUpValues", {{1, 1, QuantityTotalValue}}, {0, 1, 2, 3}, std::nullopt},
        SingleCountCase{"totalWithColoursAlike", {{1, 1, QuantityTotalValue}, {3, 1, QuantityDead}}, {5, 2, 2, 2},
                        SingleCount::Living},
        SingleCountCase{"totalWithOnlyRedApart", {{1, 2, QuantityTotalValue}, {2, 1, QuantityRed}}, {4, 4, 9, 4},
                        SingleCount::Red},
        SingleCountCase{"totalWithOnlyGreenApart", {{1, 2, QuantityTotalValue}}, {4, 4, 4, 7}, SingleCount::Green},
        SingleCountCase{"totalWithTwoColoursApart", {{1, 2, QuantityTotalValue}}, {4, 5, 4, 7}, std::nullopt},
        SingleCountCase{"totalWithEveryValueAlikeFollowsNothing",
                        {{1, 2, QuantityTotalValue}, {2, 2, QuantityGreen}}, {6, 6, 6, 6}, SingleCount::Green},
        // Values above 9 come only from foreign files; the total keeps its low 8 bits.
        SingleCountCase{"totalDifferencesModulo256", {{1, 2, QuantityTotalValue}}, {200, 200, 200, 72},
                        SingleCount::Green},
        SingleCountCase{"quantityOutOfRangeNeverFires", {{1, 1, 0}, {1, 2, 7}, {1, 3, QuantityBlue}}, {0, 1, 2, 3},
                        SingleCount::Blue}),
    [](const testing::TestParamInfo<SingleCountCase>& info) { return std::string(info.param.name); });

// A single-count table as steps: the counts at which the entry changes, or none kept (-1) where
// there are more than the steps hold.
struct CountStepsCase {
  const char* name;
  std::uint8_t op, a, b;   // one Global rule on the living count, result blue
  std::vector<int> stepsAt;
  bool tooMany;
};

std::ostream& operator<<(std::ostream& out, const CountStepsCase& c) { return out << c.name; }

class CountSteps : public testing::TestWithParam<CountStepsCase> {};

TEST_P(CountSteps, MarkWhereTheEntryChanges) {
  const CountStepsCase& c = GetParam();
  simtest::StartUp();
  ResetRuleTable();
  simtest::SetRule(1, 1, QuantityLiving, c.op, c.a, c.b, Blue);
  const GenerationDecisions& d = DecisionsFor(CurrentStepSetting());   // 26 neighbours
  ASSERT_TRUE(d.singleCount);
  if (c.tooMany) {
    EXPECT_EQ(d.countSteps.steps, -1);
    return;
  }
  ASSERT_EQ(d.countSteps.steps, static_cast<int>(c.stepsAt.size()));
  std::uint8_t entry = d.countSteps.first;
  int k = 0;
  for (int v = 0; v < kSingleCountEntries; ++v) {
    if (k < d.countSteps.steps && d.countSteps.at[k] == v) entry = static_cast<std::uint8_t>(entry ^ d.countSteps.change[k++]);
    EXPECT_EQ(entry, d.byCount[v]) << "count " << v;
  }
  for (std::size_t i = 0; i < c.stepsAt.size(); ++i) EXPECT_EQ(d.countSteps.at[i], c.stepsAt[i]) << "step " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountSteps,
    testing::Values(
        // Beyond the 26 neighbours every entry keeps every state again.
        CountStepsCase{"equal", OperatorEqual, 5, 0, {5, 6}, false},
        CountStepsCase{"greater", OperatorGreater, 20, 0, {21, 27}, false},
        CountStepsCase{"neverBeyondNeighbours", OperatorGreater, 30, 0, {}, false},
        CountStepsCase{"alternating", OperatorModulo, 2, 0, {}, true}),
    [](const testing::TestParamInfo<CountStepsCase>& info) { return std::string(info.param.name); });

}  // namespace
