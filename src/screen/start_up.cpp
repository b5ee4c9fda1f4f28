#include "screen/start_up.h"

#include "platform/graph.h"
#include "platform/video.h"
#include "screen/main_screen.h"
#include "screen/shell_areas.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/view_port.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace screen {

namespace {

// Captured once at start-up and kept until the program ends.
ui::ScreenFont screenFont;

}  // namespace

void StartUp() {
  ui::InitMouseState();
  // Still in text mode: without a driver the message must reach the text screen.
  ui::CheckMouseDriver();
  OpenGraphicsScreen();

  platform::ResetScreenMode();
  ui::SetScreenFont(screenFont);
  ui::InitFastDrawing();
  // The mode reset has put the DAC back to the BIOS colours.
  SetPalette16();

  maxX = platform::GetMaxX();
  maxY = platform::GetMaxY();
  view::viewSettings.centreX = 270;
  view::viewSettings.centreY = 200;
  sim::SetStartupDefaults();
  sim::ResetNeighbourhoods();
  view::ResetDrawingOrder();

  DrawMainScreen();
  ui::SetupMouse();
  sim::ClearUniverse();
  RedrawView();
  const ui::HiddenPointer hidden;
  ui::SelectWholeScreen();
  DrawStatusPanel();
}

void ShutDown() {
  ui::ShowMouse(false);
  platform::CloseGraph();
}

void ResetScreenState() {
  maxX = 639;
  maxY = 479;
  ForgetShellAreas();
  screenFont = {};
}

}  // namespace screen
