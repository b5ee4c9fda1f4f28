// Where the rules dialog and its expression panel put things: the constant tables of their
// rectangles, labels and text points. Internal to the dialogs.
#pragma once

#include <cstdint>

#include "dialogs/detail/rule_editing.h"
#include "platform/short_text.h"
#include "ui/rect.h"
#include "ui/widgets.h"

namespace dialogs::layout {

using ui::Button;
using ui::Rect;

// Rule row j lies 79 (j - 1) pixels below row 1; the rectangles below are row 1's.
constexpr std::int16_t RowOffset(int row) { return static_cast<std::int16_t>(79 * (row - 1)); }
constexpr Rect InRow(Rect r, int row) {
  const std::int16_t d = RowOffset(row);
  return {r.x1, static_cast<std::int16_t>(r.y1 + d), r.x2, static_cast<std::int16_t>(r.y2 + d)};
}

// ---- The rules dialog ----

inline constexpr Rect kTitleStrip{4, 4, 635, 25};
inline constexpr std::int16_t kTitleY = 11;
inline constexpr Rect kRulesPanel{4, 104, 416, 444};
inline constexpr Rect kHeadingStrip{8, 108, 412, 124};
inline constexpr Rect kHeadingStretch{12, 112, 408, 120};
inline constexpr std::int16_t kHeadingY = 112;
inline constexpr Rect kRowLeftStrip{8, 128, 60, 203};
inline constexpr Rect kRowMainStrip{64, 128, 412, 203};
inline constexpr Rect kCellValuesPanel{420, 370, 635, 475};
inline constexpr Rect kCellValuesInner{424, 374, 631, 471};
inline constexpr Rect kButtonBar{4, 448, 276, 475};

// The push buttons in the order they track a press.
enum BottomButton { kDone, kSave, kLoad, kNew, kBottomButtonCount };
inline constexpr Button kBottomButtons[kBottomButtonCount] = {
    {{8, 452, 68, 471}, "Fertig"_cp},
    {{72, 452, 162, 471}, "Speichern"_cp},
    {{166, 452, 228, 471}, "Laden"_cp},
    {{232, 452, 272, 471}, "Neu"_cp},
};

inline constexpr std::int16_t kActiveLabelX = 282, kActiveLabelY = 456;
inline constexpr Rect kActiveCountStretch{397, 456, 413, 464};

// Row 1 of the rule rows.
inline constexpr Rect kToggleFrame{14, 175, 54, 195};
inline constexpr Rect kIconCell{16, 136, 52, 170};
inline constexpr std::int16_t kIconX = 34, kIconY = 136, kIconSize = 5;
// The black cross of a row whose cell dies.
inline constexpr Rect kCrossUpright{32, 136, 36, 166};
inline constexpr Rect kCrossBar{24, 144, 44, 149};
inline constexpr Rect kHeaderTextStretch{72, 136, 384, 144};
inline constexpr Rect kPriorityLabelStretch{72, 187, 152, 195};
inline constexpr Rect kPriorityButton{160, 183, 176, 199};
inline constexpr Rect kQuantityButton{72, 156, 271, 176};
inline constexpr Rect kConditionButton{275, 156, 400, 176};
// Grey while the rule is off: the place of both buttons.
inline constexpr Rect kConditionStretch{72, 156, 404, 176};

// The tabs of groups 1..5: the frame is the hit rectangle, the button lies one pixel inside.
struct Tab {
  Rect frame;
  Rect button;
};
inline constexpr Tab kTabs[5] = {
    {{4, 29, 83, 100}, {5, 30, 82, 99}},        // "Global"
    {{87, 29, 166, 100}, {88, 30, 165, 99}},    // blue
    {{170, 29, 249, 100}, {171, 30, 248, 99}},  // red
    {{253, 29, 332, 100}, {254, 30, 331, 99}},  // green
    {{336, 29, 416, 100}, {337, 30, 415, 99}},  // "Tote" "Zelle"
};

// The cell values of the states 0..3, row s lying 20 s pixels below row 0.
inline constexpr std::int16_t CellValueOffset(int state) { return static_cast<std::int16_t>(20 * state); }
inline constexpr std::int16_t kCellValueLabelX = 432, kCellValueLabelY = 395;
inline constexpr Rect kPlusButton{560, 391, 576, 407};
inline constexpr Rect kValueBox{580, 391, 596, 407};
inline constexpr Rect kMinusButton{600, 391, 616, 407};
// The box with the gaps to both buttons: a value above 99 (a foreign configuration) is wider than
// its box and reaches into them.
inline constexpr Rect kValueBoxWithGaps{577, 391, 599, 407};
inline constexpr std::int16_t kCellValuesTitleY = 378;

// ---- The expression panel ----

inline constexpr Rect kExpressionPanel{420, 29, 635, 366};
inline constexpr Rect kExpressionTitleStrip{424, 33, 631, 49};
inline constexpr std::int16_t kExpressionTitleY = 37;
inline constexpr Rect kQuantityArea{424, 53, 631, 202};
inline constexpr Rect kOperatorArea{424, 206, 631, 282};
inline constexpr Rect kOperandArea{424, 286, 631, 362};

// The buttons of quantity and operator codes 1..6 and 1..8.
inline constexpr Rect kQuantityButtons[6] = {
    {428, 57, 627, 77},   {428, 81, 627, 101},  {428, 105, 627, 125},
    {428, 129, 627, 149}, {428, 153, 627, 173}, {428, 177, 627, 198},
};
inline constexpr Rect kOperatorButtons[8] = {
    {428, 210, 475, 230}, {479, 210, 526, 230}, {530, 210, 577, 230}, {581, 210, 627, 230},
    {428, 234, 526, 254}, {530, 234, 627, 254}, {428, 258, 526, 278}, {530, 258, 627, 278},
};

// The pad row by row, left to right; `key` is the digit or the letter's key of the operand pad.
struct PadKey {
  Rect rect;
  platform::ShortText label;
  std::uint8_t key;
};
constexpr Rect PadRect(std::int16_t x, std::int16_t y) {
  return {x, y, static_cast<std::int16_t>(x + 20), static_cast<std::int16_t>(y + 20)};
}
inline constexpr int kPadKeyCount = 12;
inline constexpr PadKey kPadKeys[kPadKeyCount] = {
    {PadRect(428, 290), "7"_cp, 7}, {PadRect(452, 290), "8"_cp, 8}, {PadRect(476, 290), "9"_cp, 9},
    {PadRect(500, 290), "0"_cp, 0},  // end of the first row
    {PadRect(428, 314), "4"_cp, 4}, {PadRect(452, 314), "5"_cp, 5}, {PadRect(476, 314), "6"_cp, 6},
    {PadRect(500, 314), "A"_cp, kPadKeyA},  // end of the second row
    {PadRect(428, 338), "1"_cp, 1}, {PadRect(452, 338), "2"_cp, 2}, {PadRect(476, 338), "3"_cp, 3},
    {PadRect(500, 338), "B"_cp, kPadKeyB},
};

inline constexpr Button kOperandBoxA{{550, 290, 607, 310}, "A:  "_cp};
inline constexpr Button kOperandBoxB{{550, 314, 607, 334}, "B:  "_cp};
inline constexpr Rect kValuePlaceA{582, 297, 600, 305};
inline constexpr Rect kValuePlaceB{582, 321, 600, 329};
inline constexpr Button kOkButton{{550, 338, 607, 358}, "Ok"_cp};

}  // namespace dialogs::layout
