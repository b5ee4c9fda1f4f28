// Which kernel computes a generation: each kind of rule table and neighbourhood, unbounded and
// wrapped, at each vector width the processor has, reaches the kernel meant for it. A kernel
// that is chosen wrongly may still compute the right cells (the ring of x-slabs decides every
// table), so only this table tells a slower or unfinished path from the one meant.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sim/detail/step_decisions.h"
#include "sim/detail/step_kernel.h"
#include "sim/detail/step_setting.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim_fixture.h"

namespace sim {

// For the messages of the checks, found by argument-dependent lookup.
void PrintTo(Kernel k, std::ostream* out) {
  switch (k) {
    case Kernel::None: *out << "None"; return;
    case Kernel::CountSlabsBySteps: *out << "CountSlabsBySteps"; return;
    case Kernel::CountSlabsByLookUp: *out << "CountSlabsByLookUp"; return;
    case Kernel::CountSlabsByShuffles: *out << "CountSlabsByShuffles"; return;
    case Kernel::KeySlabs: *out << "KeySlabs"; return;
    case Kernel::BoxByEntrySteps: *out << "BoxByEntrySteps"; return;
    case Kernel::BoxByResultSteps: *out << "BoxByResultSteps"; return;
    case Kernel::BoxByResultStepsLessOwnShare: *out << "BoxByResultStepsLessOwnShare"; return;
    case Kernel::BoxByClasses: *out << "BoxByClasses"; return;
    case Kernel::BoxByEntries: *out << "BoxByEntries"; return;
  }
  *out << "Kernel " << static_cast<int>(k);
}

}  // namespace sim

