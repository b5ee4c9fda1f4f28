#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "sim/detail/step_plain.h"
#include "sim/model.h"
#include "sim/step.h"
#include "sim_fixture.h"

namespace {

using namespace sim;
using simtest::At;
using simtest::Put;
using simtest::SetEntry;
using simtest::SetRule;
using simtest::StepPath;

// Coordinates start at 1 and the extents are inclusive. Slot 0 and the slots past the extents keep
// what they held, which the border cases below depend on.
void Fill(int ex, int ey, int ez, CellState state) {
  for (int x = 1; x <= ex; ++x)
    for (int y = 1; y <= ey; ++y)
      for (int z = 1; z <= ez; ++z) Put(x, y, z, state);
}

// The counter decides which of the four entries a step uses. Giving them all the same values makes
// a case independent of the counter and the cycle length.
void SetAllEntries(int face, int edge, int corner, int centre) {
  for (int e = 1; e <= 4; ++e) SetEntry(e, face, edge, corner, centre);
}

// ---------------------------------------------------------------------------------------------
// One generation from an arranged model, then the states of chosen cells.

struct Expect {
  // Grid coordinates, which may lie outside the extents: several cases check that a slot out there
  // was not written.
  int x, y, z;
  CellState state;
};

struct GenerationCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing. It runs after
  // StartUp and only has to set what differs from the start-up state.
  void (*arrange)();
  std::vector<Expect> expected;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const GenerationCase& c) { return out << c.name; }

class OneGeneration : public testing::TestWithParam<std::tuple<StepPath, GenerationCase>> {};

TEST_P(OneGeneration, GivesTheExpectedCells) {
  const auto& [path, c] = GetParam();
  simtest::StartUp();
  c.arrange();
  simtest::Advance(path);
  for (const Expect& e : c.expected) {
    EXPECT_EQ(At(e.x, e.y, e.z), e.state) << "cell (" << e.x << ", " << e.y << ", " << e.z << ")";
  }
  // The expected list covers a few slots only. This comparison covers the whole grid: a step has
  // to end with both grids equal, inside the extents and outside.
  EXPECT_EQ(universe.current, universe.next);
}

// Zero joins opposite sides of the universe. The start-up state is unbounded, so a case that does
// not call this tests the unbounded kind.
void Wrapped() { displayOptions.infiniteUniverse = 0; }

