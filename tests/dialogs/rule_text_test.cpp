// The condition text of a rule as its button reads, for every operator and the operand widths,
// with the one change it makes to the table; and the labels of quantities, operators and cell
// values.
#include "dialogs/rule_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sim/model.h"

namespace {

struct ConditionCase {
  std::uint8_t op, a, b;
  const char* text;
  std::uint8_t aAfter;  // the rule's A once its text was made
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << "op " << int(c.op) << " a " << int(c.a) << " b " << int(c.b);
}

class RuleConditionTextTest : public testing::TestWithParam<ConditionCase> {};

TEST_P(RuleConditionTextTest, WritesTheConditionAndKeepsModuloTestable) {
  const ConditionCase& c = GetParam();
  sim::ruleTable = {};
  sim::Rule& rule = sim::RuleAt(3, 2);
  rule = sim::Rule{1, sim::QuantityRed, c.op, c.a, c.b, 1, 7};
  EXPECT_EQ(std::string(dialogs::RuleConditionText(3, 2).Bytes()), c.text);
  EXPECT_EQ(rule.a, c.aAfter);
  EXPECT_EQ(rule.b, c.b);
  EXPECT_EQ(rule.op, c.op);
  // No other byte of the table moves.
  sim::RuleTable expected{};
  expected.groups[2].rules[1] = sim::Rule{1, sim::QuantityRed, c.op, c.aAfter, c.b, 1, 7};
  EXPECT_EQ(std::memcmp(&sim::ruleTable, &expected, sizeof expected), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Operators, RuleConditionTextTest,
    testing::Values(ConditionCase{1, 5, 0, "=  5", 5}, ConditionCase{1, 42, 7, "= 42", 42},
                    ConditionCase{2, 0, 0, "<>  0", 0}, ConditionCase{3, 9, 0, "<  9", 9},
                    ConditionCase{4, 10, 0, "> 10", 10},
                    // Two blanks after ">": the operator's own and A's leading one.
                    ConditionCase{5, 3, 12, ">  3 AND < 12", 3}, ConditionCase{5, 12, 3, "> 12 AND <  3", 12},
                    ConditionCase{6, 1, 99, "<  1 OR > 99", 1}, ConditionCase{7, 4, 2, "MOD  4 =  2", 4},
                    // A modulo by 0 is raised to 1 and stays so in the table.
                    ConditionCase{7, 0, 0, "MOD  1 =  0", 1}, ConditionCase{7, 0, 5, "MOD  1 =  5", 1},
                    ConditionCase{8, 7, 0, "ZIFSUM <  7", 7},
                    // Only a foreign configuration brings operands of 100 or more: they take their own width.
                    ConditionCase{1, 100, 0, "= 100", 100}, ConditionCase{6, 255, 128, "< 255 OR > 128", 255},
                    ConditionCase{7, 200, 255, "MOD 200 = 255", 200},
                    // Operators no button writes: nothing is shown, and A stays.
                    ConditionCase{0, 0, 0, "", 0}, ConditionCase{9, 0, 3, "", 0}, ConditionCase{255, 17, 17, "", 17}));

TEST(RuleLabelsTest, NameEveryQuantityAndOperatorAndNothingElse) {
  const char* quantities[] = {"",
                              "Anzahl der leb. Zellen",
                              "Anzahl der blauen Zellen",
                              "Anzahl der roten Zellen",
                              "Anzahl der gr\x81nen Zellen",
                              "Anzahl der toten Zellen",
                              "Gesamtwert der Zellen",
                              ""};
  for (int q = 0; q <= 7; ++q)
    EXPECT_EQ(std::string(dialogs::QuantityLabel(static_cast<std::uint8_t>(q)).Bytes()), quantities[q]) << q;
  EXPECT_EQ(dialogs::QuantityLabel(255).size(), 0u);
  const char* operators[] = {"",           "= A",       "<> A",       "< A", "> A", "> A AND < B",
                             "< A OR > B", "MOD A = B", "ZIFSUM < A", ""};
  for (int op = 0; op <= 9; ++op)
    EXPECT_EQ(std::string(dialogs::OperatorLabel(static_cast<std::uint8_t>(op)).Bytes()), operators[op]) << op;
  const char* values[] = {"Tote Zellen:", "Blaue Zellen:", "Rote Zellen:", "Gr\x81ne Zellen:", ""};
  for (int s = 0; s <= 4; ++s)
    EXPECT_EQ(std::string(dialogs::CellValueLabel(static_cast<sim::CellState>(s)).Bytes()), values[s]) << s;
}

}  // namespace
