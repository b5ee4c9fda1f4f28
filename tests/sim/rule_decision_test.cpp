#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/model.h"
#include "sim/rule_decision.h"
#include "sim_fixture.h"

namespace {

using namespace sim;

// Works for any case struct with a `name` member. GoogleTest builds the test's name from it, so
// names must be unique within one instantiation and hold only letters, digits and underscores.
template <class Case>
std::string NameOf(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// The number is kept as an int so that a failure message prints it as a number, not as a
// character; the test narrows it to a byte, so `v` must stay within 0..255.
struct DigitSumCase {
  int v, expected;
};

class DigitSumTest : public testing::TestWithParam<DigitSumCase> {};

// Numbers below 100 give their full digit sum, 27 giving 2 + 7 = 9. From 100 up the last digit is
// dropped: 199 gives 1 + 9 = 10, not 19, and 109 gives 1 + 0 = 1.
TEST_P(DigitSumTest, SumsTheFirstTwoCharactersOfTheRightAlignedNumber) {
  EXPECT_EQ(DigitSum(static_cast<std::uint8_t>(GetParam().v)), GetParam().expected) << GetParam().v;
}

// Covers one, two and three digits, with the edges 9/10 and 99/100 where the length changes, and
// the largest byte, 255.
INSTANTIATE_TEST_SUITE_P(Values, DigitSumTest,
                         testing::Values(DigitSumCase{0, 0}, DigitSumCase{7, 7}, DigitSumCase{9, 9},
                                         DigitSumCase{10, 1}, DigitSumCase{27, 9}, DigitSumCase{99, 18},
                                         DigitSumCase{100, 1}, DigitSumCase{109, 1}, DigitSumCase{199, 10},
                                         DigitSumCase{243, 6}, DigitSumCase{255, 7}));

// Counts chosen so that every quantity gives a different V: living 10, blue 2, red 3, green 5,
// dead 17, total value 27.
constexpr NeighbourCounts kMixed{2, 3, 5, 17, 27};

struct FiresCase {
  const char* name;
  Rule rule;
  NeighbourCounts counts;
  bool fires;
};

// Lets GoogleTest print the case by name; without it the raw bytes of the struct, pointer
// included, would appear in the output.
std::ostream& operator<<(std::ostream& out, const FiresCase& c) { return out << c.name; }

// Builds a rule with its active flag set and a result that is in range by default, so that the
// quantity, operator and operands decide. Nothing is checked here, which lets cases pass bad
// fields: quantity 7 with "not equal 200" would hold for any count in kMixed, so a false outcome
// can come only from the bad quantity.
Rule Active(std::uint8_t quantity, std::uint8_t op, std::uint8_t a, std::uint8_t b, std::uint8_t result = Blue) {
  return Rule{1, quantity, op, a, b, result, 0};
}

// The living count is the sum of the three colours, so putting it all in blue is enough. The dead
// count stays 0 and does not complete a real neighbourhood.
NeighbourCounts Living(std::uint8_t v) { return NeighbourCounts{v, 0, 0, 0, 0}; }
// Sets the total value alone, with no living neighbours, so a rule that read the wrong quantity
// would see 0.
NeighbourCounts Total(std::uint8_t v) { return NeighbourCounts{0, 0, 0, 0, v}; }

class RuleFiresTest : public testing::TestWithParam<FiresCase> {};

TEST_P(RuleFiresTest, TestsTheSelectedQuantity) {
  EXPECT_EQ(RuleFires(GetParam().rule, GetParam().counts), GetParam().fires);
}

// Each quantity is compared with its own value in kMixed, which no other quantity shares. The last
// two cases use another quantity's value, 3 for blue and 10 for the total, and must fail.
INSTANTIATE_TEST_SUITE_P(
    Quantities, RuleFiresTest,
    testing::Values(FiresCase{"living", Active(QuantityLiving, OperatorEqual, 10, 0), kMixed, true},
                    FiresCase{"blue", Active(QuantityBlue, OperatorEqual, 2, 0), kMixed, true},
                    FiresCase{"red", Active(QuantityRed, OperatorEqual, 3, 0), kMixed, true},
                    FiresCase{"green", Active(QuantityGreen, OperatorEqual, 5, 0), kMixed, true},
                    FiresCase{"dead", Active(QuantityDead, OperatorEqual, 17, 0), kMixed, true},
                    FiresCase{"total", Active(QuantityTotalValue, OperatorEqual, 27, 0), kMixed, true},
                    FiresCase{"blueIsNotRed", Active(QuantityBlue, OperatorEqual, 3, 0), kMixed, false},
                    FiresCase{"totalIsNotLiving", Active(QuantityTotalValue, OperatorEqual, 10, 0), kMixed, false}),
    NameOf<FiresCase>);

// Both bounds are exclusive: between 3 and 6 holds for 4 and 5, outside for 2 and 7, and neither
// for 3 or 6. With the operands reversed, between can never hold, while outside 6 and 3 accepts 5
// because 5 < 6. Modulo divides by A and compares the remainder with B: 243 mod 10 is 3. The
// digit-sum operator is strict too: 243 sums to 6, which is below 7 but not below 6.
INSTANTIATE_TEST_SUITE_P(
    Operators, RuleFiresTest,
    testing::Values(
        FiresCase{"equalHolds", Active(QuantityLiving, OperatorEqual, 4, 0), Living(4), true},
        FiresCase{"equalFails", Active(QuantityLiving, OperatorEqual, 4, 0), Living(5), false},
        FiresCase{"notEqualHolds", Active(QuantityLiving, OperatorNotEqual, 4, 0), Living(5), true},
        FiresCase{"notEqualFails", Active(QuantityLiving, OperatorNotEqual, 4, 0), Living(4), false},
        FiresCase{"lessHolds", Active(QuantityLiving, OperatorLess, 4, 0), Living(3), true},
        FiresCase{"lessIsStrict", Active(QuantityLiving, OperatorLess, 4, 0), Living(4), false},
        FiresCase{"lessThanZeroNever", Active(QuantityLiving, OperatorLess, 0, 0), Living(0), false},
        FiresCase{"greaterHolds", Active(QuantityLiving, OperatorGreater, 4, 0), Living(5), true},
        FiresCase{"greaterIsStrict", Active(QuantityLiving, OperatorGreater, 4, 0), Living(4), false},
        FiresCase{"betweenHolds", Active(QuantityLiving, OperatorBetween, 3, 6, Blue), Living(5), true},
        FiresCase{"betweenExcludesA", Active(QuantityLiving, OperatorBetween, 3, 6), Living(3), false},
        FiresCase{"betweenExcludesB", Active(QuantityLiving, OperatorBetween, 3, 6), Living(6), false},
        FiresCase{"between3And4Below", Active(QuantityLiving, OperatorBetween, 3, 4), Living(3), false},
        FiresCase{"between3And4Above", Active(QuantityLiving, OperatorBetween, 3, 4), Living(4), false},
        FiresCase{"betweenReversedNever", Active(QuantityLiving, OperatorBetween, 6, 3), Living(5), false},
        FiresCase{"outsideBelow", Active(QuantityLiving, OperatorOutside, 3, 6), Living(2), true},
        FiresCase{"outsideAbove", Active(QuantityLiving, OperatorOutside, 3, 6), Living(7), true},
        FiresCase{"outsideAtA", Active(QuantityLiving, OperatorOutside, 3, 6), Living(3), false},
        FiresCase{"outsideAtB", Active(QuantityLiving, OperatorOutside, 3, 6), Living(6), false},
        FiresCase{"outsideReversedInBetween", Active(QuantityLiving, OperatorOutside, 6, 3), Living(5), true},
        FiresCase{"mod5By3Is2", Active(QuantityLiving, OperatorModulo, 3, 2), Living(5), true},
        FiresCase{"mod5By3IsNot1", Active(QuantityLiving, OperatorModulo, 3, 1), Living(5), false},
        FiresCase{"modBy1Is0", Active(QuantityLiving, OperatorModulo, 1, 0), Living(5), true},
        FiresCase{"modBy1IsNever1", Active(QuantityLiving, OperatorModulo, 1, 1), Living(5), false},
        FiresCase{"modOfTotal", Active(QuantityTotalValue, OperatorModulo, 10, 3), Total(243), true},
        FiresCase{"digitSum27Below10", Active(QuantityLiving, OperatorDigitSumLess, 10, 0), Living(27), true},
        FiresCase{"digitSum27Not9", Active(QuantityLiving, OperatorDigitSumLess, 9, 0), Living(27), false},
        FiresCase{"digitSum243Below7", Active(QuantityTotalValue, OperatorDigitSumLess, 7, 0), Total(243), true},
        FiresCase{"digitSum243Not6", Active(QuantityTotalValue, OperatorDigitSumLess, 6, 0), Total(243), false},
        FiresCase{"digitSum7Below8", Active(QuantityLiving, OperatorDigitSumLess, 8, 0), Living(7), true},
        FiresCase{"digitSum7Not7", Active(QuantityLiving, OperatorDigitSumLess, 7, 0), Living(7), false}),
    NameOf<FiresCase>);

// What a configuration file from elsewhere may hold: such rules never fire, whatever the counts.
INSTANTIATE_TEST_SUITE_P(
    NeverFiring, RuleFiresTest,
    testing::Values(FiresCase{"inactive", Rule{0, QuantityLiving, OperatorEqual, 10, 0, Blue, 0}, kMixed, false},
                    FiresCase{"quantity0", Active(0, OperatorNotEqual, 200, 0), kMixed, false},
                    FiresCase{"quantity7", Active(7, OperatorNotEqual, 200, 0), kMixed, false},
                    FiresCase{"quantity255", Active(255, OperatorNotEqual, 200, 0), kMixed, false},
                    FiresCase{"operator0", Active(QuantityLiving, 0, 10, 0), kMixed, false},
                    FiresCase{"operator9", Active(QuantityLiving, 9, 10, 10), kMixed, false},
                    FiresCase{"operator255", Active(QuantityLiving, 255, 10, 10), kMixed, false},
                    FiresCase{"modBy0", Active(QuantityLiving, OperatorModulo, 0, 0), Living(0), false},
                    FiresCase{"modBy0WithB", Active(QuantityLiving, OperatorModulo, 0, 10), Living(10), false},
                    FiresCase{"result4", Active(QuantityLiving, OperatorNotEqual, 200, 0, 4), kMixed, false},
                    FiresCase{"result255", Active(QuantityLiving, OperatorNotEqual, 200, 0, 255), kMixed, false}),
    NameOf<FiresCase>);

// Candidates: the cell's own group, rules 1..4, then Global, rules 1..4.
struct ChooseCase {
  const char* name;
  // Selects the cell's own group: blue 2, red 3, green 4, dead 5. Group 1 is Global.
  CellState own;
  // A plain function pointer, so the lambdas in the cases must not capture anything.
  void (*arrange)();
  // The result of the winning rule, or kNoRuleFires when no candidate fires.
  std::uint8_t expected;
};

std::ostream& operator<<(std::ostream& out, const ChooseCase& c) { return out << c.name; }

constexpr std::uint8_t kAlways = OperatorNotEqual;   // with A = 255 no count matches

// Fires for kMixed, whose living count 10 differs from 255, provided the result is in range. Group
// and rule count from 1; the result is stored unchecked, so a case can plant an invalid one such
// as 7.
void Always(int group, int rule, std::uint8_t result) {
  simtest::SetRule(group, rule, QuantityLiving, kAlways, 255, 0, result);
}

class ChooseResultTest : public testing::TestWithParam<ChooseCase> {
 protected:
  // The rule table outlives each test, so rules left by an earlier case would otherwise compete
  // with those of the next.
  void SetUp() override { ResetRuleTable(); }
};

TEST_P(ChooseResultTest, TakesTheFirstFiringCandidate) {
  GetParam().arrange();
  EXPECT_EQ(ChooseResult(ruleTable, GetParam().own, kMixed), GetParam().expected);
}

// Most cases set two rules with different results, so the returned state shows which one won. In
// ownGroupBeforeGlobal, rule 3 of group 2 gives Red although rule 1 of Global would give Dead: the
// group counts before the rule number. An inactive rule or one with result 7 is passed over and
// the search goes on within the same group.
INSTANTIATE_TEST_SUITE_P(
    Order, ChooseResultTest,
    testing::Values(
        ChooseCase{"nothingActive", Blue, [] {}, kNoRuleFires},
        ChooseCase{"globalAlone", Blue, [] { Always(1, 3, Green); }, Green},
        ChooseCase{"ownGroupBeforeGlobal", Blue, [] { Always(1, 1, Dead); Always(2, 3, Red); }, Red},
        ChooseCase{"otherStatesGroupIgnored", Blue, [] { Always(3, 1, Red); Always(1, 4, Green); }, Green},
        ChooseCase{"rule2BeforeRule4", Red, [] { Always(3, 4, Green); Always(3, 2, Blue); }, Blue},
        ChooseCase{"deadCellsUseGroup5", Dead, [] { Always(5, 1, Green); Always(2, 1, Blue); }, Green},
        ChooseCase{"greenCellsUseGroup4", Green, [] { Always(4, 2, Red); Always(1, 1, Dead); }, Red},
        ChooseCase{"nonFiringOwnRuleFallsThrough", Blue,
                   [] {
                     // Active and valid, but its condition fails, as the living count is 10 and
                     // not 0; the search must go on into Global.
                     simtest::SetRule(2, 1, QuantityLiving, OperatorEqual, 0, 0, Red);
                     Always(1, 2, Green);
                   },
                   Green},
        ChooseCase{"outOfRangeResultFallsThrough", Blue, [] { Always(2, 1, 7); Always(2, 2, Red); }, Red},
        ChooseCase{"inactiveRuleSkipped", Blue,
                   [] { Always(2, 1, Green); RuleAt(2, 1).active = 0; Always(2, 3, Red); }, Red}),
    NameOf<ChooseCase>);

}  // namespace
