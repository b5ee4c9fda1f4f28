#include "shell/detail/main_loop.h"

#include <cstddef>
#include <string>

#include "dialogs/cell_spacing_dialog.h"
#include "dialogs/file_selector.h"
#include "dialogs/info_box.h"
#include "dialogs/neighbourhood_dialog.h"
#include "dialogs/plane_editor.h"
#include "dialogs/rules_dialog.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "screen/main_screen.h"
#include "screen/view_area.h"
#include "shell/detail/run_modes.h"
#include "shell/outside_files.h"
#include "sim/model.h"
#include "ui/helpers.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/view_port.h"
#include "ui/widgets.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace shell {

namespace {

using screen::Control;
using enum screen::Control;

// The order in which a pass looks for a click to handle; the others wait for a later pass.
constexpr Control kHandlingOrder[kControlCount] = {
    kFullScreen, kStart, kDraw, kFileMenu, kEditor, kConfiguration, kOptionsMenu, kInfo, kJump,
    kZoomPlus, kZoomMinus, kDistancePlus, kDistanceMinus, kStandardView, kTurnLeft, kTurnRight,
    kTiltUp, kTiltDown,
};

// RunFileMenu's switch counts these entries from 1, so a change of order here needs the same
// change there.
const ui::MenuEntries kFileEntries = {
    "Neu                       "_cp, "Bild laden...             "_cp, "Bild speichern...         "_cp,
    "Konfiguration laden...    "_cp, "Konfiguration speichern..."_cp, "Programm beenden          "_cp,
};

// The options entries are 27 characters long, and the state shown is written over their ends.
const platform::ShortText kGridEntry = "3D-Raster               AUS"_cp;
const platform::ShortText kFramesEntry = "Zellrahmen              AUS"_cp;
const platform::ShortText kUniverseEntry = "Zelluniversum     UNENDLICH"_cp;
const platform::ShortText kSpacingEntry = "Zellenabstand einstellen..."_cp;
const platform::ShortText kNeighboursEntry = "Nachbarn festlegen...      "_cp;
const platform::ShortText kResetCounterEntry = "Datum auf Null setzen      "_cp;

// Overwrites the characters from position `first` (1-based) with the tail; the entry keeps its
// length.
platform::ShortText WithTail(platform::ShortText entry, std::size_t first, const platform::ShortText& tail) {
  // For "EIN" at position 25 this writes indexes 24 to 26. The length is not touched, so a tail
  // that ran past the entry's end would not show.
  for (std::size_t i = 0; i < tail.size(); ++i) entry[first - 1 + i] = tail[i];
  return entry;
}

platform::ShortText OnOffTail(std::uint8_t flag) { return flag ? "EIN"_cp : "AUS"_cp; }

void ResetCounterAndShow() {
  const ui::HiddenPointer hidden;
  sim::generationCounter = 0;
  screen::DrawStatusPanel();
}

void NewUniverse() {
  sim::ClearUniverse();
  sim::ResetRuleTable();
  {
    const ui::HiddenPointer hidden;
    sim::generationCounter = 0;
    sim::universe.extents = {15, 15, 15};
    screen::DrawStatusPanel();
  }
  view::SelectViewArea();
  platform::ClearViewPort();
  ui::SelectWholeScreen();
  screen::RedrawView();
}

void LoadImage() {
  bool failed = true;
  dialogs::RunFileSelector(dialogs::FileSelectorMode::LoadImage, failed);
  const ui::HiddenPointer hidden;
  if (!failed) {
    screen::DrawStatusPanelUnlessFullScreen();
    DrawUniverse();
  }
}

void RunFileMenu() {
  std::uint8_t choice = 0;
  ui::RunDropDownMenu({10, 32, 240, 162}, kFileEntries, choice);
  bool failed = true;
  switch (choice) {
    case 1: NewUniverse(); break;
    case 2: LoadImage(); break;
    case 3: dialogs::RunFileSelector(dialogs::FileSelectorMode::SaveImage, failed); break;
    case 4: dialogs::RunFileSelector(dialogs::FileSelectorMode::LoadConfiguration, failed); break;
    case 5: dialogs::RunFileSelector(dialogs::FileSelectorMode::SaveConfiguration, failed); break;
    case 6: sim::runFlags.quitRequested = 1; break;
    default: break;
  }
}

void RunOptionsMenu() {
  // Built anew at each opening, so the first three entries show the current settings. The switch
  // below counts in this order.
  const ui::MenuEntries entries = {
      GridEntry(), FramesEntry(), UniverseEntry(), kSpacingEntry, kNeighboursEntry, kResetCounterEntry,
  };
  std::uint8_t choice = 0;
  ui::RunDropDownMenu({100, 32, 338, 162}, entries, choice);
  sim::DisplayOptions& options = sim::displayOptions;
  switch (choice) {
    // The three switches only change their setting; nothing is redrawn here.
    case 1: options.gridShown = ui::Toggled(options.gridShown); break;
    case 2: options.cellFrames = ui::Toggled(options.cellFrames); break;
    case 3: options.infiniteUniverse = ui::Toggled(options.infiniteUniverse); break;
    case 4: dialogs::RunCellSpacingDialog(); break;
    case 5: dialogs::RunNeighbourhoodDialog(); break;
    case 6: ResetCounterAndShow(); break;
    default: break;
  }
}

// A view button at its limit changes nothing and so redraws nothing.
void ChangeView(Control control) {
  view::ViewSettings& v = view::viewSettings;
  bool changed = true;
  switch (control) {
    case kZoomPlus:
      if (v.zoom < view::kZoomRange.most) v.zoom = static_cast<std::int16_t>(v.zoom + 10); else changed = false;
      break;
    case kZoomMinus:
      if (v.zoom > view::kZoomRange.least) v.zoom = static_cast<std::int16_t>(v.zoom - 10); else changed = false;
      break;
    case kDistancePlus:
      if (v.distance < view::kDistanceRange.most) v.distance = static_cast<std::uint16_t>(v.distance + 100); else changed = false;
      break;
    case kDistanceMinus:
      if (v.distance > view::kDistanceRange.least) v.distance = static_cast<std::uint16_t>(v.distance - 100); else changed = false;
      break;
    case kStandardView:
      v.zoom = 150;
      v.tiltAngle = 30;
      v.turnAngle = -10;
      break;
    case kTurnLeft:
      if (v.turnAngle < view::kTurnRange.most) v.turnAngle = static_cast<std::int16_t>(v.turnAngle + 5); else changed = false;
      break;
    case kTurnRight:
      if (v.turnAngle > view::kTurnRange.least) v.turnAngle = static_cast<std::int16_t>(v.turnAngle - 5); else changed = false;
      break;
    case kTiltUp:
      if (v.tiltAngle < view::kTiltRange.most) v.tiltAngle = static_cast<std::int16_t>(v.tiltAngle + 5); else changed = false;
      break;
    case kTiltDown:
      if (v.tiltAngle > view::kTiltRange.least) v.tiltAngle = static_cast<std::int16_t>(v.tiltAngle - 5); else changed = false;
      break;
    default:
      changed = false;
      break;
  }
  if (changed) screen::RedrawView();
}

void Handle(Control control, std::uint8_t fullScreenToggle) {
  switch (control) {
    case kFullScreen: sim::runFlags.fullScreen = fullScreenToggle; break;
    case kStart: StartRun(); break;
    case kDraw: {
      const ui::HiddenPointer hidden;
      DrawUniverse();
      break;
    }
    case kFileMenu: RunFileMenu(); break;
    case kEditor: dialogs::RunPlaneEditor(); break;
    case kConfiguration: dialogs::RunRulesDialog(); break;
    case kOptionsMenu: RunOptionsMenu(); break;
    case kInfo: dialogs::ShowInfoBox({200, 160, 440, 320}); break;
    case kJump: JumpRun(); break;
    default: ChangeView(control); break;
  }
}

// Only here does a close request wait for the quit question; whatever a control starts (a menu,
// a box, a dialog, a run) ends the program at a close request, as does the question itself.
struct WaitingForAControl {
  WaitingForAControl() { platform::SetMainLoopWaiting(true); }
  ~WaitingForAControl() { platform::SetMainLoopWaiting(false); }
  // A copy's destructor would report the waiting as over while the original is still in scope.
  WaitingForAControl(const WaitingForAControl&) = delete;
  WaitingForAControl& operator=(const WaitingForAControl&) = delete;
};

void ConfirmQuit(bool fromCloseButton) {
  const ui::HiddenPointer hidden;
  std::uint8_t answer = 0;
  ui::AskYesNo("BEENDEN"_cp, "Sind Sie sicher?"_cp, answer);
  if (!answer) {
    sim::runFlags.quitRequested = 0;
    // Without this the window's next close request would end the program unasked.
    if (fromCloseButton) platform::CloseRequestAnswered();
  }
}

}  // namespace