const GenerationCase kGenerationCases[] = {
    {"reducedExtentLeavesACellThatStillCountsAsNeighbour",
     [] {
       // The Blue cell sits one slot past the x extent. It is not computed and stays Blue, yet the
       // cells at x = 10 read it as a neighbour and turn Blue.
       universe.extents = UniverseExtents{10, 15, 15};
       Put(11, 5, 5, Blue);
     },
     {{10, 5, 5, Blue}, {10, 4, 6, Blue}, {11, 5, 5, Blue}, {9, 5, 5, Dead}, {12, 5, 5, Dead}, {1, 5, 5, Dead}}},
    {"reducedExtentCellIsNoNeighbourWhenWrapped",
     [] {
       // With joined sides the x neighbour of 10 is 1, so slot 11 is never read and (10, 5, 5)
       // stays Dead.
       Wrapped();
       universe.extents = UniverseExtents{10, 15, 15};
       Put(11, 5, 5, Blue);
     },
     {{10, 5, 5, Dead}, {11, 5, 5, Blue}, {1, 5, 5, Dead}}},
    // Full 4 x 4 x 4 box: a corner sees 19 border slots, an edge cell 15, a face cell 9, the
    // inside none.
    {"borderSlotsCountAsDead",
     [] {
       universe.extents = UniverseExtents{4, 4, 4};
       Fill(4, 4, 4, Blue);
       ResetRuleTable();
       // A corner has 2 x 2 x 2 - 1 = 7 neighbours inside the box, so 26 - 7 = 19 lie in the
       // border. An edge cell has 2 x 2 x 3 - 1 = 11 inside, leaving 15, and a face cell 2 x 3 x 3
       // - 1 = 17, leaving 9. Inner cells see no dead slot, no rule fires, and they stay Blue.
       SetRule(1, 1, QuantityDead, OperatorEqual, 19, 0, Green);
       SetRule(1, 2, QuantityDead, OperatorEqual, 15, 0, Red);
       SetRule(1, 3, QuantityDead, OperatorEqual, 9, 0, Dead);
     },
     {{1, 1, 1, Green}, {4, 4, 4, Green}, {1, 4, 1, Green}, {4, 1, 4, Green}, {1, 1, 2, Red}, {2, 4, 4, Red},
      {4, 3, 1, Red}, {1, 2, 2, Dead}, {4, 3, 2, Dead}, {2, 2, 2, Blue}, {3, 3, 2, Blue}}},
    {"borderSlotsAddTheDeadValue",
     [] {
       universe.extents = UniverseExtents{4, 4, 4};
       Fill(4, 4, 4, Blue);
       ResetRuleTable();
       CellValue(Dead) = 5;
       // Seven Blue neighbours of value 1 and 19 border slots of value 5 give 102 at a corner. An
       // edge cell gets 11 + 15 * 5 = 86 and an inner cell 26, so neither fires.
       SetRule(1, 1, QuantityTotalValue, OperatorEqual, 7 * 1 + 19 * 5, 0, Green);
     },
     {{1, 1, 1, Green}, {4, 1, 4, Green}, {1, 1, 2, Blue}, {2, 2, 2, Blue}}},
    {"wrappedExtent4JoinsX4ToX1",
     [] {
       Wrapped();
       universe.extents = UniverseExtents{4, 4, 4};
       SetAllEntries(1, 0, 0, 0);
       ResetRuleTable();
       SetRule(1, 1, QuantityLiving, OperatorEqual, 1, 0, Green);
       // With faces only, the x neighbours of 4 are 3 and 1. (4, 4, 2) stays Dead because its y
       // neighbours are 3 and 1, not 2, and (5, 2, 2) because it lies outside the extents and is
       // not computed.
       Put(4, 2, 2, Blue);
     },
     {{1, 2, 2, Green}, {3, 2, 2, Green}, {4, 1, 2, Green}, {4, 3, 2, Green}, {4, 2, 1, Green}, {4, 2, 3, Green},
      {2, 2, 2, Dead}, {4, 4, 2, Dead}, {4, 2, 2, Blue}, {5, 2, 2, Dead}}},
    {"wrappedJoinsOnEveryAxis",
     [] {
       Wrapped();
       // Three different extents make a mix-up of axes show. Seen from (1, 1, 1) with corners
       // only, the neighbours have x 4 or 2, y 5 or 2 and z 6 or 2; (1, 1, 2) is a face neighbour
       // and does not count.
       universe.extents = UniverseExtents{4, 5, 6};
       SetAllEntries(0, 0, 1, 0);
       ResetRuleTable();
       SetRule(1, 1, QuantityLiving, OperatorEqual, 1, 0, Green);
       Put(1, 1, 1, Blue);
     },
     {{4, 5, 6, Green}, {2, 2, 2, Green}, {4, 2, 6, Green}, {2, 5, 2, Green}, {3, 3, 3, Dead}, {1, 1, 2, Dead}}},
    {"unboundedDoesNotJoin",
     [] {
       universe.extents = UniverseExtents{4, 4, 4};
       SetAllEntries(1, 0, 0, 0);
       ResetRuleTable();
       SetRule(1, 1, QuantityLiving, OperatorEqual, 1, 0, Green);
       // The counterpart of the wrapped case with the same cell: x = 1 no longer sees x = 4. Slot
       // (5, 2, 2) is adjacent but outside the extents, so no rule is applied to it.
       Put(4, 2, 2, Blue);
     },
     {{1, 2, 2, Dead}, {3, 2, 2, Green}, {4, 2, 1, Green}, {5, 2, 2, Dead}}},
    // Along an axis of extent 1 both neighbours are the cell itself, along extent 2 both are
    // the other cell.
    {"wrappedExtent1MeetsItself",
     [] {
       Wrapped();
       universe.extents = UniverseExtents{1, 1, 1};
       SetAllEntries(1, 0, 0, 0);
       ResetRuleTable();
       // The six face neighbours are all the Blue cell itself, so it counts 6.
       SetRule(1, 1, QuantityBlue, OperatorEqual, 6, 0, Red);
       Put(1, 1, 1, Blue);
     },
     {{1, 1, 1, Red}}},
    {"wrappedExtent2SeesTheOtherCellTwice",
     [] {
       Wrapped();
       universe.extents = UniverseExtents{2, 1, 1};
       SetAllEntries(1, 0, 0, 0);
       ResetRuleTable();
       // The Dead cell meets the Blue one on both x sides and itself four times along y and z,
       // which makes 2 Blue. The Blue cell meets the Dead one twice and itself four times, which
       // makes 4.
       SetRule(1, 1, QuantityBlue, OperatorEqual, 2, 0, Green);
       SetRule(1, 2, QuantityBlue, OperatorEqual, 4, 0, Red);
       Put(1, 1, 1, Blue);
     },
     {{2, 1, 1, Green}, {1, 1, 1, Red}}},
    {"noNeighboursTestsZero",
     [] {
       universe.extents = UniverseExtents{3, 3, 3};
       SetAllEntries(0, 0, 0, 0);
       ResetRuleTable();
       CellValue(Dead) = 5;
       // With no neighbour selected each quantity is 0, whatever the Dead value or the border
       // holds. The first two rules would fire on anything else; only the third, which tests for
       // 0, does.
       SetRule(1, 1, QuantityTotalValue, OperatorNotEqual, 0, 0, Green);
       SetRule(1, 2, QuantityDead, OperatorNotEqual, 0, 0, Blue);
       SetRule(1, 3, QuantityLiving, OperatorEqual, 0, 0, Red);
       Put(2, 2, 2, Blue);
     },
     {{1, 1, 1, Red}, {2, 2, 2, Red}, {3, 3, 3, Red}, {2, 2, 1, Red}}},
    {"centreAloneCountsTheCellItself",
     [] {
       universe.extents = UniverseExtents{3, 3, 3};
       SetAllEntries(0, 0, 0, 1);
       ResetRuleTable();
       // Each cell counts just itself. The Blue cell satisfies rules 1 and 2 and takes Green from
       // rule 1, the Green cell satisfies only rule 2, and the Dead cells only rule 3.
       SetRule(1, 1, QuantityBlue, OperatorEqual, 1, 0, Green);
       SetRule(1, 2, QuantityLiving, OperatorEqual, 1, 0, Red);
       SetRule(1, 3, QuantityDead, OperatorEqual, 1, 0, Blue);
       Put(2, 2, 2, Blue);
       Put(3, 3, 3, Green);
     },
     {{2, 2, 2, Green}, {3, 3, 3, Red}, {1, 1, 1, Blue}, {2, 2, 3, Blue}}},
    {"ownGroupOverridesGlobal",
     [] {
       // Group 1 applies to cells of any state, group 2 to Blue cells. A lone Blue cell has no
       // living neighbour and turns Red by its own rule, while the lone Green cell still dies by
       // the start-up rules.
       SetRule(2, 3, QuantityLiving, OperatorEqual, 0, 0, Red);
       Put(5, 5, 5, Blue);
       Put(9, 9, 9, Green);
     },
     {{5, 5, 5, Red}, {9, 9, 9, Dead}, {5, 5, 6, Blue}}},
    {"lowerRuleNumberWins",
     [] {
       // Both rules match a lone Blue cell. Rule 4 is set first on purpose: the rule number
       // decides, not the order of the calls.
       SetRule(2, 4, QuantityLiving, OperatorEqual, 0, 0, Green);
       SetRule(2, 2, QuantityBlue, OperatorEqual, 0, 0, Red);
       Put(5, 5, 5, Blue);
     },
     {{5, 5, 5, Red}}},
    {"digitSumOf243",
     [] {
       Wrapped();
       universe.extents = UniverseExtents{3, 3, 3};
       SetAllEntries(1, 1, 1, 1);
       ResetRuleTable();
       CellValue(Green) = 9;
       // All 27 cells count, the centre included, so the total is 27 * 9 = 243. This case and the
       // next one bracket its digit sum: below 7 fires and below 6 does not, so the step has to
       // arrive at 6, where adding the three decimal digits would give 9.
       SetRule(1, 1, QuantityTotalValue, OperatorDigitSumLess, 7, 0, Blue);
       Fill(3, 3, 3, Green);
     },
     {{1, 1, 1, Blue}, {2, 2, 2, Blue}, {3, 1, 2, Blue}}},
    {"digitSumOf243IsNot9",
     [] {
       Wrapped();
       universe.extents = UniverseExtents{3, 3, 3};
       SetAllEntries(1, 1, 1, 1);
       ResetRuleTable();
       CellValue(Green) = 9;
       SetRule(1, 1, QuantityTotalValue, OperatorDigitSumLess, 6, 0, Blue);
       Fill(3, 3, 3, Green);
     },
     {{1, 1, 1, Green}, {2, 2, 2, Green}}},
    {"digitSumOf27",
     [] {
       Wrapped();
       universe.extents = UniverseExtents{3, 3, 3};
       SetAllEntries(1, 1, 1, 1);
       ResetRuleTable();
       // All 27 cells are living and 2 + 7 = 9 is below 10. A plain comparison of 27 with 10 would
       // not fire.
       SetRule(1, 1, QuantityLiving, OperatorDigitSumLess, 10, 0, Red);
       Fill(3, 3, 3, Blue);
     },
     {{1, 1, 1, Red}, {3, 3, 3, Red}}},
    {"betweenThreeAndFourNeverFires",
     [] {
       universe.extents = UniverseExtents{6, 6, 6};
       ResetRuleTable();
       SetRule(1, 1, QuantityLiving, OperatorBetween, 3, 4, Green);
       Fill(6, 6, 6, Blue);
     },
     {{1, 1, 1, Blue}, {1, 1, 2, Blue}, {1, 2, 2, Blue}, {3, 3, 3, Blue}}},
    // Values above 9 only come from foreign files; the total keeps its low 8 bits.
    {"totalKeepsItsLow8Bits",
     [] {
       universe.extents = UniverseExtents{3, 3, 3};
       ResetRuleTable();
       // 5200 = 20 * 256 + 80. The border slots are Dead too, so each cell gets the same total.
       CellValue(Dead) = 200;   // 26 * 200 = 5200, low 8 bits 80
       SetRule(1, 1, QuantityTotalValue, OperatorEqual, 80, 0, Green);
     },
     {{1, 1, 1, Green}, {2, 2, 2, Green}, {3, 2, 1, Green}}},
    {"outOfRangeResultNeverReachesTheGrid",
     [] {
       universe.extents = UniverseExtents{3, 3, 3};
       ResetRuleTable();
       // The first two rules match every cell but name results that are no cell state. They have
       // to be passed over without ending the search, so that rule 4 still gives Red.
       SetRule(1, 1, QuantityLiving, OperatorEqual, 0, 0, 200);
       SetRule(1, 2, QuantityDead, OperatorEqual, 26, 0, 4);
       SetRule(1, 4, QuantityLiving, OperatorEqual, 0, 0, Red);
     },
     {{1, 1, 1, Red}, {2, 2, 2, Red}, {3, 3, 3, Red}}},
    {"unknownSlotByteReadsAsDead",
     [] {
       universe.extents = UniverseExtents{3, 3, 3};
       // The byte 9 is no cell state. As a neighbour it counts as dead, so (3, 3, 3) and (1, 1, 1)
       // find nothing living; as a cell it follows the rules for a Dead one and turns Blue next to
       // (1, 1, 1).
       Put(2, 2, 2, 9);
       Put(1, 1, 1, Blue);
     },
     {{2, 2, 2, Blue}, {1, 1, 2, Blue}, {3, 3, 3, Dead}, {1, 1, 1, Dead}}},
    {"extentsAbove28ActAs28",
     [] {
       // The grid has 30 slots a side, 0 to 29, and the outermost ones are border, which leaves 28
       // for cells. Slot (29, 28, 28) is adjacent to the Blue cell and still must not be written.
       universe.extents = UniverseExtents{255, 30, 29};
       Put(28, 28, 28, Blue);
     },
     {{27, 27, 27, Blue}, {28, 28, 27, Blue}, {28, 28, 28, Dead}, {29, 28, 28, Dead}, {26, 28, 28, Dead}}},
    {"emptyAxisComputesNothing",
     [] {
       // An extent of 0 leaves no cell to compute, so the Blue cell survives although the start-up
       // rules would kill it.
       universe.extents = UniverseExtents{5, 0, 5};
       Put(2, 1, 2, Blue);
     },
     {{2, 1, 2, Blue}, {2, 1, 3, Dead}}},
};

