#include "dialogs/detail/editor_screen.h"

#include "dialogs/detail/editor_layout.h"
#include "dialogs/detail/editor_steps.h"
#include "platform/graph.h"
#include "ui/fast_draw.h"
#include "ui/number_text.h"
#include "ui/widgets.h"

namespace dialogs {

namespace {

namespace layout = editor_layout;

void WriteNumber(std::int16_t x, std::int16_t y, int value, int width) {
  ui::ShadowText(x, y, ui::RightAligned(value, width), 15, 0);
}

void WriteField(const layout::Field& field, int value) {
  // The old number is cleared first, so its digits do not show through the new ones.
  ui::ClearToGrey(field.clear);
  WriteNumber(field.x, field.y, value, 2);
}

}  // namespace

void DrawEditorScreen(PlaneEditorState& editor) {
  for (const layout::Panel& p : layout::kPanels) ui::DrawPanel(p.rect, p.style);
  const platform::ShortText title = "EDITOR"_cp;
  ui::ShadowText(static_cast<std::int16_t>((layout::kTitleSpan - platform::TextWidth(title)) / 2), layout::kTitleY,
                 title, 15, 0);
  for (const layout::Label& l : layout::kLabels) ui::ShadowText(l.x, l.y, l.text, 0, 15);
  for (const ui::Button& b : layout::kButtons) ui::DrawButton(b);
  DrawPalette(editor);
  ShowOrientation(editor);
  ShowDatum();
}

void ShowDatum() {
  ui::ClearToGrey(layout::kDatumField.clear);
  WriteNumber(layout::kDatumField.x, layout::kDatumField.y, sim::generationCounter, 0);
}

void ShowExtents(const PlaneEditorState& editor) {
  const sim::UniverseExtents& e = sim::universe.extents;
  // One clear wipes all three numbers, so all three have to be written again even if one extent
  // changed.
  ui::ClearToGrey(layout::kExtentColumn);
  const std::uint8_t extents[3] = {e.x, e.y, e.z};
  for (int axis = 0; axis < 3; ++axis) WriteNumber(layout::kExtentX, layout::kExtentY[axis], extents[axis], 2);
  ShowPlaneCount(editor);
}

void ShowPlaneCount(const PlaneEditorState& editor) {
  WriteField(layout::kPlaneCountField, PlaneCount(editor.orientation, sim::universe.extents));
}

void ShowPlane(PlaneEditorState& editor) {
  // The limited value is stored back, so later users of the editor state see the same plane as the
  // screen.
  editor.plane = LimitedPlane(editor.plane, PlaneCount(editor.orientation, sim::universe.extents));
  WriteField(layout::kPlaneField, editor.plane);
}

void ShowOrientation(PlaneEditorState& editor) {
  // Redrawing all three buttons removes the circle of the previous choice, without having to know
  // which it was.
  for (const ui::Rect& r : layout::kRadioButtons) ui::DrawButtonPressed(r, platform::ShortText{});
  platform::SetFillStyle(platform::SolidFill, 0);
  platform::SetColor(0);
  // Orientations count from 1, the table from 0.
  platform::FillEllipse(layout::kRadioCircleX, layout::kRadioCircleY[editor.orientation - 1],
                        layout::kRadioCircleRadius, layout::kRadioCircleRadius);
  // Plane 20 on an axis of 28 becomes 15 when the new axis has 15. A plane that still fits is not
  // written here, so a freshly opened screen needs its own ShowPlane.
  const std::uint8_t limited = LimitedPlane(editor.plane, PlaneCount(editor.orientation, sim::universe.extents));
  if (limited != editor.plane) ShowPlane(editor);
  ShowPlaneCount(editor);
}

void DrawPalette(const PlaneEditorState& editor) {
  for (const layout::Panel& s : layout::kSwatches) ui::DrawPanel(s.rect, s.style);
  // State 2 puts the marker at 440 + 48 * 2 = 536, inside the third swatch (530 to 576).
  ui::ShadowText(static_cast<std::int16_t>(layout::kLeftMarkerX + layout::kSwatchPitch * editor.leftState),
                 layout::kMarkerY, "L"_cp, 15, 0);
  ui::ShadowText(static_cast<std::int16_t>(layout::kRightMarkerX + layout::kSwatchPitch * editor.rightState),
                 layout::kMarkerY, "R"_cp, 15, 0);
}

void ShowPointerCell(int column, int row) {
  WriteField(layout::kPointerColumnField, column);
  WriteField(layout::kPointerRowField, row);
}

void ClearPointerCell() {
  ui::ClearToGrey(layout::kPointerColumnField.clear);
  ui::ClearToGrey(layout::kPointerRowField.clear);
}

}  // namespace dialogs
