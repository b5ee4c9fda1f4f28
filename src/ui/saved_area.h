// A copy of a screen rectangle taken before a menu, box or dialog draws over it, and put back
// where it was taken when that closes. The image block exists only while the area is covered.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/rect.h"

namespace ui {

struct SavedArea {
  Rect rect{};                      // where the block was taken, ordered corners
  std::vector<std::uint8_t> block;  // a GetImage block of ImageSize bytes; empty when nothing is kept
};

// Takes the rectangle (view port coordinates, corners in any order) into a fresh block.
void SaveArea(SavedArea& area, Rect r);
// Puts the block back at the top-left corner it was taken from, then frees it; does nothing when
// no block is kept.
void RestoreArea(SavedArea& area);
// Frees the block without putting it back.
void DiscardArea(SavedArea& area);

}  // namespace ui