std::string GenerationName(const testing::TestParamInfo<std::tuple<StepPath, GenerationCase>>& info) {
  // PathName takes the info object of a plain StepPath test, so one is built around the tuple's
  // first element. GoogleTest needs unique names, so case names must not repeat.
  return simtest::PathName(testing::TestParamInfo<StepPath>(std::get<0>(info.param), 0)) + "_" +
         std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Cases, OneGeneration,
                         testing::Combine(simtest::kAllPaths, testing::ValuesIn(kGenerationCases)),
                         GenerationName);

// ---------------------------------------------------------------------------------------------

class EveryPath : public testing::TestWithParam<StepPath> {
 protected:
  // Runs before each test body, which can therefore change single settings on top of the start-up
  // state.
  void SetUp() override { simtest::StartUp(); }
};

INSTANTIATE_TEST_SUITE_P(Paths, EveryPath, simtest::kAllPaths, simtest::PathName);

TEST_P(EveryPath, StartUpRulesTurnTheNeighboursOfALoneBlueCellBlue) {
  Put(8, 8, 8, Blue);
  simtest::Advance(GetParam());
  for (int x = 0; x < kGridSide; ++x) {
    for (int y = 0; y < kGridSide; ++y) {
      for (int z = 0; z < kGridSide; ++z) {
        // The largest of the three distances is 1 for exactly the 26 neighbours. The cell itself
        // has 0 and dies for want of living neighbours.
        const int reach = std::max({std::abs(x - 8), std::abs(y - 8), std::abs(z - 8)});
        ASSERT_EQ(At(x, y, z), reach == 1 ? Blue : Dead) << x << "," << y << "," << z;
      }
    }
  }
  EXPECT_EQ(generationCounter, 1);
}

