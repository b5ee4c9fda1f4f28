// The dialog's decisions on plain values: the priority exchange, the active-rule count, the cell
// value limits and the number pad of the operand step.
#include "dialogs/detail/rule_editing.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Results = std::array<std::uint8_t, 4>;

sim::RuleGroup GroupWithResults(const Results& results) {
  sim::RuleGroup group{};
  for (int i = 0; i < 4; ++i)
    group.rules[i] = sim::Rule{std::uint8_t(i % 2), 2, 3, std::uint8_t(10 + i), 4, results[i], std::uint8_t(i)};
  return group;
}

Results ResultsOf(const sim::RuleGroup& group) {
  Results r{};
  for (int i = 0; i < 4; ++i) r[i] = group.rules[i].result;
  return r;
}

TEST(ExchangePriorityTest, FourPressesOnRowOneWalkTheResultsThroughThePermutations) {
  sim::RuleGroup group = GroupWithResults({0, 1, 2, 3});
  const Results expected[] = {{1, 0, 2, 3}, {2, 0, 1, 3}, {3, 0, 1, 2}, {0, 3, 1, 2}};
  const int partners[] = {2, 3, 4, 2};
  for (int press = 0; press < 4; ++press) {
    EXPECT_EQ(dialogs::ExchangePriority(group, 1), partners[press]) << "press " << press + 1;
    EXPECT_EQ(ResultsOf(group), expected[press]) << "press " << press + 1;
  }
  // Conditions and on/off states stay in their rows.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(group.rules[i].active, i % 2);
    EXPECT_EQ(group.rules[i].a, 10 + i);
    EXPECT_EQ(group.rules[i].value, i);
  }
}

struct ExchangeCase {
  Results before;
  int row;
  Results after;
  int partner;
};

class ExchangePriorityCases : public testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangePriorityCases, ExchangesWithTheFirstRowHoldingTheNewResult) {
  const ExchangeCase& c = GetParam();
  sim::RuleGroup group = GroupWithResults(c.before);
  EXPECT_EQ(dialogs::ExchangePriority(group, c.row), c.partner);
  EXPECT_EQ(ResultsOf(group), c.after);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExchangePriorityCases,
                         testing::Values(ExchangeCase{{0, 1, 2, 3}, 4, {3, 1, 2, 0}, 1},  // 3 wraps to 0
                                         ExchangeCase{{0, 1, 2, 3}, 2, {0, 2, 1, 3}, 3},
                                         ExchangeCase{{3, 2, 1, 0}, 3, {3, 1, 2, 0}, 2},
                                         // Foreign files: a result above 3 wraps to 0; no holder of the new result
                                         // leaves the others alone and names row 4.
                                         ExchangeCase{{7, 1, 2, 3}, 1, {0, 1, 2, 3}, 4},
                                         ExchangeCase{{0, 0, 0, 0}, 1, {1, 0, 0, 0}, 4},
                                         ExchangeCase{{0, 1, 1, 3}, 1, {1, 0, 1, 3}, 2},  // the first holder only
                                         ExchangeCase{{2, 2, 9, 9}, 4, {2, 2, 9, 0}, 4}));

TEST(ActiveRuleCountTest, CountsEveryGroupAndAnyNonZeroByte) {
  sim::RuleTable table{};
  EXPECT_EQ(dialogs::ActiveRuleCount(table), 0);
  table.groups[4].rules[3].active = 1;
  table.groups[0].rules[0].active = 200;
  EXPECT_EQ(dialogs::ActiveRuleCount(table), 2);
  for (sim::RuleGroup& g : table.groups)
    for (sim::Rule& r : g.rules) r.active = 1;
  EXPECT_EQ(dialogs::ActiveRuleCount(table), 20);
}

TEST(CellValueTest, StepsByOneBetweenZeroAndNine) {
  EXPECT_EQ(dialogs::RaisedCellValue(0), 1);
  EXPECT_EQ(dialogs::RaisedCellValue(8), 9);
  EXPECT_EQ(dialogs::RaisedCellValue(9), 9);
  EXPECT_EQ(dialogs::LoweredCellValue(9), 8);
  EXPECT_EQ(dialogs::LoweredCellValue(1), 0);
  EXPECT_EQ(dialogs::LoweredCellValue(0), 0);
  // A foreign file's value above 9 can only come down.
  EXPECT_EQ(dialogs::RaisedCellValue(200), 200);
  EXPECT_EQ(dialogs::LoweredCellValue(200), 199);
}

constexpr std::uint8_t A = dialogs::kPadKeyA, B = dialogs::kPadKeyB;

struct PadCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  std::vector<bool> shown;  // per key: whether the entry is shown anew
  std::uint8_t a, b;        // what "Ok" stores
};

class PadTest : public testing::TestWithParam<PadCase> {};

TEST_P(PadTest, KeepsTheLastTwoDigitsOfEachOperand) {
  const PadCase& c = GetParam();
  dialogs::OperandEntry pad;
  for (std::size_t i = 0; i < c.keys.size(); ++i)
    EXPECT_EQ(dialogs::PressPadKey(pad, c.keys[i]), c.shown[i]) << "key " << i + 1;
  std::uint8_t a = 77, b = 77;
  dialogs::FinishOperands(pad, a, b);
  EXPECT_EQ(a, c.a);
  EXPECT_EQ(b, c.b);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PadTest,
    testing::Values(PadCase{"NoKey", {}, {}, 0, 0}, PadCase{"OneTwoThree", {1, 2, 3}, {true, true, true}, 23, 0},
                    PadCase{"NineNineNine", {9, 9, 9}, {true, true, true}, 99, 0},
                    PadCase{"FiveThenZero", {5, 0}, {true, true}, 50, 0},
                    PadCase{"AWhileEditingA", {4, A, 2}, {true, false, true}, 42, 0},
                    PadCase{"BWhileEditingB", {B, 6, B, 1}, {true, true, false, true}, 0, 61},
                    PadCase{"BothOperands", {3, B, 1, 2}, {true, true, true, true}, 3, 12},
                    // Back to A: its digits go on from what was typed, B keeps its own.
                    PadCase{"BackAndForth", {3, B, 1, 2, A, 7, B}, {true, true, true, true, true, true, true}, 37, 12},
                    PadCase{"OkWhileEditingA", {8, B, 5, A}, {true, true, true, true}, 8, 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
