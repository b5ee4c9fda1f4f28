// "Sprung" on a 28 x 28 x 28 random universe on the headless screen: generations per second with
// the status panel drawn and the keyboard checked after every generation, beside the bare step
// and the status panel alone, and the whole run mode including its closing picture.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "harness/headless_screen.h"
#include "harness/random_universe.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "screen/main_screen.h"
#include "shell/detail/run_modes.h"
#include "sim/model.h"
#include "sim/step.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "view/view_settings.h"

namespace {

ui::ScreenFont font;

void Prepare() {
  if (!harness::OpenHeadlessScreen(font)) std::abort();
  screen::SetPalette16();
  view::viewSettings = view::kInitialViewSettings;
  sim::SetStartupDefaults();
  sim::ResetNeighbourhoods();
  sim::ClearUniverse();
  sim::generationCounter = 0;
  screen::DrawMainScreen();
  ui::InitMouseState();
  ui::SetupMouse();
  harness::FillRandomUniverse();
  view::ComputeViewTransform();
}

void BareStep(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    sim::AdvanceGeneration();
    benchmark::ClobberMemory();
  }
  state.counters["generations/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The cells counted and the four numbers drawn, with no generation between.
void StatusPanel(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    screen::DrawStatusPanel();
    benchmark::ClobberMemory();
  }
}

// One generation of the run's loop: compute, redraw the four numbers, look for a key.
void JumpGeneration(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    sim::AdvanceGeneration();
    screen::DrawStatusPanel();
    benchmark::DoNotOptimize(platform::KeyPressed());
    benchmark::ClobberMemory();
  }
  state.counters["generations/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The whole run mode: the notice, `generations` generations until Esc arrives, the picture.
void JumpRunWithPicture(benchmark::State& state) {
  Prepare();
  const auto generations = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) {
    // The run checks the keyboard once per generation, and each check is one poll.
    platform::headless::QueueKeys({27}, generations - 1);
    const int code = platform::RunGuarded([] { shell::JumpRun(); });
    if (code != 0) state.SkipWithError("the run did not end by Esc");
  }
  state.counters["generations/s"] = benchmark::Counter(static_cast<double>(state.iterations() * generations),
                                                       benchmark::Counter::kIsRate);
}

BENCHMARK(BareStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(StatusPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(JumpGeneration)->Unit(benchmark::kMicrosecond);
BENCHMARK(JumpRunWithPicture)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
