// The fast drawing against the graphics library's own text and bar routines, and the cost of a
// mouse poll on the headless backend.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "harness/headless_screen.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/widgets.h"

namespace {

// Times drawing and mouse polling one call at a time, each routine in its own benchmark. Each
// benchmark opens the headless screen and sets its drawing state before the loop, so that setup
// stays out of the measured time. The text and bar benchmarks come in pairs with equal positions
// and colours, and report items processed, glyphs or pixels, so their rates compare directly.
ui::ScreenFont font;

void OpenScreen() {
  // Aborts rather than returning, so no benchmark goes on to report times without a screen.
  if (!harness::OpenHeadlessScreen(font)) std::abort();
}

const platform::ShortText kLabel = "Konfiguration laden."_cp;         // 20 characters
const platform::ShortText kHighlighted = "{K}onfiguration {l}aden."_cp;  // the same 20 glyphs

void BM_FastText(benchmark::State& state) {
  OpenScreen();
  const std::int16_t x = static_cast<std::int16_t>(state.range(0));
  platform::SetColor(15);
  for (auto _ : state) {
    ui::FastTextAt(x, 100, kLabel);
    // Makes the compiler treat memory as read here, so the drawing's writes cannot be dropped or
    // merged across iterations.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLabel.size());
}
// 16 is a multiple of eight and 13 is not; 13 is also the x of the other two text benchmarks.
BENCHMARK(BM_FastText)->Arg(16)->Arg(13)->ArgName("x");

void BM_FastTextHighlighted(benchmark::State& state) {
  OpenScreen();
  platform::SetColor(15);
  for (auto _ : state) {
    ui::FastTextAt(13, 100, kHighlighted);
    benchmark::ClobberMemory();
  }
  // Counts glyphs, not characters: the four braces would make it 24.
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_FastTextHighlighted);

void BM_LibraryOutText(benchmark::State& state) {
  OpenScreen();
  platform::SetColor(15);
  for (auto _ : state) {
    platform::OutTextXY(13, 100, kLabel);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLabel.size());
}
BENCHMARK(BM_LibraryOutText);

// A button face (58 x 21), a dialog box (401 x 301) and the whole screen.
void BM_FastBar(benchmark::State& state) {
  OpenScreen();
  const auto w = static_cast<std::int16_t>(state.range(0)), h = static_cast<std::int16_t>(state.range(1));
  platform::SetFillStyle(platform::SolidFill, 14);
  for (auto _ : state) {
    // Corners are inclusive: w = 58 gives columns 3 to 60, and w = 637 ends at column 639.
    ui::FastBar(3, 0, static_cast<std::int16_t>(3 + w - 1), static_cast<std::int16_t>(h - 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_FastBar)->Args({58, 21})->Args({401, 301})->Args({637, 480});

void BM_LibraryBar(benchmark::State& state) {
  OpenScreen();
  const auto w = static_cast<std::int16_t>(state.range(0)), h = static_cast<std::int16_t>(state.range(1));
  platform::SetFillStyle(platform::SolidFill, 14);
  for (auto _ : state) {
    platform::Bar(3, 0, static_cast<std::int16_t>(3 + w - 1), static_cast<std::int16_t>(h - 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
// Keep these sizes equal to those of BM_FastBar, or the pairs no longer match.
BENCHMARK(BM_LibraryBar)->Args({58, 21})->Args({401, 301})->Args({637, 480});

void BM_DrawButton(benchmark::State& state) {
  OpenScreen();
  for (auto _ : state) {
    // 550 to 607 and 338 to 358 inclusive make 58 x 21, the smallest bar size above.
    ui::DrawButton({550, 338, 607, 358}, "Ok"_cp);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawButton);

void BM_PollMouse(benchmark::State& state) {
  OpenScreen();
  // Runs once, ahead of the loop, so only the poll is timed.
  ui::SetupMouse();
  std::int16_t x = 0, y = 0, b = 0;
  for (auto _ : state) {
    ui::PollMouse(x, y, b);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_PollMouse);

}  // namespace
