#include "dialogs/detail/editor_run.h"

#include <cstdint>

#include "dialogs/detail/editor_screen.h"
#include "dialogs/detail/plane_grid.h"
#include "platform/pace.h"
#include "sim/model.h"
#include "sim/step.h"
#include "ui/message_box.h"
#include "ui/mouse.h"

namespace dialogs {

namespace {

// The request of the run that is going on; every "Start" begins with it off. The step's per-cell
// hook is a plain function, so the request lives here rather than in the caller's frame.
std::uint8_t abortRequested = 0;

void PollEditorRun() {
  platform::PacedStep();
  ui::MouseState& m = ui::mouse;
  ui::PollMouse(m.x, m.y, m.buttons);
  if (m.buttons == 1) ui::SwitchWithNotice("ABBRUCH"_cp, abortRequested);
}

}  // namespace

void RunInEditor(const PlaneEditorState& editor) {
  abortRequested = 0;
  const ui::HiddenPointer hidden;
  do {
    const sim::UniverseExtents& e = sim::universe.extents;
    platform::BeginPacedWork(std::uint32_t{e.x} * e.y * e.z);
    sim::AdvanceGeneration(PollEditorRun);
    platform::EndPacedWork();
    ShowDatum();
    DrawPlaneCells(editor);
  } while (!abortRequested);
}

}  // namespace dialogs
