#include "shell/detail/run_modes.h"

#include <cstdint>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/pace.h"
#include "screen/main_screen.h"
#include "screen/shell_areas.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "sim/step.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/press.h"
#include "ui/saved_area.h"
#include "ui/view_port.h"
#include "ui/widgets.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace shell {

namespace {

constexpr std::uint8_t kEsc = 27;

// The "GO AB" box in the bottom right corner and its two buttons.
constexpr ui::Rect kGoAbBox{589, 439, 639, 479};
const ui::Button kGoButton{{594, 444, 612, 464}, "L"_cp};
const ui::Button kAbortButton{{616, 444, 634, 464}, "R"_cp};

// Gives drawing back to the view area after a box or notice; in full screen the view port stays as
// it is.
void ViewAreaUnlessFullScreen() {
  if (!sim::runFlags.fullScreen) view::SelectViewArea();
}

void SelectRunArea() {
  if (sim::runFlags.fullScreen)
    EnterFullScreenView();
  else
    view::SelectViewArea();
}

// A picture polls after every position of the universe, and after those of the layer and rows
// it draws a second time when the view turns the drawing round.
void DrawPacedPicture() {
  const sim::UniverseExtents& e = sim::universe.extents;
  platform::BeginPacedWork(std::uint32_t{e.x} * e.y * e.z);
  screen::DrawPicture(1);
  platform::EndPacedWork();
}

}  // namespace

void EnterFullScreenView() {
  ui::SelectWholeScreen();
  view::viewSettings.centreX = 320;
  view::viewSettings.centreY = 215;
  view::viewSettings.zoom = static_cast<std::int16_t>(view::viewSettings.zoom + 25);
  view::ComputeViewTransform();
  screen::SaveShellAreas();
}

void LeaveFullScreenView() {
  screen::RestoreShellAreas();
  view::viewSettings.centreX = 270;
  view::viewSettings.centreY = 200;
  view::viewSettings.zoom = static_cast<std::int16_t>(view::viewSettings.zoom - 25);
  view::ComputeViewTransform();
}

void PollRunControls() {
  platform::PacedStep();
  ui::MouseState& m = ui::mouse;
  ui::PollMouse(m.x, m.y, m.buttons);
  if (m.buttons == 2) {
    ui::SwitchWithNotice("ABBRUCH"_cp, sim::runFlags.abortRequested);
    ViewAreaUnlessFullScreen();
  }
  if (m.buttons == 1 && !sim::runFlags.abortRequested) {
    ui::SwitchWithNotice("WARTEN"_cp, sim::runFlags.waitEachGeneration);
    ViewAreaUnlessFullScreen();
  }
}

void WaitGoOrAbort() {
  ui::SelectWholeScreen();
  ui::SavedArea box;
  ui::SaveArea(box, kGoAbBox);
  ui::DrawPanel(kGoAbBox, ui::RaisedPanel);
  ui::DrawButton(kGoButton);
  ui::DrawButton(kAbortButton);
  ui::ShadowText(594, 468, "GO AB"_cp, 0, 15);

  ui::MouseState& m = ui::mouse;
  do {
    ui::PollMouse(m.x, m.y, m.buttons);
    if (m.buttons == 2) sim::runFlags.abortRequested = 1;
  } while (m.buttons != 1 && m.buttons != 2);
  const ui::Button& pressed = m.buttons == 1 ? kGoButton : kAbortButton;
  ui::DrawButtonPressed(pressed.rect, pressed.label);
  ui::WaitForRelease();

  ui::RestoreArea(box);
  ViewAreaUnlessFullScreen();
}

void DrawUniverse() {
  if (!sim::runFlags.fullScreen) {
    screen::DrawUniverseInView();
    return;
  }
  EnterFullScreenView();
  screen::DrawPicture(0);
  WaitGoOrAbort();
  LeaveFullScreenView();
  screen::DrawStatusPanel();
  ui::SelectWholeScreen();
}

void StartRun() {
  const ui::HiddenPointer hidden;
  sim::runFlags.abortRequested = 0;
  SelectRunArea();
  do {
    sim::AdvanceGeneration();
    ui::SelectWholeScreen();
    screen::DrawStatusPanelUnlessFullScreen();
    ViewAreaUnlessFullScreen();
    DrawPacedPicture();
    if (sim::runFlags.waitEachGeneration && !sim::runFlags.abortRequested) WaitGoOrAbort();
  } while (!sim::runFlags.abortRequested);
  if (sim::runFlags.fullScreen) {
    LeaveFullScreenView();
    screen::DrawStatusPanel();
  }
  ui::SelectWholeScreen();
}

void JumpRun() {
  const ui::HiddenPointer hidden;
  // The notice stands while the generations run; the picture drawn at the end covers it.
  ui::ShowNotice("SIMULATION LÄUFT"_cp, "<ESC> DRÜCKEN UM ZU BEENDEN"_cp, 9);
  bool escPressed = false;
  do {
    sim::AdvanceGeneration();
    screen::DrawStatusPanel();
    if (platform::KeyPressed()) {
      const std::uint8_t key = platform::ReadKey();
      // An extended key arrives as 0 and its scan code; both belong to the one key, so a scan
      // code of 27 is not taken for Esc.
      if (key == 0) {
        if (platform::KeyPressed()) platform::ReadKey();
      } else {
        escPressed = key == kEsc;
      }
    }
  } while (!escPressed);
  SelectRunArea();
  // The picture also clears the area the notice covered.
  screen::DrawPicture(0);
  if (sim::runFlags.fullScreen) {
    WaitGoOrAbort();
    // The status panel was drawn before the shell areas were saved, so it comes back up to date.
    LeaveFullScreenView();
  }
  ui::SelectWholeScreen();
}

}  // namespace shell
