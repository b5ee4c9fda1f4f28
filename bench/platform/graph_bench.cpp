// Drawing speed of the graphics library: the cube faces of a full universe picture, lines,
// bars, text and the presentation of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/present.h"

namespace {

using namespace platform;

void OpenScreen() {
  headless::Reset();
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, ShortText{});
}

struct Face {
  PointType points[5];
  std::uint8_t fill, frame;
};

// The three visible faces of every cell of a full 28 x 28 x 28 universe in a perspective view
// turned by -30 degrees and tilted by 20 degrees, relative to the 3D view area: faces of the
// size and slant the 3D view draws, no edge exactly upright or level.
std::vector<Face> UniverseFaces() {
  constexpr int kSide = 28;
  constexpr double kPi = 3.14159265358979323846;
  const double turn = -30 * kPi / 180, tilt = 20 * kPi / 180;
  const double ct = std::cos(turn), st = std::sin(turn), cl = std::cos(tilt), sl = std::sin(tilt);
  auto project = [&](double x, double y, double z) {
    // Centred on the universe, turned about the vertical axis, tilted towards the eye.
    const double cx = x - kSide / 2.0, cy = y - kSide / 2.0, cz = z - kSide / 2.0;
    const double rx = cx * ct - cy * st, ry = cx * st + cy * ct;
    const double depth = ry * cl + cz * sl + 90.0, up = cz * cl - ry * sl;
    const double scale = 900.0 / depth;
    return PointType{static_cast<std::int16_t>(std::lround(270 + rx * scale)),
                     static_cast<std::int16_t>(std::lround(200 - up * scale))};
  };
  std::vector<Face> faces;
  faces.reserve(kSide * kSide * kSide * 3);
  constexpr double s = 0.1;  // the gap between neighbouring cubes, in cells
  for (int z = 1; z <= kSide; ++z)
    for (int y = 1; y <= kSide; ++y)
      for (int x = 1; x <= kSide; ++x) {
        const double x0 = x - 1 + s, x1 = x - s, y0 = y - 1 + s, y1 = y - s, z0 = z - 1 + s, z1 = z - s;
        const PointType C = project(x0, y0, z1), A = project(x1, y0, z1), D = project(x1, y1, z1),
                        B = project(x0, y1, z1), E = project(x1, y1, z0), F = project(x1, y0, z0),
                        G = project(x0, y1, z0);
        const std::uint8_t state = static_cast<std::uint8_t>(1 + (x + y + z) % 3);
        const std::uint8_t base = static_cast<std::uint8_t>(3 * (state - 1) + 1);
        const std::uint8_t frame = static_cast<std::uint8_t>(9 + state);
        faces.push_back({{E, G, B, D, E}, static_cast<std::uint8_t>(base + 2), frame});
        faces.push_back({{A, D, E, F, A}, static_cast<std::uint8_t>(base + 1), frame});
        faces.push_back({{C, A, D, B, C}, base, frame});
      }
  return faces;
}

// One whole picture per iteration, drawn in the 3D view area as the program draws it.
void BM_UniversePicture(benchmark::State& state) {
  OpenScreen();
  const std::vector<Face> faces = UniverseFaces();
  SetViewPort(101, 31, GetMaxX(), GetMaxY(), ClipOn);
  for (auto _ : state) {
    for (const Face& f : faces) {
      SetFillStyle(SolidFill, f.fill);
      SetColor(f.frame);
      FillPoly(5, f.points);
    }
    benchmark::ClobberMemory();
  }
  const double calls = static_cast<double>(faces.size());
  state.counters["FillPoly_calls"] = calls;
  // Seconds per call, shown with an SI prefix (240n = 240 ns).
  state.counters["per_FillPoly"] = benchmark::Counter(calls * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The machine is shared: the fastest of several runs is the one least disturbed.
BENCHMARK(BM_UniversePicture)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

// A single small face over and over, so the cost of one call stands alone.
void BM_FillPolySmallFace(benchmark::State& state) {
  OpenScreen();
  SetViewPort(101, 31, GetMaxX(), GetMaxY(), ClipOn);
  SetFillStyle(SolidFill, 2);
  SetColor(10);
  const PointType face[5] = {{200, 200}, {208, 196}, {215, 204}, {207, 208}, {200, 200}};
  for (auto _ : state) {
    FillPoly(5, face);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillPolySmallFace);

std::vector<std::array<std::int16_t, 4>> RandomSegments(int count, int length, int spread) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> pos(spread < 0 ? 0 : -spread, spread < 0 ? 639 : 639 + spread);
  std::uniform_real_distribution<double> angle(0, 2 * M_PI);
  std::vector<std::array<std::int16_t, 4>> out;
  for (int i = 0; i < count; ++i) {
    const int x = pos(rng), y = pos(rng) * 479 / 639;
    const double a = angle(rng);
    out.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                   static_cast<std::int16_t>(x + std::lround(length * std::cos(a))),
                   static_cast<std::int16_t>(y + std::lround(length * std::sin(a)))});
  }
  return out;
}

// Args: length, thickness, how far the segments reach beyond the screen (-1: start on it).
void BM_Line(benchmark::State& state) {
  OpenScreen();
  const auto segs = RandomSegments(4096, static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
  SetLineStyle(SolidLn, 0, static_cast<std::uint16_t>(state.range(1)));
  SetColor(13);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& s = segs[i++ & 4095];
    Line(s[0], s[1], s[2], s[3]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Line)
    ->ArgNames({"length", "width", "beyond"})
    ->Args({10, 1, -1})
    ->Args({10, 3, -1})
    ->Args({400, 1, -1})
    ->Args({400, 3, -1})
    ->Args({20000, 1, 20000});

void BM_LineDotted(benchmark::State& state) {
  OpenScreen();
  const auto segs = RandomSegments(4096, 10, -1);
  SetLineStyle(DottedLn, 0, NormWidth);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& s = segs[i++ & 4095];
    Line(s[0], s[1], s[2], s[3]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineDotted);

void BM_BarWholeScreen(benchmark::State& state) {
  OpenScreen();
  SetFillStyle(SolidFill, 14);
  for (auto _ : state) {
    Bar(0, 0, 639, 479);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BarWholeScreen);

void BM_OutTextLabel(benchmark::State& state) {
  OpenScreen();
  const ShortText label = "Flächennachbarn"_cp;
  for (auto _ : state) {
    OutTextXY(20, 20, label);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OutTextLabel);

void BM_RenderFrame(benchmark::State& state) {
  OpenScreen();
  std::vector<std::uint32_t> out(kScreenWidth * kScreenHeight);
  for (auto _ : state) {
    RenderFrame(out.data(), true);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