TEST_P(EveryPath, StartUpRulesKeepAnEmptyUniverseEmpty) {
  simtest::Advance(GetParam());
  for (int i = 0; i < kGridSlots; ++i) ASSERT_EQ(universe.current[i], Dead) << i;
}

// Pseudo-random cells in and around the universe, both grids the same.
void Scatter(unsigned seed) {
  for (int i = 0; i < kGridSlots; ++i) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same cells on each platform.
    seed = seed * 1103515245u + 12345u;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    // With 10 there, 10 % 7 = 3 is below 4 and the state is 10 % 4 = 2; with 12 the remainder is 5
    // and the slot is 0. About 4 in 7 slots end up Dead.
    const CellState s = static_cast<CellState>((seed >> 16) % 7 < 4 ? (seed >> 16) % 4 : 0);
    universe.current[i] = s;
    universe.next[i] = s;
  }
}

TEST_P(EveryPath, InactiveRulesLeaveTheUniverseAsItWas) {
  for (std::uint8_t infinite : {0, 1}) {
    displayOptions.infiniteUniverse = infinite;
    Scatter(77u + infinite);
    ResetRuleTable();
    // Taken after the scatter, so the comparison also covers living cells in border slots and
    // beyond the extents.
    const Universe before = universe;
    simtest::Advance(GetParam());
    EXPECT_EQ(universe.current, before.current) << "unbounded " << int(infinite);
    EXPECT_EQ(universe.next, before.next) << "unbounded " << int(infinite);
  }
}

