#include "dialogs/detail/expression_panel.h"

#include "dialogs/detail/rule_editing.h"
#include "dialogs/detail/rule_row.h"
#include "dialogs/rule_text.h"
#include "dialogs/detail/rules_layout.h"
#include "platform/graph.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/widgets.h"

namespace dialogs {

namespace {

using platform::ShortText;
namespace L = layout;

void ReleaseConfinement() { ui::SetMouseRange({0, 0, platform::GetMaxX(), platform::GetMaxY()}); }

// Polls until one of the buttons was pressed and released over itself; returns its code 1..count.
// A release beside the button it was pressed on chooses nothing.
template <int count>
int ChooseButton(const L::Rect (&buttons)[count], ShortText (*label)(std::uint8_t)) {
  // A reference to the shared mouse state, so the last polled position and buttons stay there for
  // whoever reads ui::mouse next.
  ui::MouseState& m = ui::mouse;
  for (;;) {
    ui::PollMouse(m.x, m.y, m.buttons);
    // Cleared on every pass, so a click counts only in the pass that reports it. Codes start at 1
    // and array indexes at 0, hence the code - 1 throughout.
    std::uint8_t clicked[count] = {};
    for (int code = 1; code <= count; ++code)
      ui::TrackButton(buttons[code - 1], 1, m.x, m.y, m.buttons, label(static_cast<std::uint8_t>(code)),
                      clicked[code - 1]);
    for (int code = 1; code <= count; ++code)
      if (clicked[code - 1]) return code;
  }
}

// Two digits always, "00".."99".
ShortText TwoDigits(std::uint8_t value) {
  // 7 gives "07". A value above 99 loses its hundreds: 123 gives 12 % 10 = 2 and then 3, so "23".
  ShortText text;
  text.Append(static_cast<std::uint8_t>('0' + value / 10 % 10));
  text.Append(static_cast<std::uint8_t>('0' + value % 10));
  return text;
}

void ShowValue(ui::Rect place, std::uint8_t value) {
  const ui::HiddenPointer hidden;
  ui::ClearToGrey(place);
  ui::ShadowText(place.x1, place.y1, TwoDigits(value), 15, 0);
}

ui::Rect PlaceOf(const OperandEntry& pad) { return pad.editingB ? L::kValuePlaceB : L::kValuePlaceA; }

}  // namespace

void DrawExpressionPanel() {
  ui::DrawPanel(L::kExpressionPanel, ui::RaisedPanel);
  ui::DrawPanel(L::kExpressionTitleStrip, ui::SunkenPanel);
  const ShortText title = "Ausdrücke"_cp;
  // Centres the title in a stretch 215 pixels wide that starts at x = 424: a title 75 pixels wide
  // begins at 140 / 2 + 424 = 494.
  ui::ShadowText(static_cast<std::int16_t>((215 - platform::TextWidth(title)) / 2 + 424), L::kExpressionTitleY, title,
                 15, 0);
  ui::DrawPanel(L::kQuantityArea, ui::SunkenPanel);
  ui::DrawPanel(L::kOperatorArea, ui::SunkenPanel);
  ui::DrawPanel(L::kOperandArea, ui::SunkenPanel);
  for (int q = 1; q <= 6; ++q) ui::DrawButton(L::kQuantityButtons[q - 1], QuantityLabel(static_cast<std::uint8_t>(q)));
  for (int op = 1; op <= 8; ++op)
    ui::DrawButton(L::kOperatorButtons[op - 1], OperatorLabel(static_cast<std::uint8_t>(op)));
  for (const L::PadKey& key : L::kPadKeys) ui::DrawButton(key.rect, key.label);
  ui::DrawButtonPressed(L::kOperandBoxA.rect, L::kOperandBoxA.label);
  ui::DrawButtonPressed(L::kOperandBoxB.rect, L::kOperandBoxB.label);
  ui::DrawButton(L::kOkButton);
}

void ChooseQuantity(int group, int rule) {
  ui::SetMouseRange(L::kQuantityArea);
  sim::RuleAt(group, rule).quantity = static_cast<std::uint8_t>(ChooseButton(L::kQuantityButtons, QuantityLabel));
  {
    const ui::HiddenPointer hidden;
    DrawQuantityButton(group, rule);
  }
  ReleaseConfinement();
}

void ChooseOperator(int group, int rule) {
  ui::SetMouseRange(L::kOperatorArea);
  sim::RuleAt(group, rule).op = static_cast<std::uint8_t>(ChooseButton(L::kOperatorButtons, OperatorLabel));
  ReleaseConfinement();
}

void EnterOperands(int group, int rule) {
  ui::SetMouseRange(L::kOperandArea);
  sim::Rule& r = sim::RuleAt(group, rule);
  r.a = 0;
  r.b = 0;
  OperandEntry pad;
  ShowValue(L::kValuePlaceA, 0);
  ShowValue(L::kValuePlaceB, 0);
  ui::MouseState& m = ui::mouse;
  std::uint8_t ok = 0;
  do {
    ui::PollMouse(m.x, m.y, m.buttons);
    std::uint8_t clicked[L::kPadKeyCount] = {};
    for (int i = 0; i < L::kPadKeyCount; ++i)
      ui::TrackButton(L::kPadKeys[i].rect, 1, m.x, m.y, m.buttons, L::kPadKeys[i].label, clicked[i]);
    ui::TrackButton(L::kOkButton, 1, m.x, m.y, m.buttons, ok);
    for (int i = 0; i < L::kPadKeyCount; ++i)
      if (clicked[i] && PressPadKey(pad, L::kPadKeys[i].key)) ShowValue(PlaceOf(pad), pad.entry);
  } while (!ok);
  FinishOperands(pad, r.a, r.b);
  {
    const ui::HiddenPointer hidden;
    ui::ClearToGrey(L::kValuePlaceA);
    ui::ClearToGrey(L::kValuePlaceB);
    DrawConditionButton(group, rule);
  }
  ReleaseConfinement();
}

void EditRuleCondition(int group, int rule) {
  ChooseQuantity(group, rule);
  ChooseOperator(group, rule);
  EnterOperands(group, rule);
}

}  // namespace dialogs
