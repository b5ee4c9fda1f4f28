// Pictures of 28 x 28 x 28 universes at the start-up view, drawn as a run draws them (with the
// mouse polled after every cell position): every cell living, and every cell in a random one of
// the four states; each with the hidden cubes left out (DrawAllCells) beside every cube drawn
// (DrawAllCellsInFull), and with the hidden cubes left out when the view has just changed. Then
// the projection on its own. Built once per real type:
// view_bench_soft for vexa3d, view_bench_x87 for vexa3d87.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "harness/headless_screen.h"
#include "harness/random_universe.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "sim/model.h"
#include "ui/mouse.h"
#include "ui/view_port.h"
#include "view/detail/view_transform.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace {

void PollLikeARun() {
  ui::MouseState& m = ui::mouse;
  ui::PollMouse(m.x, m.y, m.buttons);
  benchmark::DoNotOptimize(m.buttons);
}

void OpenScreen() {
  static ui::ScreenFont font;
  if (!harness::OpenHeadlessScreen(font)) std::abort();
  sim::SetStartupDefaults();
  sim::ClearUniverse();
  view::viewSettings = view::kInitialViewSettings;
  view::runPoll = &PollLikeARun;
}

void OpenScreenWithFullUniverse() {
  OpenScreen();
  sim::universe.extents = {28, 28, 28};
  for (int x = 1; x <= 28; ++x)
    for (int y = 1; y <= 28; ++y)
      for (int z = 1; z <= 28; ++z) sim::universe.current[sim::SlotIndex(x, y, z)] = static_cast<sim::CellState>(1 + (x * 7 + y * 3 + z) % 3);
  sim::universe.next = sim::universe.current;
}

void OpenScreenWithRandomUniverse() {
  OpenScreen();
  harness::FillRandomUniverse();
}

void DrawPictures(benchmark::State& state, void (*drawAllCells)(std::uint8_t), std::uint8_t poll) {
  for (auto _ : state) {
    view::SelectViewArea();
    platform::ClearViewPort();
    view::ComputeViewTransform();
    drawAllCells(poll);
    ui::SelectWholeScreen();
  }
}

void BM_FullUniversePicture(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  DrawPictures(state, &view::DrawAllCells, 1);
  state.SetLabel("28x28x28 living cells, start-up view");
}
BENCHMARK(BM_FullUniversePicture)->Unit(benchmark::kMillisecond);

void BM_FullUniversePictureEveryCube(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  DrawPictures(state, &view::DrawAllCellsInFull, 1);
  state.SetLabel("28x28x28 living cells, start-up view");
}
BENCHMARK(BM_FullUniversePictureEveryCube)->Unit(benchmark::kMillisecond);

void BM_RandomUniversePicture(benchmark::State& state) {
  OpenScreenWithRandomUniverse();
  DrawPictures(state, &view::DrawAllCells, 1);
  state.SetLabel("28x28x28 random states, start-up view");
}
BENCHMARK(BM_RandomUniversePicture)->Unit(benchmark::kMillisecond);

void BM_RandomUniversePictureEveryCube(benchmark::State& state) {
  OpenScreenWithRandomUniverse();
  DrawPictures(state, &view::DrawAllCellsInFull, 1);
  state.SetLabel("28x28x28 random states, start-up view");
}
BENCHMARK(BM_RandomUniversePictureEveryCube)->Unit(benchmark::kMillisecond);

// The first picture after a change of the view: turned by 5 degrees and back from one picture
// to the next, so no corners are kept from the picture before.
void DrawPicturesInNewViews(benchmark::State& state, void (*drawAllCells)(std::uint8_t)) {
  // Across the benchmark's runs too: a run must not begin in the view the last one ended in.
  static int n = 0;
  for (auto _ : state) {
    view::viewSettings.turnAngle = static_cast<std::int16_t>(n++ % 2 == 0 ? -25 : -30);
    view::SelectViewArea();
    platform::ClearViewPort();
    view::ComputeViewTransform();
    drawAllCells(1);
    ui::SelectWholeScreen();
  }
}

void BM_FullUniversePictureNewView(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  DrawPicturesInNewViews(state, &view::DrawAllCells);
  state.SetLabel("28x28x28 living cells, turned -25 and -30 by turns");
}
BENCHMARK(BM_FullUniversePictureNewView)->Unit(benchmark::kMillisecond);

void BM_FullUniversePictureNewViewEveryCube(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  DrawPicturesInNewViews(state, &view::DrawAllCellsInFull);
  state.SetLabel("28x28x28 living cells, turned -25 and -30 by turns");
}
BENCHMARK(BM_FullUniversePictureNewViewEveryCube)->Unit(benchmark::kMillisecond);

void BM_RandomUniversePictureNewView(benchmark::State& state) {
  OpenScreenWithRandomUniverse();
  DrawPicturesInNewViews(state, &view::DrawAllCells);
  state.SetLabel("28x28x28 random states, turned -25 and -30 by turns");
}
BENCHMARK(BM_RandomUniversePictureNewView)->Unit(benchmark::kMillisecond);

void BM_RandomUniversePictureNewViewEveryCube(benchmark::State& state) {
  OpenScreenWithRandomUniverse();
  DrawPicturesInNewViews(state, &view::DrawAllCellsInFull);
  state.SetLabel("28x28x28 random states, turned -25 and -30 by turns");
}
BENCHMARK(BM_RandomUniversePictureNewViewEveryCube)->Unit(benchmark::kMillisecond);

