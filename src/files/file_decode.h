// The two kinds of file the program keeps, decoded from their bytes alone:
//   universe image (BLD): 0xFF, the extents X, Y, Z, then the cells of the universe with x
//     slowest and z fastest, 4 + X*Y*Z bytes;
//   rule configuration (KFG): the 140 bytes of the rule table, group by group, rule by rule.
// A decode reads nothing, shows nothing and changes nothing but its result, which it writes only
// when the bytes are accepted. Bytes after the last cell or after the 140th byte play no part.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sim/model.h"

namespace files {

inline constexpr std::uint8_t kImageMarker = 0xFF;
inline constexpr int kImageHeaderSize = 4;
inline constexpr int kMaxImageCells = sim::kMaxExtent * sim::kMaxExtent * sim::kMaxExtent;
// The longest image that can be accepted: the largest universe the grid holds.
inline constexpr int kMaxImageSize = kImageHeaderSize + kMaxImageCells;
inline constexpr int kConfigurationSize = 140;

// Why bytes were refused, in the order the checks are made.
enum class FormatFault : std::uint8_t {
  None,
  NoMarker,          // empty, or the first byte is not the image marker
  HeaderCut,         // the file ends before the three extents
  ExtentOutsideGrid,  // an extent of 0 or beyond sim::kMaxExtent
  CellsCut,          // fewer cells than the extents call for
  ConfigurationCut,  // fewer than the 140 bytes of the rule table
};

// An accepted image: its extents, and the grid as sim::universe.current holds it, every slot
// outside the extents dead. Cell bytes beyond the four states are dead, since drawing, counting
// and the rules know only those.
struct DecodedImage {
  sim::UniverseExtents extents{};
  std::array<sim::CellState, sim::kGridSlots> cells{};
};

FormatFault DecodeImage(std::span<const std::uint8_t> bytes, DecodedImage& image);
// Any 140 bytes are a rule table: the content is not examined.
FormatFault DecodeConfiguration(std::span<const std::uint8_t> bytes, sim::RuleTable& rules);

}  // namespace files