// Where no rule fires, `next` is left alone, so a step relies on it equalling `current`.
TEST_P(EveryPath, CellsWithoutAFiringRuleKeepWhatNextHolds) {
  universe.extents = UniverseExtents{3, 3, 3};
  ResetRuleTable();
  // Neighbours are read from `current` alone. The Red planted at (2, 2, 2) exists only in `next`,
  // so (3, 3, 3) still counts no living neighbour.
  SetRule(1, 1, QuantityLiving, OperatorEqual, 1, 0, Green);
  Put(1, 1, 1, Blue);
  universe.next[SlotIndex(3, 3, 3)] = Red;   // not adjacent to (1, 1, 1): no rule fires there
  universe.next[SlotIndex(2, 2, 2)] = Red;   // adjacent: overwritten
  simtest::Advance(GetParam());
  EXPECT_EQ(At(3, 3, 3), Red);
  EXPECT_EQ(At(2, 2, 2), Green);
  EXPECT_EQ(At(1, 1, 1), Blue);
}

// Advancing copies all 27,000 slots of `next` over `current`, whatever the step wrote: slots
// outside the universe that differ between the grids take the value of `next`.
TEST_P(EveryPath, AdvancingTakesEverySlotOfNext) {
  universe.extents = UniverseExtents{5, 4, 6};
  Put(2, 2, 2, Blue);
  const int outside[] = {0, SlotIndex(1, 0, 3), SlotIndex(1, 1, 0), SlotIndex(3, 2, 7), SlotIndex(3, 2, 29),
                         SlotIndex(4, 5, 1), SlotIndex(5, 29, 29), SlotIndex(6, 1, 1), kGridSlots - 1};
  // Only `next` is changed. `current` still holds Dead in these slots, so finding Red there
  // afterwards proves the copy.
  for (int slot : outside) universe.next[slot] = Red;
  simtest::Advance(GetParam());
  for (int slot : outside) EXPECT_EQ(universe.current[slot], Red) << "slot " << slot;
  EXPECT_EQ(universe.current, universe.next);
}

