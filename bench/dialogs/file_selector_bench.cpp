// What a user waits for in the file selector: listing a full directory, and loading and saving
// the largest universe.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogs/file_notices.h"
#include "dialogs/file_selector.h"
#include "harness/headless_screen.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "view/view_settings.h"

namespace {

ui::ScreenFont font;

// A fresh directory as the current one, with the headless screen open.
class Workbench {
 public:
  Workbench() {
    dir_ = (std::filesystem::temp_directory_path() / "vexa-bench-XXXXXX").string();
    if (::mkdtemp(dir_.data()) == nullptr) std::abort();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    if (!harness::OpenHeadlessScreen(font)) std::abort();
    ui::SetupMouse();
    sim::SetStartupDefaults();
    sim::ClearUniverse();
    view::viewSettings = view::kInitialViewSettings;
  }
  ~Workbench() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::string dir_;
  std::filesystem::path previous_;
};

void BM_ListFullDirectory(benchmark::State& state) {
  Workbench bench;
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "W%04d.BLD", (i * 7919) % 10000);
    std::ofstream(name).put('x');
  }
  dialogs::FileSelectorState selector;
  selector.isImage = true;
  const std::string path = platform::GetDir();
  for (auto _ : state) {
    dialogs::BuildListing(selector, path);
    dialogs::SortListing(selector);
    benchmark::DoNotOptimize(selector.listing[1]);
  }
}
BENCHMARK(BM_ListFullDirectory)->Unit(benchmark::kMicrosecond);

void BM_SaveAndLoadLargestUniverse(benchmark::State& state) {
  Workbench bench;
  sim::universe.extents = {28, 28, 28};
  for (int slot = 0; slot < sim::kGridSlots; ++slot) sim::universe.current[slot] = static_cast<std::uint8_t>(slot % 4);
  const platform::ShortText name = platform::ShortText::FromAscii("GROSS.BLD");
  for (auto _ : state) {
    // A save over an existing file asks first: each round saves a new file.
    state.PauseTiming();
    std::filesystem::remove("GROSS.BLD");
    state.ResumeTiming();
    bool failed = true;
    dialogs::SaveToFile(name, true, nullptr, 0, failed);
    dialogs::LoadFromFile(name, true, failed);
    if (failed) state.SkipWithError("the round trip failed");
  }
}
BENCHMARK(BM_SaveAndLoadLargestUniverse)->Unit(benchmark::kMicrosecond);

}  // namespace
