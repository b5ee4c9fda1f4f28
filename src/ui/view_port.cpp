/*
 * Makes drawing coordinates count from the screen's top-left corner again.
 */
#include "ui/view_port.h"

#include "platform/graph.h"

namespace ui {

void SelectWholeScreen() { platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), platform::ClipOn); }

}  // namespace ui