TEST_P(EveryPath, CounterPassesFromTheLargestToTheSmallestValue) {
  generationCounter = 32766;
  simtest::Advance(GetParam());
  EXPECT_EQ(generationCounter, 32767);
  simtest::Advance(GetParam());
  EXPECT_EQ(generationCounter, -32768);
  generationCounter = -1;
  simtest::Advance(GetParam());
  EXPECT_EQ(generationCounter, 0);
}

// Changing the rules, the cell values or the neighbourhood between generations takes effect at
// the next generation.
TEST_P(EveryPath, ChangesBetweenGenerationsTakeEffect) {
  universe.extents = UniverseExtents{3, 3, 3};
  ResetRuleTable();
  // The changes below build on each other and their order matters. 26 Dead neighbours of value 1
  // give 26, and value 2 gives 52, which fires only once the rule tests 52. With faces only the
  // total falls to 6 * 2 = 12, which again needs the rule to follow.
  SetRule(1, 1, QuantityTotalValue, OperatorEqual, 26, 0, Blue);
  struct Change {
    const char* what;
    void (*apply)();
    CellState expected;
  };
  const Change changes[] = {
      {"26 dead of value 1", [] { CellValue(Dead) = 1; }, Blue},
      {"dead value 2", [] { CellValue(Dead) = 2; }, Dead},
      {"rule tests 52", [] { RuleAt(1, 1).a = 52; }, Blue},
      {"faces only", [] { SetAllEntries(1, 0, 0, 0); }, Dead},
      {"rule tests 12", [] { RuleAt(1, 1).a = 12; }, Blue},
      {"rule inactive", [] { RuleAt(1, 1).active = 0; }, Dead},
  };
  for (const Change& change : changes) {
    // Blue cells from the previous change would alter the totals. Clearing leaves the rules, cell
    // values and neighbourhoods of earlier changes in place.
    ClearUniverse();
    change.apply();
    simtest::Advance(GetParam());
    EXPECT_EQ(At(1, 1, 1), change.expected) << change.what;
    EXPECT_EQ(At(2, 2, 2), change.expected) << change.what;
  }
}