namespace {

using namespace sim;

struct RuleSpec {
  int group, rule;
  std::uint8_t quantity, op, a, b, result;
};

struct KernelCase {
  const char* name;
  bool startUpRules;             // else every rule off, then `rules`
  std::vector<RuleSpec> rules;
  NeighbourhoodEntry entry;      // entry 1, cycle length 1
  UniverseExtents extents;
  Kernel baseline;               // with the baseline's box step (SSE2)
  Kernel portable;               // the baseline without it, as a compiler without vector types builds it
  Kernel avx2;
};

std::ostream& operator<<(std::ostream& out, const KernelCase& c) { return out << c.name; }

constexpr NeighbourhoodEntry kBox{1, 1, 1, 0};
constexpr NeighbourhoodEntry kBoxAndCentre{1, 1, 1, 1};
constexpr UniverseExtents kStartUpExtents{15, 15, 15};

// Each quantity and each operator once, over every group: the count keys decide.
const std::vector<RuleSpec> kRichRules = {
    {2, 1, QuantityRed, OperatorGreater, 6, 0, Dead},        {2, 2, QuantityTotalValue, OperatorDigitSumLess, 5, 0, Red},
    {3, 1, QuantityGreen, OperatorBetween, 3, 8, Blue},      {3, 2, QuantityDead, OperatorOutside, 6, 20, Green},
    {4, 1, QuantityLiving, OperatorModulo, 4, 1, Dead},      {4, 2, QuantityBlue, OperatorLess, 2, 0, Red},
    {5, 1, QuantityLiving, OperatorEqual, 5, 0, Green},      {5, 2, QuantityBlue, OperatorNotEqual, 4, 0, Dead},
    {1, 1, QuantityDead, OperatorGreater, 22, 0, Dead},      {1, 2, QuantityRed, OperatorEqual, 3, 0, Red}};

// A Global rule on the living count whose result changes at every other count: too many steps
// for compare-and-select, and the result the same for every own state.
const std::vector<RuleSpec> kAlternating = {{1, 1, QuantityLiving, OperatorModulo, 2, 1, Blue}};

// Many living neighbours kill; a dead cell with fewer than 10 dead neighbours becomes blue: the
// result depends on the own state, in few steps and at most four classes.
const std::vector<RuleSpec> kCrowded = {{1, 1, QuantityLiving, OperatorGreater, 17, 0, Dead},
                                        {5, 1, QuantityDead, OperatorLess, 10, 0, Blue}};

// Each colour's group on the blue count at its own period: more than four distinct box entries
// and too many steps.
const std::vector<RuleSpec> kManyEntries = {{2, 1, QuantityBlue, OperatorModulo, 3, 1, Red},
                                            {3, 1, QuantityBlue, OperatorModulo, 4, 2, Green},
                                            {4, 1, QuantityBlue, OperatorModulo, 5, 0, Dead},
                                            {5, 1, QuantityBlue, OperatorLess, 9, 0, Blue}};

// More than four distinct box entries, all below 16, in few steps.
const std::vector<RuleSpec> kManyEntriesInFewSteps = {{2, 1, QuantityGreen, OperatorEqual, 2, 0, Red},
                                                      {3, 1, QuantityGreen, OperatorEqual, 3, 0, Blue},
                                                      {4, 1, QuantityGreen, OperatorEqual, 4, 0, Dead},
                                                      {5, 1, QuantityGreen, OperatorBetween, 4, 9, Green},
                                                      {1, 1, QuantityGreen, OperatorEqual, 1, 0, Dead}};

const KernelCase kCases[] = {
    {"startUp", true, {}, kBox, kStartUpExtents, Kernel::BoxByResultStepsLessOwnShare, Kernel::CountSlabsBySteps,
     Kernel::BoxByClasses},
    {"startUpWithCentre", true, {}, kBoxAndCentre, kStartUpExtents, Kernel::BoxByResultSteps,
     Kernel::CountSlabsBySteps, Kernel::BoxByClasses},
    {"startUpFacesOnly", true, {}, {1, 0, 0, 0}, kStartUpExtents, Kernel::CountSlabsBySteps,
     Kernel::CountSlabsBySteps, Kernel::CountSlabsByShuffles},
    {"startUpFacesAndCorners", true, {}, {1, 0, 1, 1}, kStartUpExtents, Kernel::CountSlabsBySteps,
     Kernel::CountSlabsBySteps, Kernel::CountSlabsByShuffles},
    {"oneCountOfManySteps", false, kAlternating, {1, 0, 1, 0}, kStartUpExtents, Kernel::CountSlabsByLookUp,
     Kernel::CountSlabsByLookUp, Kernel::CountSlabsByShuffles},
    {"everyRuleOff", false, {}, kBox, kStartUpExtents, Kernel::BoxByResultStepsLessOwnShare,
     Kernel::CountSlabsBySteps, Kernel::BoxByClasses},
    {"boxResultsOfManySteps", false, kAlternating, kBox, kStartUpExtents, Kernel::CountSlabsByLookUp,
     Kernel::CountSlabsByLookUp, Kernel::BoxByClasses},
    {"boxByOwnState", false, kCrowded, kBox, kStartUpExtents, Kernel::BoxByEntrySteps, Kernel::CountSlabsBySteps,
     Kernel::BoxByClasses},
    {"boxOfManyEntries", false, kManyEntries, kBox, kStartUpExtents, Kernel::CountSlabsByLookUp,
     Kernel::CountSlabsByLookUp, Kernel::BoxByEntries},
    {"boxOfManyEntriesInFewSteps", false, kManyEntriesInFewSteps, kBoxAndCentre, kStartUpExtents,
     Kernel::BoxByEntrySteps, Kernel::CountSlabsBySteps, Kernel::BoxByEntries},
    {"rich", false, kRichRules, kBox, kStartUpExtents, Kernel::KeySlabs, Kernel::KeySlabs, Kernel::KeySlabs},
    {"richFacesAndCentre", false, kRichRules, {1, 0, 0, 1}, kStartUpExtents, Kernel::KeySlabs, Kernel::KeySlabs,
     Kernel::KeySlabs},
    {"noCells", true, {}, kBox, {0, 15, 15}, Kernel::None, Kernel::None, Kernel::None},
    {"richWithoutCells", false, kRichRules, kBox, {28, 28, 0}, Kernel::None, Kernel::None, Kernel::None},
};

class KernelChoiceTest : public testing::TestWithParam<KernelCase> {};

TEST_P(KernelChoiceTest, NamesTheKernelMeantForTheSetting) {
  const KernelCase& c = GetParam();
  for (VectorWidth width : {VectorWidth::Baseline, VectorWidth::Avx2}) {
    if (!VectorWidthAvailable(width)) continue;
    const Kernel expected =
        width == VectorWidth::Avx2 ? c.avx2 : kBoxStepAtBaseline ? c.baseline : c.portable;
    for (std::uint8_t unbounded : {1, 0}) {
      simtest::StartUp();
      if (!c.startUpRules) ResetRuleTable();
      for (const RuleSpec& r : c.rules) simtest::SetRule(r.group, r.rule, r.quantity, r.op, r.a, r.b, r.result);
      neighbourhoodTable.entries[0] = c.entry;
      universe.extents = c.extents;
      displayOptions.infiniteUniverse = unbounded;
      const StepSetting s = CurrentStepSetting();
      const KernelChoice choice = ChooseKernel(s, DecisionsFor(s), width);
      const char* widthName = width == VectorWidth::Avx2 ? "AVX2" : "baseline";
      EXPECT_EQ(choice.width, width) << widthName;
      EXPECT_EQ(choice.kernel, expected) << widthName << ", " << (unbounded ? "unbounded" : "wrapped");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KernelChoiceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<KernelCase>& info) { return std::string(info.param.name); });

}  // namespace
