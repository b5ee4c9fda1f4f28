#include "screen/shell_areas.h"

#include "screen/main_screen.h"
#include "ui/saved_area.h"

namespace screen {

namespace {

ui::SavedArea menuBarArea;
ui::SavedArea controlPanelArea;

}  // namespace

void SaveShellAreas() {
  ui::SaveArea(menuBarArea, {0, 0, maxX, 30});
  ui::SaveArea(controlPanelArea, {0, 31, 100, maxY});
}

void RestoreShellAreas() {
  ui::RestoreArea(menuBarArea);
  ui::RestoreArea(controlPanelArea);
}

void ForgetShellAreas() {
  ui::DiscardArea(menuBarArea);
  ui::DiscardArea(controlPanelArea);
}

}  // namespace screen