// ---------------------------------------------------------------------------------------------
// The neighbourhood entry chosen by the counter.

struct EntryCase {
  int cycleLength;
  int counter;
  // One more than the counter modulo the length, with a remainder that is never negative: length 3
  // and counter -1 give remainder 2 and entry 3. A plain C++ % would give -1 and an entry of 0.
  int entry;
};

std::ostream& operator<<(std::ostream& out, const EntryCase& c) {
  return out << "length " << c.cycleLength << ", counter " << c.counter;
}

class NeighbourhoodEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(NeighbourhoodEntryTest, FollowsTheCounter) {
  // No StartUp is needed, since each case sets both globals itself. The casts bring the values to
  // the widths the model stores.
  neighbourhoodCycleLength = static_cast<std::uint8_t>(GetParam().cycleLength);
  generationCounter = static_cast<std::int16_t>(GetParam().counter);
  EXPECT_EQ(ActiveNeighbourhoodEntry(), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, NeighbourhoodEntryTest,
    testing::Values(EntryCase{1, 0, 1}, EntryCase{1, 12345, 1}, EntryCase{1, -7, 1}, EntryCase{3, 0, 1},
                    EntryCase{3, 1, 2}, EntryCase{3, 2, 3}, EntryCase{3, 3, 1}, EntryCase{3, 4, 2},
                    EntryCase{2, 0, 1}, EntryCase{2, 1, 2}, EntryCase{2, 2, 1}, EntryCase{4, 7, 4},
                    EntryCase{4, 8, 1}));

// Beyond 32,767 the counter is negative; the entry still cycles in order within 1..length.
INSTANTIATE_TEST_SUITE_P(
    PastTheWrap, NeighbourhoodEntryTest,
    testing::Values(EntryCase{2, 32767, 2}, EntryCase{2, -32768, 1}, EntryCase{2, -32767, 2},
                    EntryCase{4, 32767, 4}, EntryCase{4, -32768, 1}, EntryCase{4, -1, 4}, EntryCase{4, -4, 1},
                    EntryCase{3, 32767, 2}, EntryCase{3, -32768, 2}, EntryCase{3, -32767, 3},
                    EntryCase{3, -1, 3}, EntryCase{3, -3, 1}));

// A cycle length outside 1..4 is read as the nearest one there is.
INSTANTIATE_TEST_SUITE_P(
    ForeignLengths, NeighbourhoodEntryTest,
    testing::Values(EntryCase{0, 0, 1}, EntryCase{0, 5, 1}, EntryCase{0, -3, 1}, EntryCase{5, 4, 1},
                    EntryCase{5, 7, 4}, EntryCase{255, 6, 3}, EntryCase{255, -32768, 1}));

// Cycle length 2: entry 1 faces only, entry 2 corners only.
class CycleOfTwo : public testing::TestWithParam<std::tuple<StepPath, int>> {};

TEST_P(CycleOfTwo, UsesTheEntryOfTheCounterBeforeTheStep) {
  const auto [path, counter] = GetParam();
  simtest::StartUp();
  neighbourhoodCycleLength = 2;
  SetEntry(1, 1, 0, 0, 0);
  SetEntry(2, 0, 0, 1, 0);
  ResetRuleTable();
  SetRule(1, 1, QuantityLiving, OperatorEqual, 1, 0, Green);
  Put(5, 5, 5, Blue);
  generationCounter = static_cast<std::int16_t>(counter);
  // Has to be read before the step, because advancing moves the counter on and would select the
  // other entry.
  const bool faces = ActiveNeighbourhoodEntry() == 1;
  simtest::Advance(path);
  EXPECT_EQ(At(5, 5, 6), faces ? Green : Dead);
  EXPECT_EQ(At(4, 5, 5), faces ? Green : Dead);
  EXPECT_EQ(At(6, 6, 6), faces ? Dead : Green);
  EXPECT_EQ(At(4, 4, 6), faces ? Dead : Green);
  EXPECT_EQ(At(5, 6, 6), Dead);   // edge neighbours belong to neither entry
}

INSTANTIATE_TEST_SUITE_P(Counters, CycleOfTwo,
                         testing::Combine(simtest::kAllPaths, testing::Values(0, 1, 2, 32767, -32768)));

// ---------------------------------------------------------------------------------------------
// The per-cell hook runs after every cell, z outermost, then y, then x innermost.

int hookCalls;
// Three different sizes, so that a swapped pair of axes cannot give the expected order.
constexpr int kHookX = 3, kHookY = 4, kHookZ = 5;

// Turns the running number of the call back into the cell that must just have been written. Call
// 17, counted from 0, gives x = 1 + 17 % 3 = 3, y = 1 + 5 % 4 = 2 and z = 1 + 17 / 12 = 2.
void CheckVisitOrder() {
  const int k = hookCalls++;
  const int x = 1 + k % kHookX;
  const int y = 1 + k / kHookX % kHookY;
  const int z = 1 + k / (kHookX * kHookY);
  EXPECT_EQ(universe.next[SlotIndex(x, y, z)], Blue) << "call " << k << " should follow cell " << x << y << z;
  int written = 0;
  for (int i = 0; i < kGridSlots; ++i) {
    written += universe.next[i] == Blue;
    EXPECT_EQ(universe.current[i], Dead) << "current changed during the generation";
  }
  // Counting the Blue slots of the whole grid also catches cells written ahead of their hook call.
  EXPECT_EQ(written, k + 1) << "call " << k;
}

class HookOrder : public testing::TestWithParam<StepPath> {};

TEST_P(HookOrder, RunsAfterEachCellInOrder) {
  simtest::StartUp();
  universe.extents = UniverseExtents{kHookX, kHookY, kHookZ};
  ResetRuleTable();
  // A cell has at most 26 dead neighbours here, so the count is never 255 and every cell turns
  // Blue, which makes each write visible.
  SetRule(1, 1, QuantityDead, OperatorNotEqual, 255, 0, Blue);
  hookCalls = 0;
  // The step is called directly, since the hook has to be this test's own. The default branch
  // serves FastWithHook.
  switch (GetParam()) {
    case StepPath::PlainWithHook: AdvanceGenerationPlain(CheckVisitOrder); break;
    case StepPath::BaselineWithHook: simtest::AdvanceAtWidth(VectorWidth::Baseline, CheckVisitOrder); break;
    default: AdvanceGeneration(CheckVisitOrder); break;
  }
  EXPECT_EQ(hookCalls, kHookX * kHookY * kHookZ);
  EXPECT_EQ(At(kHookX, kHookY, kHookZ), Blue);
  EXPECT_EQ(generationCounter, 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, HookOrder,
                         testing::Values(StepPath::PlainWithHook, StepPath::FastWithHook, StepPath::BaselineWithHook),
                         simtest::PathName);

}  // namespace
