// The step restricted to the region around the living cells against the whole step, as a census
// runs a soup: a box of 10 x 10 x 10 cells at density 0.3 in the middle of a 28 x 28 x 28
// universe, unbounded, advanced 100 generations from the soup, under the start-up rules and under
// a life-like rule (survival 4, 5 and birth 5 over faces, edges and corners counting the living),
// at each vector width. The restricted step is a World's Advance; the whole step is the program's
// AdvanceGeneration on the same universe, rules and neighbourhoods.
#include <benchmark/benchmark.h>

#include <random>

#include "sim/detail/step_width.h"
#include "sim/model.h"
#include "sim/step.h"
#include "sim/world.h"

namespace {

using namespace sim;

enum RuleSet { StartUpRules = 0, LifeLike = 1 };
enum StepKind { Restricted = 0, Whole = 1 };

constexpr int kSoupSide = 10;
constexpr int kRunGenerations = 100;

// The program's records from start-up with the soup and the rules; the World is made from them.
void PrepareSoup(RuleSet rules) {
  ResetModel();
  SetStartupDefaults();
  ResetNeighbourhoods();
  ClearUniverse();
  universe.extents = UniverseExtents{kMaxExtent, kMaxExtent, kMaxExtent};
  if (rules == LifeLike) {
    ResetRuleTable();
    RuleAt(2, 1) = Rule{1, QuantityLiving, OperatorOutside, 4, 5, Dead, RuleAt(2, 1).value};
    RuleAt(5, 1) = Rule{1, QuantityLiving, OperatorEqual, 5, 0, Blue, RuleAt(5, 1).value};
  }
  std::mt19937 engine(20250104u);
  std::bernoulli_distribution alive(0.3);
  const int low = (kMaxExtent - kSoupSide) / 2 + 1;
  for (int x = low; x < low + kSoupSide; ++x)
    for (int y = low; y < low + kSoupSide; ++y)
      for (int z = low; z < low + kSoupSide; ++z) {
        if (alive(engine)) universe.current[SlotIndex(x, y, z)] = Blue;
      }
  universe.next = universe.current;
}

void SoupRun(benchmark::State& state) {
  if (!UseVectorWidth(static_cast<VectorWidth>(state.range(2)))) {
    state.SkipWithError("the processor lacks this vector width");
    return;
  }
  PrepareSoup(static_cast<RuleSet>(state.range(0)));
  const Universe soup = universe;
  World world;
  world.universe = soup;
  world.rules = ruleTable;
  world.neighbourhoods = neighbourhoodTable;
  world.cycleLength = neighbourhoodCycleLength;
  const bool restricted = state.range(1) == Restricted;
  for (auto _ : state) {
    if (restricted) {
      // A new soup: its counter set, so the region is looked for anew.
      world.universe = soup;
      world.generationCounter = 0;
      for (int g = 0; g < kRunGenerations; ++g) Advance(world);
      benchmark::DoNotOptimize(world.universe.current.data());
    } else {
      universe = soup;
      generationCounter = 0;
      for (int g = 0; g < kRunGenerations; ++g) AdvanceGeneration();
      benchmark::DoNotOptimize(universe.current.data());
    }
    benchmark::ClobberMemory();
  }
  state.counters["generations/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kRunGenerations),
                                                       benchmark::Counter::kIsRate);
  UseWidestVectorWidth();
}

void SoupArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"rules", "whole", "width"});
  for (int width : {static_cast<int>(VectorWidth::Avx2), static_cast<int>(VectorWidth::Baseline)})
    for (int rules : {StartUpRules, LifeLike})
      for (int kind : {Restricted, Whole}) b->Args({rules, kind, width});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(SoupRun)->Apply(SoupArguments);

}  // namespace
