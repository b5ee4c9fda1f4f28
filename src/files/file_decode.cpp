/*
 * Decodes universe images and rule tables from bytes already in memory. Each image check relies on
 * the ones before it, so no byte is read before it is known to exist, and results are written only
 * after the last check.
 */
#include "files/file_decode.h"

#include <cstring>

namespace files {

namespace {

bool ExtentAllowed(std::uint8_t e) { return e >= 1 && e <= sim::kMaxExtent; }

}  // namespace

FormatFault DecodeImage(std::span<const std::uint8_t> bytes, DecodedImage& image) {
  if (bytes.empty() || bytes[0] != kImageMarker) return FormatFault::NoMarker;
  if (bytes.size() < kImageHeaderSize) return FormatFault::HeaderCut;
  const sim::UniverseExtents e{bytes[1], bytes[2], bytes[3]};
  if (!ExtentAllowed(e.x) || !ExtentAllowed(e.y) || !ExtentAllowed(e.z)) return FormatFault::ExtentOutsideGrid;
  // The header check keeps this subtraction from wrapping. Extents 2, 3, 4 need 24 cells, so 28
  // bytes pass and 27 do not.
  if (bytes.size() - kImageHeaderSize < std::size_t{e.x} * e.y * e.z) return FormatFault::CellsCut;

  image.extents = e;
  // A reused image may still hold cells outside the new extents, which the loop below does not
  // reach.
  image.cells.fill(sim::Dead);
  std::size_t at = kImageHeaderSize;
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z) {
        const std::uint8_t b = bytes[at++];
        image.cells[sim::SlotIndex(x, y, z)] = b <= sim::Green ? b : sim::Dead;
      }
  return FormatFault::None;
}

FormatFault DecodeConfiguration(std::span<const std::uint8_t> bytes, sim::RuleTable& rules) {
  if (bytes.size() < kConfigurationSize) return FormatFault::ConfigurationCut;
  std::memcpy(&rules, bytes.data(), kConfigurationSize);
  return FormatFault::None;
}

}  // namespace files
