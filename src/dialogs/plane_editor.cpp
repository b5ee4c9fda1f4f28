#include "dialogs/plane_editor.h"

#include "dialogs/detail/editor_layout.h"
#include "dialogs/detail/editor_run.h"
#include "dialogs/detail/editor_screen.h"
#include "dialogs/detail/editor_state.h"
#include "dialogs/detail/editor_steps.h"
#include "dialogs/detail/plane_grid.h"
#include "dialogs/file_selector.h"
#include "screen/main_screen.h"
#include "screen/shell_areas.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/press.h"
#include "ui/widgets.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace dialogs {

namespace {

namespace layout = editor_layout;

// The preview's own view: a small picture centred in the top right panel.
constexpr view::ViewSettings kPreviewSettings{400, -30, 20, 65, 1, 535, 98};

// What the preview borrows while the editor is open, put back bit for bit when it closes.
struct BorrowedView {
  view::ViewSettings settings;
  std::uint8_t cellFrames;
};

// The loop's state, from the first pass to "Fertig".
struct EditorLoop {
  sim::UniverseExtents knownExtents;  // the extents as the preview last learnt them
  PreviewRefresh refresh;
  std::uint8_t newOrientation = 0;
  EditorClicks clicked{};
  // A paint drag that left the grid with a button held presses no control until the release.
  bool dragHeld = false;
};

void RefreshPreview(const PlaneEditorState& editor, PreviewRefresh& refresh) {
  refresh.marker = false;
  view::ComputeViewTransform();
  const ui::HiddenPointer hidden;
  // The frame drawn in the background colour wipes the old marker before the new one goes on.
  view::DrawUniverseFrame(editor.orientation, editor.plane);
  if (refresh.preview || refresh.cells) {
    refresh.preview = false;
    ui::ClearToGrey(layout::kPreviewArea);
    view::DrawGrid(1);
    view::DrawUniverseFrame(editor.orientation, editor.plane);
    if (refresh.cells) {
      refresh.cells = false;
      view::DrawAllCells(0);
    }
  }
}

void ShowChangedPlane(PlaneEditorState& editor) {
  ui::ShowMouse(false);
  ShowPlane(editor);
  DrawPlaneGrid(editor);
}

// The push buttons, the orientation buttons and the swatches, for one polled state.
void TrackControls(PlaneEditorState& editor, EditorLoop& loop, std::int16_t x, std::int16_t y, std::int16_t buttons) {
  for (std::size_t i = 0; i < kEditorButtonCount; ++i)
    ui::TrackButton(layout::kButtons[i], 1, x, y, buttons, loop.clicked[i]);
  if (loop.clicked[kRefreshButton]) {
    loop.clicked[kRefreshButton] = 0;
    loop.refresh.cells = true;
  }

  // An orientation is chosen at the release, and only if the pointer is still on its button.
  for (std::uint8_t o = 1; o <= 3 && buttons == 1; ++o) {
    const ui::Rect& r = layout::kRadioButtons[o - 1];
    if (o == editor.orientation || !ui::PointerInRect(r, x, y)) continue;
    const ui::MouseState released = ui::WaitForRelease();
    if (ui::PointerInRect(r, released.x, released.y)) loop.newOrientation = o;
    break;
  }
  if (loop.newOrientation != 0) {
    CheckExtents(sim::universe.extents, loop.knownExtents, loop.refresh);
    editor.orientation = loop.newOrientation;
    loop.newOrientation = 0;
    ui::ShowMouse(false);
    ShowOrientation(editor);
    DrawPlaneGrid(editor);
  }

  // A swatch takes either button alone, each choosing the state it paints.
  if (buttons != 1 && buttons != 2) return;
  for (sim::CellState s = sim::Dead; s <= sim::Green; ++s) {
    const bool chosen = ui::TrackPress(layout::kSwatches[s].rect, buttons, {x, y, buttons}, ui::PressActs::AtPress, [&] {
      (buttons == 1 ? editor.leftState : editor.rightState) = s;
      DrawPalette(editor);
    });
    if (chosen) break;
  }
}

void LoadImage(PlaneEditorState& editor, EditorLoop& loop) {
  bool failed = true;
  RunFileSelector(FileSelectorMode::LoadImage, failed);
  if (failed) return;
  ShowChangedPlane(editor);
  {
    const ui::HiddenPointer hidden;
    ShowExtents(editor);
    ShowDatum();
  }
  loop.refresh.cells = true;
}

void ChangePlane(PlaneEditorState& editor, EditorLoop& loop, int delta) {
  const std::uint8_t count = PlaneCount(editor.orientation, sim::universe.extents);
  if (delta > 0 ? editor.plane >= count : editor.plane <= 1) return;
  CheckExtents(sim::universe.extents, loop.knownExtents, loop.refresh);
  editor.plane = static_cast<std::uint8_t>(editor.plane + delta);
  ShowChangedPlane(editor);
}

void ChangeExtent(PlaneEditorState& editor, EditorButton button, int delta) {
  if (!StepExtent(sim::universe.extents, ExtentAxis(button), delta)) return;
  ui::ShowMouse(false);
  ShowExtents(editor);
  ShowChangedPlane(editor);
}

// The one step of the pass that the pending clicks and refreshes call for.
void RunStep(PlaneEditorState& editor, EditorLoop& loop) {
  const EditorChoice choice = ChooseEditorStep(loop.clicked, loop.refresh);
  if (choice.button != kEditorButtonCount) loop.clicked[choice.button] = 0;
  bool failed = true;
  switch (choice.step) {
    // A right click on a listed file loads or saves it at the press, and the selector closes with
    // the button still held, mostly over the grid: that button paints nothing once the editor goes on.
    case EditorStep::kLoad:
      LoadImage(editor, loop);
      ui::WaitForRelease();
      break;
    case EditorStep::kSave:
      RunFileSelector(FileSelectorMode::SaveImage, failed);
      ui::WaitForRelease();
      break;
    case EditorStep::kClearPlane:
      ClearPlane(editor);
      DrawPlaneGrid(editor);
      sim::universe.next = sim::universe.current;
      break;
    case EditorStep::kNew:
      // Extents and Datum stay; the preview shows the empty universe at the next refresh.
      loop.refresh.preview = true;
      sim::ClearUniverse();
      DrawPlaneGrid(editor);
      break;
    case EditorStep::kStart: RunInEditor(editor); break;
    case EditorStep::kRefresh: RefreshPreview(editor, loop.refresh); break;
    case EditorStep::kPlanePlus: ChangePlane(editor, loop, +1); break;
    case EditorStep::kPlaneMinus: ChangePlane(editor, loop, -1); break;
    case EditorStep::kExtentPlus: ChangeExtent(editor, choice.button, +1); break;
    case EditorStep::kExtentMinus: ChangeExtent(editor, choice.button, -1); break;
    case EditorStep::kNone: break;
  }
}

void RunEditorLoop(PlaneEditorState& editor) {
  EditorLoop loop;
  loop.knownExtents = sim::universe.extents;
  ui::MouseState& m = ui::mouse;
  do {
    ui::PollMouse(m.x, m.y, m.buttons);
    // The pass goes on with the state it polled; painting polls on its own.
    const std::int16_t x = m.x, y = m.y, buttons = m.buttons;
    if (PaintInPlane(editor, x, y) != 0) loop.dragHeld = true;
    // The last state read, this pass's or painting's own: a drag released on the grid is over
    // before the pointer reaches a control.
    if (m.buttons == 0) loop.dragHeld = false;
    if (!loop.dragHeld) TrackControls(editor, loop, x, y, buttons);
    RunStep(editor, loop);
  } while (!loop.clicked[kDoneButton]);
}

BorrowedView UsePreviewView() {
  const BorrowedView kept{view::viewSettings, sim::displayOptions.cellFrames};
  view::viewSettings = kPreviewSettings;
  sim::displayOptions.cellFrames = 0;
  view::ComputeViewTransform();
  return kept;
}

void PutBackView(const BorrowedView& kept) {
  view::viewSettings = kept.settings;
  sim::displayOptions.cellFrames = kept.cellFrames;
  view::ComputeViewTransform();
}

}  // namespace

void RunPlaneEditor() {
  ui::ShowMouse(false);
  screen::SaveShellAreas();
  PlaneEditorState editor;
  DrawEditorScreen(editor);
  const BorrowedView kept = UsePreviewView();
  // The preview's grid is drawn whatever the "3D-Raster" option says.
  view::DrawGrid(1);
  view::DrawUniverseFrame(editor.orientation, editor.plane);
  ShowExtents(editor);
  ShowPlane(editor);
  view::DrawAllCells(0);
  DrawPlaneGrid(editor);

  RunEditorLoop(editor);

  ui::ShowMouse(false);
  screen::RestoreShellAreas();
  PutBackView(kept);
  // The main view as an empty grid: its cells come with the next drawing of a run mode.
  screen::RedrawView();
  const ui::HiddenPointer hidden;
  screen::DrawStatusPanel();
}

}  // namespace dialogs
