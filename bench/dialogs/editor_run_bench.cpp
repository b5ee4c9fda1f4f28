// The plane editor's "Start" on a 28 x 28 x 28 random universe on the headless screen:
// generations per second of the whole run (the step polling the mouse after every cell, the
// Datum and the shown plane redrawn after every generation) beside the same hooked step alone
// and the bare step.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "dialogs/detail/editor_run.h"
#include "dialogs/detail/editor_state.h"
#include "dialogs/detail/plane_geometry.h"
#include "harness/headless_screen.h"
#include "harness/random_universe.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "sim/model.h"
#include "sim/step.h"
#include "ui/mouse.h"

namespace {

constexpr int kCells = sim::kMaxExtent * sim::kMaxExtent * sim::kMaxExtent;

ui::ScreenFont font;

// The start-up rules and neighbourhood over the random universe.
void Prepare() {
  if (!harness::OpenHeadlessScreen(font)) std::abort();
  sim::SetStartupDefaults();
  sim::ResetNeighbourhoods();
  harness::FillRandomUniverse();
  ui::SetupMouse();
}

void Rate(benchmark::State& state, double generations) {
  state.counters["generations/s"] = benchmark::Counter(generations, benchmark::Counter::kIsRate);
}

void BareStep(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    sim::AdvanceGeneration();
    benchmark::ClobberMemory();
  }
  Rate(state, static_cast<double>(state.iterations()));
}

// What the editor's hook does after a cell when no button is pressed, as in a run left alone.
void PollOnly() {
  ui::MouseState& m = ui::mouse;
  ui::PollMouse(m.x, m.y, m.buttons);
}

// The backend serves each poll from its queue here as it does in the whole run below, so that
// both pay the same for a poll.
void HookedStep(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    platform::headless::QueueMouse(500, 300, 0, kCells);
    sim::AdvanceGeneration(PollOnly);
    benchmark::ClobberMemory();
  }
  Rate(state, static_cast<double>(state.iterations()));
}

// The whole run: `generations` generations, the left click that ends it arriving in the last one
// (its notice included), drawn into the editor's plane 14 of orientation 1.
void EditorRun(benchmark::State& state) {
  Prepare();
  dialogs::PlaneEditorState editor;
  editor.plane = 14;
  editor.cellSize = dialogs::CellSizeFor(sim::universe.extents);
  const auto generations = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) {
    // One mouse poll per cell; the click comes at the last cell of the last generation.
    platform::headless::QueueMouse(500, 300, 0, static_cast<int>(generations * kCells - 1));
    platform::headless::QueueMouse(500, 300, 1, 2);
    platform::headless::QueueMouse(500, 300, 0, 1);
    const std::int16_t before = sim::generationCounter;
    const int code = platform::RunGuarded([&] { dialogs::RunInEditor(editor); });
    if (code != 0) state.SkipWithError("the run did not end by the click");
    if (sim::generationCounter != static_cast<std::int16_t>(before + generations))
      state.SkipWithError("the run did not compute exactly the generations counted");
  }
  Rate(state, static_cast<double>(state.iterations() * generations));
}

BENCHMARK(BareStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(HookedStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditorRun)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
