// Soups a second: whole censuses at 1, 2, 4, 8 and all the threads the process may use, under the
// program's start-up rules and the survival/birth rule S4,5/B5 (4555), the census's defaults
// otherwise (box 10, density 0.3, unbounded, faces, edges and corners), each census about a
// second long on one thread, so that starting the workers and the cores' waking from idle weigh
// little; beside them the same soups in as many threads that share nothing (Apart), what the
// machine itself gives; one soup after another on one thread, for callgrind's count of a soup
// (SoupRun/...: bench/sim/instructions.sh with 'census::SoupRun::Run('); and the parts of a
// soup's run.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "census/census.h"
#include "census/objects.h"
#include "census/pattern.h"
#include "census/soup.h"
#include "census/soup_run.h"
#include "notation/life_rule.h"
#include "notation/rule_maker.h"
#include "sim/model.h"

namespace {

sim::RuleTable RulesOf(int which) {
  if (which == 0) return sim::StartupRuleTable();
  notation::LifeRule rule;
  std::string why;
  sim::RuleTable table{};
  notation::ParseRule("4555", rule, why);
  notation::MakeRuleTable(rule, table, why);
  return table;
}

const char* kRuleNames[] = {"start-up", "4555"};
constexpr std::uint64_t kCensusSoups[] = {8000, 16000};   // each census about a second long, on one thread
constexpr std::uint64_t kRunSoups[] = {200, 2000};       // the soups one after another run in turn

int Threads(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(1));
  return threads == 0 ? census::DefaultThreads() : threads;
}

void Census(benchmark::State& state) {
  census::CensusPlan plan;
  plan.rules = {{kRuleNames[state.range(0)], RulesOf(static_cast<int>(state.range(0))), {}}};
  plan.soups = kCensusSoups[state.range(0)];
  plan.threads = Threads(state);
  for (auto _ : state) census::RunCensus(plan, [](const census::Record&) { return true; });
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * plan.soups));
  state.counters["threads"] = plan.threads;
  state.SetLabel(kRuleNames[state.range(0)]);
}
BENCHMARK(Census)
    ->ArgNames({"rules", "threads"})
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Thread k of n runs soups k, k + n, ... with a run of its own; no queue, no records.
void Apart(benchmark::State& state) {
  const sim::RuleTable rules = RulesOf(static_cast<int>(state.range(0)));
  const std::uint64_t soups = kCensusSoups[state.range(0)];
  const int threads = Threads(state);
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (int k = 0; k < threads; ++k)
      workers.emplace_back([&, k] {
        census::SoupRun run(census::CensusSetup{}, rules);
        for (std::uint64_t soup = static_cast<std::uint64_t>(k); soup < soups; soup += static_cast<std::uint64_t>(threads))
          benchmark::DoNotOptimize(run.Run(soup));
      });
    for (std::thread& worker : workers) worker.join();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * soups));
  state.counters["threads"] = threads;
  state.SetLabel(kRuleNames[state.range(0)]);
}
BENCHMARK(Apart)
    ->ArgNames({"rules", "threads"})
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void SoupRun(benchmark::State& state) {
  census::CensusSetup setup;
  census::SoupRun run(setup, RulesOf(static_cast<int>(state.range(0))));
  std::uint64_t soup = 0;
  for (auto _ : state) benchmark::DoNotOptimize(run.Run(soup++ % kRunSoups[state.range(0)]));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(kRuleNames[state.range(0)]);
}
BENCHMARK(SoupRun)->ArgName("rules")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void MakeSoup(benchmark::State& state) {
  census::SoupSettings settings;
  static sim::Universe universe;
  std::uint64_t soup = 0;
  for (auto _ : state) {
    census::MakeSoup(settings, soup++, universe);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MakeSoup)->Unit(benchmark::kMicrosecond);

// The pattern of a soup of box 10, and of one spread over the whole universe.
void TakePattern(benchmark::State& state) {
  census::SoupSettings settings;
  settings.box = static_cast<int>(state.range(0));
  static sim::Universe universe;
  census::MakeSoup(settings, 0, universe);
  census::Pattern pattern;
  for (auto _ : state) {
    census::TakePattern(universe, pattern);
    benchmark::DoNotOptimize(pattern.cells.data());
  }
}
BENCHMARK(TakePattern)->ArgName("box")->Arg(10)->Arg(28);

// The code of a 2 x 2 x 2 block, and of a box-10 soup's 300 cells taken as one object.
void ObjectCode(benchmark::State& state) {
  std::vector<census::ObjectCell> cells;
  if (state.range(0) == 0) {
    for (int i = 0; i < 8; ++i) cells.push_back({1 + (i & 1), 1 + (i >> 1 & 1), 1 + (i >> 2), sim::Blue});
  } else {
    census::SoupSettings settings;
    static sim::Universe universe;
    census::MakeSoup(settings, 0, universe);
    for (int x = 1; x <= 28; ++x)
      for (int y = 1; y <= 28; ++y)
        for (int z = 1; z <= 28; ++z)
          if (universe.current[sim::SlotIndex(x, y, z)] != sim::Dead) cells.push_back({x, y, z, sim::Blue});
  }
  for (auto _ : state) benchmark::DoNotOptimize(census::ObjectCode(cells));
  state.SetLabel(std::to_string(cells.size()) + " cells");
}
BENCHMARK(ObjectCode)->ArgName("soup")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
