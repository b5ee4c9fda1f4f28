#include "ui/saved_area.h"

#include "platform/graph.h"

namespace ui {

void SaveArea(SavedArea& area, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  area.block.assign(platform::ImageSize(x1, y1, x2, y2), 0);
  platform::GetImage(x1, y1, x2, y2, area.block.data());
}

void RestoreArea(SavedArea& area, std::int16_t x, std::int16_t y) {
  if (!area.block.empty()) platform::PutImage(x, y, area.block.data(), platform::NormalPut);
  DiscardArea(area);
}

void DiscardArea(SavedArea& area) {
  area.block.clear();
  area.block.shrink_to_fit();
}

}  // namespace ui