// The picture of every cube without the per-cell poll, to show what the poll costs.
void BM_FullUniversePictureWithoutPoll(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  DrawPictures(state, &view::DrawAllCellsInFull, 0);
}
BENCHMARK(BM_FullUniversePictureWithoutPoll)->Unit(benchmark::kMillisecond);

// The same picture's share of the filling: the faces of every cube, projected once beforehand,
// filled in the same order and colours.
void BM_FullUniverseFacesOnly(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  view::ComputeViewTransform();
  view::SelectViewArea();
  std::vector<platform::PointType> faces;
  const int s = view::viewSettings.cellSpacing;
  auto at = [](int i, int j, int k, int di, int dj, int dk) {
    platform::PointType p{};
    view::ProjectPoint(static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), static_cast<std::int16_t>(k),
                       static_cast<std::int8_t>(di), static_cast<std::int8_t>(dj), static_cast<std::int8_t>(dk), p.x, p.y);
    return p;
  };
  for (int z = 1; z <= 28; ++z)
    for (int y = 1; y <= 28; ++y)
      for (int x = 1; x <= 28; ++x) {
        platform::PointType C = at(x - 1, y - 1, z, s, s, s), A = at(x, y - 1, z, -s, s, s), D = at(x, y, z, -s, -s, s),
                            B = at(x - 1, y, z, s, -s, s), E = at(x, y, z - 1, -s, -s, -s), F = at(x, y - 1, z - 1, -s, s, -s),
                            G = at(x - 1, y, z - 1, s, -s, -s);
        for (const platform::PointType& p : {E, G, B, D, E, A, D, E, F, A, C, A, D, B, C}) faces.push_back(p);
      }
  for (auto _ : state) {
    platform::ClearViewPort();
    for (std::size_t n = 0; n < faces.size(); n += 5) {
      platform::SetFillStyle(platform::SolidFill, static_cast<std::uint16_t>(1 + n % 9));
      platform::SetColor(10);
      platform::FillPoly(5, &faces[n]);
    }
  }
  ui::SelectWholeScreen();
  state.SetLabel("65,856 faces");
}
BENCHMARK(BM_FullUniverseFacesOnly)->Unit(benchmark::kMillisecond);

// ProjectPoint over the corners of the full universe's cubes, as DrawCell asks for them.
void BM_ProjectPoint(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  view::ComputeViewTransform();
  std::int64_t calls = 0;
  for (auto _ : state) {
    for (std::int16_t z = 1; z <= 28; ++z)
      for (std::int16_t y = 1; y <= 28; ++y)
        for (std::int16_t x = 1; x <= 28; ++x) {
          std::int16_t sx = 0, sy = 0;
          view::ProjectPoint(x, y, z, -1, -1, 1, sx, sy);
          benchmark::DoNotOptimize(sx);
          benchmark::DoNotOptimize(sy);
        }
    calls += 28 * 28 * 28;
  }
  state.SetItemsProcessed(calls);
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProjectPoint)->Unit(benchmark::kMillisecond);

// The corners of every cube of the full universe, as DrawCell asks for them (seven, H left out).
void BM_ProjectCellCorners(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  view::ComputeViewTransform();
  const auto s = static_cast<std::int8_t>(view::viewSettings.cellSpacing);
  std::int64_t corners = 0;
  for (auto _ : state) {
    for (std::int16_t z = 1; z <= 28; ++z)
      for (std::int16_t y = 1; y <= 28; ++y)
        for (std::int16_t x = 1; x <= 28; ++x) {
          view::CellCornerPoints p;
          view::ProjectCellCorners(x, y, z, s, false, p);
          benchmark::DoNotOptimize(p);
        }
    corners += 7 * 28 * 28 * 28;
  }
  state.counters["ns_per_corner"] =
      benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProjectCellCorners)->Unit(benchmark::kMillisecond);

// The same points with every product computed on the spot, for comparison with the projector.
void BM_ProjectPointDirect(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  view::ComputeViewTransform();
  const view::ViewSettings& v = view::viewSettings;
  std::int64_t calls = 0;
  for (auto _ : state) {
    for (std::int16_t z = 1; z <= 28; ++z)
      for (std::int16_t y = 1; y <= 28; ++y)
        for (std::int16_t x = 1; x <= 28; ++x) {
          std::int16_t sx = 0, sy = 0;
          view::ProjectPointDirect(view::ViewMatrix, view::CellStep, v.distance, v.zoom, v.centreX, v.centreY, x, y, z, -1,
                                   -1, 1, sx, sy);
          benchmark::DoNotOptimize(sx);
          benchmark::DoNotOptimize(sy);
        }
    calls += 28 * 28 * 28;
  }
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProjectPointDirect)->Unit(benchmark::kMillisecond);

void BM_ComputeViewTransform(benchmark::State& state) {
  OpenScreenWithFullUniverse();
  for (auto _ : state) {
    view::ComputeViewTransform();
    benchmark::DoNotOptimize(view::CellStep);
  }
}
BENCHMARK(BM_ComputeViewTransform)->Unit(benchmark::kMicrosecond);

}  // namespace
