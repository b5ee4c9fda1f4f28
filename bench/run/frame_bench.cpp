// A frame of the batch runner's --frames: the program's screen after a generation of a 28 x 28 x
// 28 soup, written as a PNG. The frames' writer of today (4-bit palette indices at zlib's fastest
// level) beside the one it replaced (24-bit colour at zlib's default level), each alone and with
// the picture drawn, side by side in one run.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/headless_screen.h"
#include "harness/random_universe.h"
#include "platform/graph.h"
#include "platform/present.h"
#include "platform/screen_png.h"
#include "screen/main_screen.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "view/view_settings.h"

namespace {

ui::ScreenFont font;

std::string FramePath() {
  return (std::filesystem::temp_directory_path() / ("vexa-frame-bench-" + std::to_string(getpid()) + ".png")).string();
}

void Prepare() {
  if (!harness::OpenHeadlessScreen(font)) std::abort();
  screen::SetPalette16();
  view::viewSettings = view::kInitialViewSettings;
  sim::SetStartupDefaults();
  sim::ResetNeighbourhoods();
  sim::ClearUniverse();
  screen::DrawMainScreen();
  harness::FillRandomUniverse();
  view::ComputeViewTransform();
  screen::DrawStatusPanel();
  screen::DrawUniverseInView();
}

// The writer the frames had before: the presented frame as 8-bit red, green and blue at zlib's
// default level. Never inlined, so that callgrind counts a call's instructions
// (bench/sim/instructions.sh build/bench/run/run_bench 'rgb.*drawn:0' '(anonymous namespace)::WriteRgbPng(').
[[gnu::noinline]] bool WriteRgbPng(const std::string& path) {
  std::vector<std::uint32_t> frame(platform::kScreenWidth * platform::kScreenHeight);
  platform::RenderFrame(frame.data(), false);
  std::vector<png_byte> rgb(frame.size() * 3);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    rgb[i * 3] = static_cast<png_byte>(frame[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(frame[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(frame[i]);
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, platform::kScreenWidth, platform::kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < platform::kScreenHeight; ++y) png_write_row(png, rgb.data() + y * platform::kScreenWidth * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

[[gnu::noinline]] bool WritePalettePng(const std::string& path) { return platform::WriteScreenPng(path, false); }

template <bool (*Write)(const std::string&)>
void Frame(benchmark::State& state) {
  Prepare();
  const std::string path = FramePath();
  const bool drawn = state.range(0) != 0;
  for (auto _ : state) {
    if (drawn) {
      screen::DrawStatusPanel();
      screen::DrawUniverseInView();
    }
    if (!Write(path)) state.SkipWithError("the frame could not be written");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

BENCHMARK(Frame<WriteRgbPng>)->Name("Frame/rgb-default-level")->ArgName("drawn")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Frame<WritePalettePng>)->Name("Frame/palette-fastest-level")->ArgName("drawn")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
