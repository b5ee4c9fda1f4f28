// What the window backend's poll costs the program while it draws: a mouse read after every
// drawing operation, as the cube picture does after every cell, against the drawing alone.
// Runs in a window on a private Xvfb.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/graph.h"
#include "platform/mouse_driver.h"
#include "x_server.h"

namespace {

test_x::XServer server;
bool ready = false;

bool OpenWindow(benchmark::State& state) {
  if (!ready) {
    std::string why;
    if (!test_x::Installed("Xvfb") || !server.Start(1600, 1200, why)) {
      state.SkipWithError("no Xvfb");
      return false;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    std::int16_t driver = platform::VGA, mode = platform::VGAHi;
    platform::InitGraph(driver, mode, ""_cp);
    ready = platform::GraphResult() == platform::grOk;
    if (!ready) state.SkipWithError("the window did not open");
  }
  return ready;
}

void BM_DrawOnly(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  int i = 0;
  for (auto _ : state) {
    platform::PutPixelAbs(i % 640, (i / 640) % 480, static_cast<std::uint8_t>(i & 15));
    ++i;
  }
}
BENCHMARK(BM_DrawOnly);

void BM_DrawAndPollMouse(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  int i = 0;
  std::int16_t x, y, b;
  for (auto _ : state) {
    platform::PutPixelAbs(i % 640, (i / 640) % 480, static_cast<std::uint8_t>(i & 15));
    platform::MouseGetState(x, y, b);
    benchmark::DoNotOptimize(b);
    ++i;
  }
}
BENCHMARK(BM_DrawAndPollMouse);

// A poll while nothing is drawn but the program has been busy a moment ago: no sleep yet.
void BM_PollWithoutDrawing(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  std::int16_t x, y, b;
  for (auto _ : state) {
    platform::MarkScreenChanged();  // keeps the backend from thinking the program waits
    platform::MouseGetState(x, y, b);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_PollWithoutDrawing);

}  // namespace
