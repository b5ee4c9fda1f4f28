/*
 * Copies a screen rectangle into a heap block and later puts it back.
 */
#include "ui/saved_area.h"

#include "platform/graph.h"

namespace ui {

void SaveArea(SavedArea& area, Rect r) {
  area.rect = Ordered(r);
  const auto [x1, y1, x2, y2] = area.rect;
  // Sized before GetImage, which writes through a bare pointer and cannot grow the vector.
  area.block.assign(platform::ImageSize(x1, y1, x2, y2), 0);
  platform::GetImage(x1, y1, x2, y2, area.block.data());
}

void RestoreArea(SavedArea& area) {
  if (!area.block.empty()) platform::PutImage(area.rect.x1, area.rect.y1, area.block.data(), platform::NormalPut);
  DiscardArea(area);
}

void DiscardArea(SavedArea& area) {
  area.block.clear();
  area.block.shrink_to_fit();
}

}  // namespace ui
