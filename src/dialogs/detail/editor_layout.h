// Where the plane editor puts things: the constant tables of its panels, labels, fields and
// buttons. Internal to the dialogs.
#pragma once

#include <cstdint>

#include "dialogs/detail/editor_steps.h"
#include "platform/short_text.h"
#include "ui/rect.h"
#include "ui/widgets.h"

namespace dialogs::editor_layout {

using ui::Rect;

struct Panel {
  Rect rect;
  ui::PanelStyle style;
};

// In drawing order: the background, the top bar, the grid, preview, controls and button panels.
inline constexpr Panel kPanels[] = {
    {{0, 0, 639, 479}, ui::RaisedPanel},     {{4, 4, 420, 25}, ui::SunkenPanel},
    {{4, 29, 420, 444}, ui::SunkenPanel},    {{424, 4, 635, 250}, ui::SunkenPanel},
    {{424, 254, 635, 475}, ui::SunkenPanel}, {{4, 448, 420, 475}, ui::SunkenPanel},
};

struct Label {
  std::int16_t x, y;
  platform::ShortText text;
};

inline constexpr std::int16_t kTitleY = 11;
inline constexpr std::int16_t kTitleSpan = 404;  // the title is centred in this width

// Drawn with ShadowText 0 / 15.
inline const Label kLabels[] = {
    {12, 11, "Datum:"_cp},
    {342, 11, "X:"_cp},
    {382, 11, "Y:"_cp},
    {434, 274, "Zellenanzahl X:"_cp},
    {434, 294, "Zellenanzahl Y:"_cp},
    {434, 314, "Zellenanzahl Z:"_cp},
    {434, 340, "X,Y Koordinatensystem"_cp},
    {434, 360, "X,Z Koordinatensystem"_cp},
    {434, 380, "Y,Z Koordinatensystem"_cp},
    {434, 406, "Ebene:    von"_cp},
};

// The push buttons, in the order a pass tracks a press (EditorButton).
inline const ui::Button kButtons[kEditorButtonCount] = {
    {{590, 270, 606, 286}, "+"_cp},          {{590, 290, 606, 306}, "+"_cp},
    {{590, 310, 606, 326}, "+"_cp},          {{610, 270, 626, 286}, "-"_cp},
    {{610, 290, 626, 306}, "-"_cp},          {{610, 310, 626, 326}, "-"_cp},
    {{590, 402, 606, 418}, "+"_cp},          {{610, 402, 626, 418}, "-"_cp},
    {{8, 452, 68, 471}, "Fertig"_cp},        {{72, 452, 162, 471}, "Speichern"_cp},
    {{166, 452, 228, 471}, "Laden"_cp},      {{232, 452, 272, 471}, "Neu"_cp},
    {{276, 452, 353, 471}, "Loeschen"_cp},   {{357, 452, 416, 471}, "Start"_cp},
    {{454, 220, 605, 240}, "Aktualisieren"_cp},
};

// The three orientation buttons (orientation 1..3) and the centres of their circles.
inline constexpr Rect kRadioButtons[3] = {{610, 336, 626, 352}, {610, 356, 626, 372}, {610, 376, 626, 392}};
inline constexpr std::int16_t kRadioCircleX = 618;
inline constexpr std::int16_t kRadioCircleY[3] = {344, 364, 384};
inline constexpr std::uint16_t kRadioCircleRadius = 4;

// The preview's drawing area inside its panel.
inline constexpr Rect kPreviewArea{428, 8, 631, 219};

// Number fields: where the text starts and the stretch cleared before it is written.
struct Field {
  std::int16_t x, y;
  Rect clear;
};
// Six character cells, so that the widest counter (-32768) leaves nothing behind.
inline constexpr Field kDatumField{68, 11, {68, 11, 116, 19}};
// X, Y and Z one below the other in one cleared column.
inline constexpr std::int16_t kExtentX = 560;
inline constexpr std::int16_t kExtentY[3] = {274, 294, 314};
inline constexpr Rect kExtentColumn{560, 274, 576, 322};
inline constexpr Field kPlaneField{490, 406, {490, 406, 510, 414}};
inline constexpr Field kPlaneCountField{545, 406, {545, 406, 560, 414}};
// The pointer's column and row in the plane.
inline constexpr Field kPointerColumnField{360, 11, {360, 11, 376, 19}};
inline constexpr Field kPointerRowField{400, 11, {400, 11, 416, 19}};

// The swatches of the four states, dead to green, and their "L" and "R" markers.
inline constexpr Panel kSwatches[4] = {
    {{434, 428, 480, 458}, {15, 14, 13}},
    {{482, 428, 528, 458}, ui::BlueCellPanel},
    {{530, 428, 576, 458}, ui::RedCellPanel},
    {{578, 428, 624, 458}, ui::GreenCellPanel},
};
inline constexpr std::int16_t kSwatchPitch = 48;
inline constexpr std::int16_t kLeftMarkerX = 440, kRightMarkerX = 466, kMarkerY = 440;

}  // namespace dialogs::editor_layout
