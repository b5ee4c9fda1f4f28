#include "dialogs/detail/rule_row.h"

#include "dialogs/rule_text.h"
#include "dialogs/detail/rules_layout.h"
#include "platform/graph.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/widgets.h"

namespace dialogs {

namespace {

using platform::ShortText;
namespace L = layout;

// What a row shows for the result it produces; the cross stands for a dying cell.
struct HeaderLook {
  // When set, two black bars replace the cube and the outline and fill go unused.
  bool cross;
  std::uint8_t outline, fill;  // the cube icon's colours
  ShortText text;
  std::uint8_t colour;
};
// Indexed by the rule's result, so the order has to follow the result codes 0..3.
const HeaderLook kHeaders[4] = {
    {true, 0, 0, "Die Zelle stirbt, wenn:"_cp, 0},
    {false, 1, 3, "Zelle wird zu einer blauen Zelle, wenn:"_cp, 3},
    {false, 4, 6, "Zelle wird zu einer roten Zelle, wenn:"_cp, 6},
    {false, 7, 8, "Zelle wird zu einer grünen Zelle, wenn:"_cp, 7},
};
constexpr std::uint8_t kHeaderShadow = 15;

}  // namespace

// The corners are multiples of `size` from the top corner (x, y). At x 34, y 136 and size 5 the
// cube covers x 19..49 and y 136..161, which fits the icon cell of row 1.
void DrawCubeIcon(std::int16_t x, std::int16_t y, std::int16_t size, std::uint8_t outline, std::uint8_t fill) {
  const auto at = [&](int dx, int dy) {
    return platform::PointType{static_cast<std::int16_t>(x + dx * size), static_cast<std::int16_t>(y + dy * size)};
  };
  // Each face closes on its first corner.
  const platform::PointType faces[3][5] = {
      {at(0, 0), at(3, 1), at(0, 2), at(-3, 1), at(0, 0)},
      {at(-3, 1), at(-3, 4), at(0, 5), at(0, 2), at(-3, 1)},
      {at(0, 2), at(3, 1), at(3, 4), at(0, 5), at(0, 2)},
  };
  platform::SetFillStyle(platform::SolidFill, fill);
  platform::SetColor(outline);
  for (const auto& face : faces) platform::FillPoly(5, face);
}

void DrawRuleToggle(int group, int row) {
  // The face lies one pixel inside its frame, where the toggle draws it.
  const ui::Rect face = ui::Inset(L::InRow(L::kToggleFrame, row), 1);
  if (sim::RuleAt(group, row).active)
    ui::DrawButtonPressed(face, "EIN"_cp);
  else
    ui::DrawButton(face, "AUS"_cp);
}

void DrawRuleHeader(int group, int row) {
  // Headers differ in length and icon, so all three places are cleared first. This happens before
  // the result is tested, so a result above 3 leaves them blank instead of showing the old header.
  ui::ClearToGrey(L::InRow(L::kIconCell, row));
  ui::ClearToGrey(L::InRow(L::kHeaderTextStretch, row));
  ui::ClearToGrey(L::InRow(L::kPriorityLabelStretch, row));
  const std::uint8_t result = sim::RuleAt(group, row).result;
  // A result no reset or exchange gives (a foreign file) has no header.
  if (result > 3) return;
  const HeaderLook& look = kHeaders[result];
  if (look.cross) {
    ui::SolidBar(L::InRow(L::kCrossUpright, row), 0);
    ui::SolidBar(L::InRow(L::kCrossBar, row), 0);
  } else {
    // InRow shifts rectangles only, so the icon's y gets the row offset by hand: row 2 gives 136 +
    // 79 = 215.
    DrawCubeIcon(L::kIconX, static_cast<std::int16_t>(L::kIconY + L::RowOffset(row)), L::kIconSize, look.outline,
                 look.fill);
  }
  const ui::Rect text = L::InRow(L::kHeaderTextStretch, row);
  const ui::Rect priority = L::InRow(L::kPriorityLabelStretch, row);
  ui::ShadowText(text.x1, text.y1, look.text, look.colour, kHeaderShadow);
  ui::ShadowText(priority.x1, priority.y1, "Priorität:"_cp, look.colour, kHeaderShadow);
}

void DrawQuantityButton(int group, int row) {
  ui::DrawButton(L::InRow(L::kQuantityButton, row), QuantityLabel(sim::RuleAt(group, row).quantity));
}

// Not a pure drawing step: RuleConditionText raises an A of 0 to 1 in the table for a "MOD" rule.
void DrawConditionButton(int group, int row) {
  ui::DrawButton(L::InRow(L::kConditionButton, row), RuleConditionText(group, row));
}

// Clearing first removes the buttons of the rule shown before when this one is off. The header is
// drawn for inactive rules too, since their priority can still be changed.
void DrawRuleRow(int group, int row) {
  ui::ClearToGrey(L::InRow(L::kConditionStretch, row));
  if (sim::RuleAt(group, row).active) {
    DrawQuantityButton(group, row);
    DrawConditionButton(group, row);
  }
  DrawRuleHeader(group, row);
}

}  // namespace dialogs
