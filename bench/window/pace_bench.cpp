// "Start" in a real window (a private Xvfb) on a 28 x 28 x 28 random universe with "WARTEN" off:
// the generations per second at each pace the keys step through, beside what the pace makes of
// them (1000 / pace: each picture takes the pace, and the generation and status panel before it
// take next to nothing). At pace 0, as fast as the machine goes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "harness/random_universe.h"
#include "platform/console.h"
#include "platform/pace.h"
#include "platform/sdl/window_state.h"
#include "shell/detail/run_modes.h"
#include "shell/run_program.h"
#include "sim/model.h"
#include "view/scene.h"
#include "view/view_settings.h"
#include "x_server.h"

namespace {

test_x::XServer server;
bool ready = false;
std::int16_t lastGeneration = 0;

// The run's own poll, and the end of the run once the picture of the last generation is drawn.
void PollUntilTheLastGeneration() {
  shell::PollRunControls();
  if (sim::generationCounter >= lastGeneration) sim::runFlags.abortRequested = 1;
}

bool OpenProgram(benchmark::State& state) {
  if (!ready) {
    std::string why;
    if (!test_x::Installed("Xvfb") || !server.Start(1600, 1200, why)) {
      state.SkipWithError("no Xvfb");
      return false;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    platform::sdl::SetWindowOptions(1, false);
    ready = platform::RunGuarded([] { shell::StartUp(); }) == 0;
    if (!ready) {
      state.SkipWithError("the program did not start");
      return false;
    }
    harness::FillRandomUniverse();
    view::ComputeViewTransform();
    view::runPoll = PollUntilTheLastGeneration;
  }
  return ready;
}

void BM_StartRun(benchmark::State& state) {
  if (!OpenProgram(state)) return;
  const auto pace = static_cast<std::uint32_t>(state.range(0));
  platform::sdl::SetPace(pace);
  // About three seconds at each pace, and at least three pictures.
  const int generations = pace == 0 ? 1500 : std::max(3, static_cast<int>(3000 / pace));
  sim::runFlags.waitEachGeneration = 0;
  for (auto _ : state) {
    lastGeneration = static_cast<std::int16_t>(sim::generationCounter + generations);
    shell::StartRun();
    // The counter is 16 bits wide; a long run goes on from 0.
    if (sim::generationCounter > 30000) sim::generationCounter = 0;
  }
  state.counters["generations/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * generations,
                                                       benchmark::Counter::kIsRate);
  state.counters["pace says"] = pace == 0 ? 0 : 1000.0 / pace;
}
BENCHMARK(BM_StartRun)
    ->ArgName("pace_ms")
    ->Arg(0)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Arg(platform::kDefaultPaceMs)->Arg(1000)->Arg(2000)
    ->Arg(5000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