platform::ShortText GridEntry() {
  return WithTail(kGridEntry, 25, OnOffTail(sim::displayOptions.gridShown));
}

platform::ShortText FramesEntry() {
  return WithTail(kFramesEntry, 25, OnOffTail(sim::displayOptions.cellFrames));
}

platform::ShortText UniverseEntry() {
  // "  ENDLICH" is padded to the nine characters of "UNENDLICH". Without the two blanks the entry
  // would end in "ENDLICHCH".
  return WithTail(kUniverseEntry, 19, sim::displayOptions.infiniteUniverse ? "UNENDLICH"_cp : "  ENDLICH"_cp);
}

void RunMainLoop() {
  std::uint8_t clicked[kControlCount] = {};
  std::uint8_t fullScreenToggle = 0;
  ui::MouseState& m = ui::mouse;
  do {
    bool pressed = false;
    {
      const WaitingForAControl waiting;
      ui::PollMouse(m.x, m.y, m.buttons);
      pressed = m.buttons != 0;
      for (std::size_t i = 0; i < kControlCount; ++i) {
        const ui::Button& c = screen::kControls[i];
        if (i == kFullScreen)
          ui::TrackToggle(c.rect, 1, m.x, m.y, m.buttons, c.label, c.label, fullScreenToggle, clicked[i]);
        else
          ui::TrackButton(c, 1, m.x, m.y, m.buttons, clicked[i]);
      }
    }
    for (Control control : kHandlingOrder) {
      if (clicked[control]) {
        clicked[control] = 0;
        Handle(control, fullScreenToggle);
        break;
      }
    }
    // A file dropped while a button was held, or with the press itself, would be opened after
    // whatever the press started (a menu, a dialog, a run) and replace what was done there; only
    // a pass that found no button down opens one.
    if (pressed)
      platform::ForgetDroppedFiles();
    else if (std::string dropped; platform::TakeDroppedFile(dropped))
      OpenOutsideFile(dropped);
    const bool fromCloseButton = !sim::runFlags.quitRequested && platform::TakeCloseRequest();
    if (fromCloseButton) sim::runFlags.quitRequested = 1;
    if (sim::runFlags.quitRequested) ConfirmQuit(fromCloseButton);
  } while (!sim::runFlags.quitRequested);
}

}  // namespace shell
