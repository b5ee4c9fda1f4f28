#include "dialogs/detail/plane_grid.h"

#include "dialogs/detail/editor_screen.h"
#include "dialogs/detail/editor_steps.h"
#include "platform/graph.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/widgets.h"

namespace dialogs {

namespace {

// The box colours of the four states; a dead cell is a flat box in the background colour.
constexpr ui::PanelStyle kCellStyles[4] = {ui::FlatPanel, ui::BlueCellPanel, ui::RedCellPanel, ui::GreenCellPanel};

std::int16_t At(int v) { return static_cast<std::int16_t>(v); }

// Returns a reference into `current`, so assigning through it edits the universe itself.
sim::CellState& CellOfPlane(const PlaneEditorState& editor, int column, int row) {
  const CellPosition p = PlaneCell(editor.orientation, editor.plane, sim::universe.extents, column, row);
  return sim::universe.current[sim::SlotIndex(p.x, p.y, p.z)];
}

// The state is also the index into kCellStyles, so it has to lie within 0..3.
void DrawCellBox(int column, int row, std::int16_t cellSize, sim::CellState state) {
  ui::DrawPanel(CellBox(column, row, cellSize), kCellStyles[state]);
}

}  // namespace

void DrawPlaneGrid(PlaneEditorState& editor) {
  const ui::HiddenPointer hidden;
  ui::ClearToGrey(kPlaneGridArea);
  editor.cellSize = CellSizeFor(sim::universe.extents);
  const int s = editor.cellSize;
  const PlaneShape shape = ShapeOfPlane(editor.orientation, sim::universe.extents);
  const int left = kPlaneGridArea.x1, top = kPlaneGridArea.y1;
  platform::SetColor(13);
  for (int i = 0; i <= shape.columns; ++i)
    platform::Line(At(left + i * s), At(top), At(left + i * s), At(top + shape.rows * s));
  for (int i = 0; i <= shape.rows; ++i)
    platform::Line(At(left), At(top + i * s), At(left + shape.columns * s), At(top + i * s));
  for (int r = 0; r < shape.rows; ++r)
    for (int c = 0; c < shape.columns; ++c) {
      const sim::CellState state = CellOfPlane(editor, c, r);
      if (state != sim::Dead) DrawCellBox(c, r, editor.cellSize, state);
    }
}

void DrawPlaneCells(const PlaneEditorState& editor) {
  const PlaneShape shape = ShapeOfPlane(editor.orientation, sim::universe.extents);
  for (int r = 0; r < shape.rows; ++r)
    for (int c = 0; c < shape.columns; ++c) DrawCellBox(c, r, editor.cellSize, CellOfPlane(editor, c, r));
}

std::int16_t PaintInPlane(const PlaneEditorState& editor, std::int16_t x, std::int16_t y) {
  const ui::Rect area = PaintArea(ShapeOfPlane(editor.orientation, sim::universe.extents), editor.cellSize);
  if (!ui::PointerInRect(area, x, y)) {
    ui::UseHandPointer();
    return 0;
  }
  ui::UseCrossPointer();
  ui::MouseState& m = ui::mouse;
  int shownColumn = 0, shownRow = 0;  // nothing shown yet: numbers start at 1
  for (;;) {
    ui::PollMouse(m.x, m.y, m.buttons);
    if (!ui::PointerInRect(area, m.x, m.y)) break;
    const int c = ColumnAt(m.x, editor.cellSize), r = RowAt(m.y, editor.cellSize);
    if (c + 1 != shownColumn || r + 1 != shownRow) {
      shownColumn = c + 1;
      shownRow = r + 1;
      const ui::HiddenPointer hidden;
      ShowPointerCell(shownColumn, shownRow);
    }
    sim::CellState& cell = CellOfPlane(editor, c, r);
    sim::CellState painted = sim::Dead;
    if (PaintedState(m.buttons, cell, editor.leftState, editor.rightState, painted)) {
      const ui::HiddenPointer hidden;
      DrawCellBox(c, r, editor.cellSize, painted);
      cell = painted;
    }
  }
  // The step relies on `next` holding the same cells as `current`.
  sim::universe.next = sim::universe.current;
  const ui::HiddenPointer hidden;
  ClearPointerCell();
  return m.buttons;
}

void ClearPlane(const PlaneEditorState& editor) {
  const PlaneShape shape = ShapeOfPlane(editor.orientation, sim::universe.extents);
  for (int r = 0; r < shape.rows; ++r)
    for (int c = 0; c < shape.columns; ++c) CellOfPlane(editor, c, r) = sim::Dead;
}

}  // namespace dialogs
