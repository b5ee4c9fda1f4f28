// A copy of a screen rectangle taken before a menu or box draws over it, put back when it closes.
// Internal to the toolkit.
#pragma once

#include <cstdint>
#include <vector>

namespace ui {

struct SavedArea {
  std::vector<std::uint8_t> block;  // a GetImage block of ImageSize bytes; empty when nothing is kept
};

// Takes the rectangle (view port coordinates, x1 <= x2, y1 <= y2) into a fresh block.
void SaveArea(SavedArea& area, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Puts the block back with its top-left corner at (x, y), then frees it.
void RestoreArea(SavedArea& area, std::int16_t x, std::int16_t y);
// Frees the block without putting it back.
void DiscardArea(SavedArea& area);

}  // namespace ui
