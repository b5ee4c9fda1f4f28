// Generations per second on a 28 x 28 x 28 random universe of four states: the step at each
// vector width, the fast step as it was before the ring of x-slabs and the plain cell-by-cell
// step side by side, with the start-up rules (a table of one count) and with a rule table that
// uses every quantity and every operator, in both boundary modes; and beside them the floor, the
// least work any step must do on the same universe.
#include <benchmark/benchmark.h>

#include "harness/random_universe.h"
#include "sim/detail/step_plain.h"
#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/step.h"
#include "generation_floor.h"
#include "previous_fast_step.h"

namespace {

using namespace sim;

enum RuleSet { StartUpRules = 0, EveryQuantityAndOperator = 1 };

void SetRule(int group, int rule, std::uint8_t quantity, std::uint8_t op, std::uint8_t a, std::uint8_t b,
             std::uint8_t result) {
  RuleAt(group, rule) = Rule{1, quantity, op, a, b, result, RuleAt(group, rule).value};
}

// Six quantities and eight operators over the five groups; outcomes are mixed so the universe
// keeps changing.
void UseEveryQuantityAndOperator() {
  ResetRuleTable();
  SetRule(2, 1, QuantityRed, OperatorGreater, 6, 0, Dead);
  SetRule(2, 2, QuantityTotalValue, OperatorDigitSumLess, 5, 0, Red);
  SetRule(3, 1, QuantityGreen, OperatorBetween, 3, 8, Blue);
  SetRule(3, 2, QuantityDead, OperatorOutside, 6, 20, Green);
  SetRule(4, 1, QuantityLiving, OperatorModulo, 4, 1, Dead);
  SetRule(4, 2, QuantityBlue, OperatorLess, 2, 0, Red);
  SetRule(5, 1, QuantityLiving, OperatorEqual, 5, 0, Green);
  SetRule(5, 2, QuantityBlue, OperatorNotEqual, 4, 0, Dead);
  SetRule(5, 3, QuantityTotalValue, OperatorBetween, 10, 14, Blue);
  SetRule(1, 1, QuantityDead, OperatorGreater, 22, 0, Dead);
  SetRule(1, 2, QuantityRed, OperatorEqual, 3, 0, Red);
  SetRule(1, 3, QuantityTotalValue, OperatorModulo, 7, 3, Green);
  SetRule(1, 4, QuantityGreen, OperatorDigitSumLess, 3, 0, Blue);
}

enum Neighbourhood { StartUpNeighbourhood = 0, CycleOfTwo = 1 };

void Prepare(RuleSet rules, bool unbounded, Neighbourhood neighbourhood) {
  SetStartupDefaults();
  ResetNeighbourhoods();
  if (neighbourhood == CycleOfTwo) {
    neighbourhoodTable.entries[0] = NeighbourhoodEntry{1, 0, 0, 1};
    neighbourhoodTable.entries[1] = NeighbourhoodEntry{0, 1, 1, 0};
    neighbourhoodCycleLength = 2;
  }
  ClearUniverse();
  generationCounter = 0;
  if (rules == EveryQuantityAndOperator) UseEveryQuantityAndOperator();
  displayOptions.infiniteUniverse = unbounded ? 1 : 0;
  harness::FillRandomUniverse();
}

// A run like "Sprung": generation after generation from the same start.
template <void (*Advance)(CellHook)>
void Generations(benchmark::State& state) {
  Prepare(static_cast<RuleSet>(state.range(0)), state.range(1) != 0, static_cast<Neighbourhood>(state.range(2)));
  // The decisions of a rule table are taken at its first generation; FastAfterRuleChange measures that.
  Advance(nullptr);
  for (auto _ : state) {
    Advance(nullptr);
    benchmark::DoNotOptimize(universe.current.data());
    benchmark::ClobberMemory();
  }
  state.counters["generations/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Step(benchmark::State& state) {
  if (!UseVectorWidth(static_cast<VectorWidth>(state.range(3)))) {
    state.SkipWithError("the processor lacks this vector width");
    return;
  }
  Generations<AdvanceGeneration>(state);
  UseWidestVectorWidth();
}

// Neither the rules nor the boundary mode change what the floor does.
void Floor(benchmark::State& state) {
  Prepare(StartUpRules, true, StartUpNeighbourhood);
  for (auto _ : state) {
    simbench::AdvanceFloorGeneration();
    benchmark::DoNotOptimize(universe.current.data());
    benchmark::ClobberMemory();
  }
  state.counters["generations/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The first generation after the rule table changed, when the fast step rebuilds its decisions.
void FastAfterRuleChange(benchmark::State& state) {
  Prepare(static_cast<RuleSet>(state.range(0)), state.range(1) != 0, static_cast<Neighbourhood>(state.range(2)));
  for (auto _ : state) {
    RuleAt(2, 4).a = static_cast<std::uint8_t>(RuleAt(2, 4).a + 1);   // inactive: only the table differs
    AdvanceGeneration();
    benchmark::DoNotOptimize(universe.current.data());
    benchmark::ClobberMemory();
  }
}

// The start-up neighbourhood in every combination, and once a cycle of two other entries
// (faces and the cell itself, then edges and corners).
void Arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"rules", "unbounded", "cycle"});
  for (int rules : {StartUpRules, EveryQuantityAndOperator})
    for (int unbounded : {1, 0}) b->Args({rules, unbounded, StartUpNeighbourhood});
  b->Args({EveryQuantityAndOperator, 1, CycleOfTwo});
  b->Args({EveryQuantityAndOperator, 0, CycleOfTwo});
  b->Unit(benchmark::kMicrosecond);
}

void WidthArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"rules", "unbounded", "cycle", "width"});
  for (int width : {static_cast<int>(VectorWidth::Avx2), static_cast<int>(VectorWidth::Baseline)}) {
    for (int rules : {StartUpRules, EveryQuantityAndOperator})
      for (int unbounded : {1, 0}) b->Args({rules, unbounded, StartUpNeighbourhood, width});
    b->Args({EveryQuantityAndOperator, 1, CycleOfTwo, width});
    b->Args({EveryQuantityAndOperator, 0, CycleOfTwo, width});
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(Step)->Apply(WidthArguments);
BENCHMARK(Generations<simbench::AdvancePreviousFastGeneration>)->Name("PreviousFast")->Apply(Arguments);
BENCHMARK(Generations<AdvanceGenerationPlain>)->Name("Plain")->Apply(Arguments);
BENCHMARK(FastAfterRuleChange)->Apply(Arguments);

}  // namespace
