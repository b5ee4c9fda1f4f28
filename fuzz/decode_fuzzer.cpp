// Feeds arbitrary bytes to the image and the configuration decode, with no screen and no file.
// Beyond what the sanitizers see, every input is checked against the formats: bytes are refused
// exactly when they break the format, for the first check they fail, and a refusal leaves the
// result as it was; an accepted image lies inside the grid with every other slot dead.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "files/file_decode.h"
#include "sim/model.h"

namespace {

using files::FormatFault;

void WriteSeed(const std::filesystem::path& dir, const char* name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A few files of each form, so the run starts from inputs that pass the checks.
void WriteSeeds(const char* dirName) {
  std::filesystem::path dir(dirName);
  std::filesystem::create_directories(dir);
  std::vector<std::uint8_t> small = {0xFF, 2, 3, 4};
  for (int i = 0; i < 24; ++i) small.push_back(static_cast<std::uint8_t>(i % 5));
  WriteSeed(dir, "small-image", small);
  std::vector<std::uint8_t> cube = {0xFF, 15, 15, 15};
  cube.resize(3379, 1);
  WriteSeed(dir, "default-image", cube);
  std::vector<std::uint8_t> rules(140);
  for (int i = 0; i < 140; ++i) rules[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 37);
  WriteSeed(dir, "rules", rules);
  WriteSeed(dir, "short", {0xFF, 28, 28});
}

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// What a refused decode must leave behind: bytes no decode writes.
files::DecodedImage untouchedImage;
sim::RuleTable untouchedRules;
files::DecodedImage image;
sim::RuleTable rules;

bool SameImage(const files::DecodedImage& a, const files::DecodedImage& b) {
  return a.cells == b.cells && std::memcmp(&a.extents, &b.extents, sizeof a.extents) == 0;
}

// The first check of the image format the bytes fail.
FormatFault ImageFault(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || data[0] != 0xFF) return FormatFault::NoMarker;
  if (size < 4) return FormatFault::HeaderCut;
  for (int axis = 1; axis <= 3; ++axis)
    if (data[axis] < 1 || data[axis] > 28) return FormatFault::ExtentOutsideGrid;
  if (size < 4 + std::size_t{data[1]} * data[2] * data[3]) return FormatFault::CellsCut;
  return FormatFault::None;
}

void CheckImage(const std::uint8_t* data, std::size_t size) {
  image = untouchedImage;
  const FormatFault fault = files::DecodeImage(std::span(data, size), image);
  if (fault != ImageFault(data, size)) Broken("the image's verdict differs from the format");
  if (fault != FormatFault::None) {
    if (!SameImage(image, untouchedImage)) Broken("a refused image wrote its result");
    return;
  }
  if (image.extents.x != data[1] || image.extents.y != data[2] || image.extents.z != data[3])
    Broken("the extents differ from the file");
  for (int x = 0; x < sim::kGridSide; ++x)
    for (int y = 0; y < sim::kGridSide; ++y)
      for (int z = 0; z < sim::kGridSide; ++z) {
        bool inside = x >= 1 && x <= data[1] && y >= 1 && y <= data[2] && z >= 1 && z <= data[3];
        std::uint8_t want = 0;
        if (inside) {
          std::uint8_t b = data[4 + (((x - 1) * data[2] + (y - 1)) * data[3] + (z - 1))];
          want = b <= 3 ? b : 0;
        }
        if (image.cells[sim::SlotIndex(x, y, z)] != want) Broken("a cell differs from the file");
      }
}

void CheckConfiguration(const std::uint8_t* data, std::size_t size) {
  rules = untouchedRules;
  const FormatFault fault = files::DecodeConfiguration(std::span(data, size), rules);
  if (size < 140) {
    if (fault != FormatFault::ConfigurationCut) Broken("a short configuration was not refused as cut");
    if (std::memcmp(&rules, &untouchedRules, sizeof rules) != 0) Broken("a refused configuration wrote its result");
    return;
  }
  if (fault != FormatFault::None) Broken("a configuration of 140 bytes was refused");
  if (std::memcmp(&rules, data, 140) != 0) Broken("the rules differ from the file's first 140 bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seeds = std::getenv("VEXA_FUZZ_SEED_DIR")) WriteSeeds(seeds);
  untouchedImage.extents = {0xEE, 0xEE, 0xEE};
  untouchedImage.cells.fill(0xEE);
  std::memset(&untouchedRules, 0xEE, sizeof untouchedRules);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckImage(data, size);
  CheckConfiguration(data, size);
  return 0;
}
