#include "screen/view_area.h"

#include "platform/graph.h"
#include "sim/model.h"
#include "ui/mouse.h"
#include "ui/view_port.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace screen {

void RedrawView() {
  const ui::HiddenPointer hidden;
  view::SelectViewArea();
  platform::ClearViewPort();
  view::ComputeViewTransform();
  view::DrawGrid(1);
  ui::SelectWholeScreen();
}

void DrawPicture(std::uint8_t poll) {
  platform::ClearViewPort();
  view::DrawGrid(sim::displayOptions.gridShown);
  view::DrawAllCells(poll);
}

void DrawUniverseInView() {
  view::SelectViewArea();
  DrawPicture(0);
  ui::SelectWholeScreen();
}

}  // namespace screen
