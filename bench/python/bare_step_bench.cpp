// One generation of sim::Advance on a World, nothing around it: the universe image named by
// VEXA_BENCH_IMAGE under the rule text VEXA_BENCH_RULE (the start-up rules when unset), as
// call_cost.py sets them for the module's Universe.run beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_formats.h"
#include "notation/rule_maker.h"
#include "sim/world.h"

namespace {

void BareStep(benchmark::State& state) {
  const char* image = std::getenv("VEXA_BENCH_IMAGE");
  const char* rule = std::getenv("VEXA_BENCH_RULE");
  static sim::World world;
  files::DecodedImage decoded;
  if (!image || !files::ReadImageFile(image, decoded).ok()) {
    state.SkipWithError("VEXA_BENCH_IMAGE names no universe image");
    return;
  }
  world = {};
  world.universe.extents = decoded.extents;
  world.universe.current = world.universe.next = decoded.cells;
  world.rules = sim::StartupRuleTable();
  world.neighbourhoods = sim::DefaultNeighbourhoods();
  std::vector<sim::NeighbourhoodEntry> cycle;
  std::string why;
  if (rule && *rule && !notation::MakeRunRule(rule, cycle, world.rules, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) {
    sim::Advance(world);
    benchmark::DoNotOptimize(world.universe.current.data());
  }
  state.counters["generations/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BareStep)->Unit(benchmark::kMicrosecond);
