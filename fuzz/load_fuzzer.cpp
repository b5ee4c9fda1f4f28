// Feeds arbitrary bytes to the image and the configuration loader as a file. Beyond what the
// sanitizers see, every input is checked against the formats: a refused file leaves the whole
// model as it was, an accepted image lies inside the grid with every other slot dead, and `next`
// equals `current` afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/headless_screen.h"
#include "files/file_formats.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "view/view_settings.h"

namespace {

ui::ScreenFont font;
// The state each check starts from: filled once in LLVMFuzzerInitialize, after the model is set
// up, and only read afterwards, so one input cannot influence the verdict on the next.
sim::Universe baselineUniverse;
sim::RuleTable baselineRules;

// Truncation matters because the same name is reused for each input: without it a short input
// would keep the tail of a longer one before it.
void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteSeed(const std::filesystem::path& dir, const char* name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A few files of each form, so the run starts from inputs that pass the checks.
void WriteSeeds(const char* dirName) {
  std::filesystem::path dir(dirName);
  std::filesystem::create_directories(dir);
  std::vector<std::uint8_t> small = {0xFF, 2, 3, 4};
  // The header asks for 2 * 3 * 4 = 24 cells. The values run 0 to 4, so some bytes lie above 3,
  // the ones that have to load as dead.
  for (int i = 0; i < 24; ++i) small.push_back(static_cast<std::uint8_t>(i % 5));
  WriteSeed(dir, "small-image", small);
  std::vector<std::uint8_t> cube = {0xFF, 15, 15, 15};
  // 3379 is the 4 header bytes plus 15 * 15 * 15 = 3375 cells; the resize fills them all with
  // state 1.
  cube.resize(3379, 1);
  WriteSeed(dir, "default-image", cube);
  std::vector<std::uint8_t> rules(140);
  for (int i = 0; i < 140; ++i) rules[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 37);
  WriteSeed(dir, "rules", rules);
  // Ends before the third extent, so it is refused both as an image and as a configuration.
  WriteSeed(dir, "short", {0xFF, 28, 28});
}

// The counter is set to 5, not 0, so that a reset by the loader can be told from a counter left
// alone.
void Restore() {
  sim::universe = baselineUniverse;
  sim::ruleTable = baselineRules;
  sim::generationCounter = 5;
}

// Does not cover the generation counter, which lives outside the universe; callers compare it with
// 5 themselves.
bool SameUniverse(const sim::Universe& a, const sim::Universe& b) {
  return a.current == b.current && a.next == b.next && a.extents.x == b.extents.x && a.extents.y == b.extents.y &&
         a.extents.z == b.extents.z;
}

// The abort is what makes the fuzzer stop and report the input as a crash.
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void CheckImage(const std::uint8_t* data, std::size_t size) {
  Restore();
  WriteFile("F.BLD", data, size);
  // Starts as true, so a file counts as accepted only if the loader itself clears the flag.
  bool failed = true;
  files::LoadFromFile(platform::ShortText::FromAscii("F.BLD"), true, failed);

  // The size test has to come first, as it guards the reads of data[1] to data[3]. Bytes beyond
  // the last cell are allowed: extents 2, 3, 4 need 28 bytes, and 40 are just as well formed.
  bool wellFormed = size >= 4 && data[0] == 0xFF && data[1] >= 1 && data[1] <= 28 && data[2] >= 1 &&
                    data[2] <= 28 && data[3] >= 1 && data[3] <= 28 &&
                    size >= 4 + std::size_t{data[1]} * data[2] * data[3];
  if (!wellFormed) {
    if (!failed) Broken("a malformed image was accepted");
    if (!SameUniverse(sim::universe, baselineUniverse) || sim::generationCounter != 5)
      Broken("a refused image changed the universe or the counter");
    if (std::memcmp(&sim::ruleTable, &baselineRules, sizeof baselineRules) != 0) Broken("an image load changed the rules");
    return;
  }
  if (failed) Broken("a well-formed image was refused");
  if (sim::generationCounter != 0) Broken("the counter was not reset");
  // With this settled, comparing `current` with the file below covers `next` too.
  if (sim::universe.next != sim::universe.current) Broken("next differs from current");
  for (int x = 0; x < sim::kGridSide; ++x)
    for (int y = 0; y < sim::kGridSide; ++y)
      for (int z = 0; z < sim::kGridSide; ++z) {
        // Cells count from 1, so slots with a coordinate of 0 or beyond an extent must be dead.
        bool inside = x >= 1 && x <= data[1] && y >= 1 && y <= data[2] && z >= 1 && z <= data[3];
        std::uint8_t want = 0;
        if (inside) {
          // z runs fastest, then y, then x. With extents 2, 3, 4 the cell (2, 1, 3) is at 4 + ((1
          // * 3 + 0) * 4 + 2) = 18.
          std::uint8_t b = data[4 + (((x - 1) * data[2] + (y - 1)) * data[3] + (z - 1))];
          want = b <= 3 ? b : 0;
        }
        if (sim::universe.current[sim::SlotIndex(x, y, z)] != want) Broken("a cell differs from the file");
      }
}

void CheckConfiguration(const std::uint8_t* data, std::size_t size) {
  Restore();
  WriteFile("F.KFG", data, size);
  bool failed = true;
  files::LoadFromFile(platform::ShortText::FromAscii("F.KFG"), false, failed);
  if (!SameUniverse(sim::universe, baselineUniverse) || sim::generationCounter != 5)
    Broken("a configuration load changed the universe");
  if (size < 140) {
    if (!failed) Broken("a short configuration was accepted");
    if (std::memcmp(&sim::ruleTable, &baselineRules, sizeof baselineRules) != 0) Broken("a refused configuration changed the rules");
    return;
  }
  if (failed) Broken("a configuration of 140 bytes was refused");
  // Compares raw memory, so the table's layout has to stay that of the file. Longer files pass,
  // and their remaining bytes are ignored.
  if (std::memcmp(&sim::ruleTable, data, 140) != 0) Broken("the rules differ from the file's first 140 bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Runs before the chdir below, so a relative seed directory is still taken from where the fuzzer
  // was started.
  if (const char* seeds = std::getenv("VEXA_FUZZ_SEED_DIR")) WriteSeeds(seeds);
  if (!harness::OpenHeadlessScreen(font)) std::abort();
  ui::SetupMouse();
  // The left button stays down, so every error box is dismissed at its first poll.
  platform::headless::QueueMouse(600, 20, 1, 1);
  sim::SetStartupDefaults();
  sim::ClearUniverse();
  // A scattered pattern over the whole grid, border included, so that a refused load that cleared
  // or overwrote cells would show up.
  for (int slot = 0; slot < sim::kGridSlots; slot += 7) sim::universe.current[slot] = sim::Red;
  sim::universe.next = sim::universe.current;
  view::viewSettings = view::kInitialViewSettings;
  view::ComputeViewTransform();
  baselineUniverse = sim::universe;
  baselineRules = sim::ruleTable;

  // Static because the exit handler uses it without a capture. It is constructed before the
  // handler is registered, so it is destroyed only after the handler has run. mkdtemp replaces the
  // X characters in place.
  static std::string dir = (std::filesystem::temp_directory_path() / "vexa-fuzz-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr || ::chdir(dir.c_str()) != 0) std::abort();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both checks get the same bytes and each restores the baseline first, so neither depends on
  // what the other loaded.
  CheckImage(data, size);
  CheckConfiguration(data, size);
  return 0;
}
