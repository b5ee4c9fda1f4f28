#include "dialogs/rules_dialog.h"

#include "dialogs/detail/expression_panel.h"
#include "dialogs/detail/rule_editing.h"
#include "dialogs/detail/rule_row.h"
#include "dialogs/rule_text.h"
#include "dialogs/detail/rules_layout.h"
#include "dialogs/file_selector.h"
#include "platform/graph.h"
#include "screen/shell_areas.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/number_text.h"
#include "ui/press.h"
#include "ui/widgets.h"
#include "view/scene.h"

namespace dialogs {

namespace {

using platform::ShortText;
namespace L = layout;

// The dialog's own state, gone when it closes: the group whose tab is drawn chosen and the
// group whose rules are shown and edited.
struct RulesDialogState {
  // Differs from currentGroup only while TrackTabs switches groups, where it names the tab to draw
  // released.
  std::uint8_t shownGroup = sim::kGlobalGroup;
  std::uint8_t currentGroup = sim::kGlobalGroup;
};

struct GroupLook {
  ShortText heading;
  std::uint8_t colour, shadow;
};
// Indexed by group - 1, in the same order as the tabs.
const GroupLook kGroups[sim::kGroupCount] = {
    {"Konfiguration für alle Zellen"_cp, 15, 0},         // "Global"
    {"Konfiguration für die blauen Zellen"_cp, 3, 15},  // blue
    {"Konfiguration für die roten Zellen"_cp, 6, 15},   // red
    {"Konfiguration für die grünen Zellen"_cp, 7, 15},  // green
    {"Konfiguration für die toten Zellen"_cp, 0, 15},   // dead
};

// The cube on the tab of a colour group, not chosen and chosen.
struct TabCube {
  std::int16_t x, y, size;
  std::uint8_t outline, fill;
};
struct TabCubes {
  TabCube normal, chosen;
};
// Covers groups 2..4, indexed by group - 2. The chosen cube is larger, starts 4 pixels higher and
// swaps its two colours.
const TabCubes kTabCubes[3] = {
    {{127, 49, 6, 3, 1}, {127, 45, 8, 1, 3}},
    {{210, 49, 6, 6, 4}, {210, 45, 8, 4, 6}},
    {{293, 49, 6, 9, 7}, {293, 45, 8, 7, 9}},
};

// The colours of the cell value labels, dead, blue, red and green.
const std::uint8_t kCellValueColours[4] = {0, 3, 6, 7};

const ShortText kPriorityDigits[sim::kRulesPerGroup] = {"1"_cp, "2"_cp, "3"_cp, "4"_cp};

// The counterpart of L::InRow for the value rows, but counted from 0: state 2 moves a rectangle
// down by 40 pixels, so 391..407 becomes 431..447.
ui::Rect InCellValueRow(ui::Rect r, int state) {
  const std::int16_t e = L::CellValueOffset(state);
  return {r.x1, static_cast<std::int16_t>(r.y1 + e), r.x2, static_cast<std::int16_t>(r.y2 + e)};
}

// Centred in a field that starts at `left` and is `width` wide, halves rounded down.
std::int16_t Centred(std::int16_t left, int width, const ShortText& text) {
  // A text 200 wide in the heading field (left 4, width 412) starts at (412 - 200) / 2 + 4 = 110.
  return static_cast<std::int16_t>((width - static_cast<int>(platform::TextWidth(text))) / 2 + left);
}

ShortText Decimal(int value, int width) { return ui::RightAligned(value, width); }

// The button goes first because the cube or the two text lines are drawn on top of its face. Only
// the Global tab uses the button's own label.
void DrawTab(int group, bool chosen) {
  const ui::Rect& button = L::kTabs[group - 1].button;
  const ShortText label = group == sim::kGlobalGroup ? "Global"_cp : ShortText{};
  if (chosen)
    ui::DrawButtonPressed(button, label);
  else
    ui::DrawButton(button, label);
  if (group >= 2 && group <= 4) {
    const TabCube& c = chosen ? kTabCubes[group - 2].chosen : kTabCubes[group - 2].normal;
    DrawCubeIcon(c.x, c.y, c.size, c.outline, c.fill);
  } else if (group == 5) {
    // Chosen, the two lines sink with the button and turn dark.
    const int shift = chosen ? 1 : 0;
    const std::uint8_t colour = chosen ? 0 : 15, shadow = chosen ? 15 : 0;
    for (const auto& [text, y] : {std::pair{"Tote"_cp, 53}, std::pair{"Zelle"_cp, 69}})
      ui::ShadowText(static_cast<std::int16_t>(Centred(335, 80, text) + shift), static_cast<std::int16_t>(y + shift),
                     text, colour, shadow);
  }
}

// Writes only the text; on a change of group the caller has to clear the old heading first.
void DrawHeading(int group) {
  const GroupLook& look = kGroups[group - 1];
  ui::ShadowText(Centred(4, 412, look.heading), L::kHeadingY, look.heading, look.colour, look.shadow);
}

void DrawToggles(int group) {
  for (int j = 1; j <= sim::kRulesPerGroup; ++j) DrawRuleToggle(group, j);
}

void DrawRuleRows(int group) {
  for (int j = 1; j <= sim::kRulesPerGroup; ++j) DrawRuleRow(group, j);
}

// Two characters are enough, as five groups of four rules give at most 20.
void DrawActiveCount() {
  ui::ClearToGrey(L::kActiveCountStretch);
  ui::ShadowText(L::kActiveCountStretch.x1, L::kActiveCountStretch.y1, Decimal(ActiveRuleCount(sim::ruleTable), 2), 15,
                 0);
}

void DrawCellValue(int state) {
  // So that a wider value drawn before leaves nothing beside the box.
  ui::ClearToGrey(InCellValueRow(L::kValueBoxWithGaps, state));
  ui::DrawButtonPressed(InCellValueRow(L::kValueBox, state),
                        Decimal(sim::CellValue(static_cast<sim::CellState>(state)), 0));
}

void DrawDialog() {
  const std::int16_t maxX = platform::GetMaxX(), maxY = platform::GetMaxY();
  ui::DrawPanel(ui::Rect{0, 0, maxX, maxY}, ui::RaisedPanel);
  ui::DrawPanel(L::kTitleStrip, ui::SunkenPanel);
  for (const L::Tab& tab : L::kTabs) ui::DrawPanel(tab.frame, ui::SunkenPanel);
  ui::DrawPanel(L::kRulesPanel, ui::RaisedPanel);
  ui::DrawPanel(L::kHeadingStrip, ui::SunkenPanel);
  for (int j = 1; j <= sim::kRulesPerGroup; ++j) {
    ui::DrawPanel(L::InRow(L::kRowLeftStrip, j), ui::SunkenPanel);
    ui::DrawPanel(L::InRow(L::kRowMainStrip, j), ui::SunkenPanel);
  }
  ui::DrawPanel(L::kCellValuesPanel, ui::RaisedPanel);
  ui::DrawPanel(L::kCellValuesInner, ui::SunkenPanel);
  ui::DrawPanel(L::kButtonBar, ui::SunkenPanel);

  DrawExpressionPanel();
  for (int j = 1; j <= sim::kRulesPerGroup; ++j)
    ui::DrawButton(L::InRow(L::kPriorityButton, j), kPriorityDigits[j - 1]);
  for (const ui::Button& b : L::kBottomButtons) ui::DrawButton(b);
  ui::ShadowText(L::kActiveLabelX, L::kActiveLabelY, "Aktive Regeln:"_cp, 0, 15);
  DrawActiveCount();
  for (int s = 0; s < 4; ++s) {
    ui::DrawButton(InCellValueRow(L::kPlusButton, s), "+"_cp);
    DrawCellValue(s);
    ui::DrawButton(InCellValueRow(L::kMinusButton, s), "-"_cp);
  }
  for (int j = 1; j <= sim::kRulesPerGroup; ++j) ui::DrawButtonPressed(L::InRow(L::kToggleFrame, j), ShortText{});
  DrawToggles(sim::kGlobalGroup);
  for (int g = 1; g <= sim::kGroupCount; ++g) DrawTab(g, g == sim::kGlobalGroup);

  const ShortText title = "KONFIGURATION"_cp;
  ui::ShadowText(static_cast<std::int16_t>((maxX - 4 - platform::TextWidth(title)) / 2), L::kTitleY, title, 15, 0);
  DrawHeading(sim::kGlobalGroup);
  const ShortText valuesTitle = "Wertigkeit der Zellen"_cp;
  ui::ShadowText(Centred(424, 207, valuesTitle), L::kCellValuesTitleY, valuesTitle, 15, 0);
  for (int s = 0; s < 4; ++s)
    ui::ShadowText(L::kCellValueLabelX, static_cast<std::int16_t>(L::kCellValueLabelY + L::CellValueOffset(s)),
                   CellValueLabel(static_cast<sim::CellState>(s)), kCellValueColours[s], 15);
  DrawRuleRows(sim::kGlobalGroup);
}

// Tabs act at the press, and only on a group that is not shown yet.
void TrackTabs(RulesDialogState& state, const ui::MouseState& m) {
  if (m.buttons != 1) return;
  for (int g = 1; g <= sim::kGroupCount; ++g) {
    const ui::Rect& tab = L::kTabs[g - 1].frame;
    if (!ui::PointerInRect(tab, m.x, m.y)) continue;
    if (g == state.currentGroup) return;
    ui::TrackPress(tab, 1, m, ui::PressActs::AtPress, [&] {
      state.currentGroup = static_cast<std::uint8_t>(g);
      DrawTab(state.shownGroup, false);
      DrawTab(g, true);
      state.shownGroup = static_cast<std::uint8_t>(g);
      ui::ClearToGrey(L::kHeadingStretch);
      DrawHeading(g);
      DrawToggles(g);
      DrawRuleRows(g);
    });
    return;
  }
}

// What one pass of the loop saw clicked.
struct Clicks {
  // Nonzero means clicked. Rule rows count from 1, so row j is kept at index j - 1; cell states
  // count from 0 and index directly.
  std::uint8_t bottom[L::kBottomButtonCount] = {};
  std::uint8_t flipped[sim::kRulesPerGroup] = {};
  std::uint8_t plus[4] = {}, minus[4] = {};
  std::uint8_t quantity[sim::kRulesPerGroup] = {}, condition[sim::kRulesPerGroup] = {};
  std::uint8_t priority[sim::kRulesPerGroup] = {};
};

void TrackWidgets(RulesDialogState& state, const ui::MouseState& m, Clicks& c) {
  const int group = state.currentGroup;
  for (int b = 0; b < L::kBottomButtonCount; ++b)
    ui::TrackButton(L::kBottomButtons[b], 1, m.x, m.y, m.buttons, c.bottom[b]);
  // TrackToggle works on the rule's own `active` field, and Act later reads that field as the new
  // state.
  for (int j = 1; j <= sim::kRulesPerGroup; ++j)
    ui::TrackToggle(L::InRow(L::kToggleFrame, j), 1, m.x, m.y, m.buttons, "EIN"_cp, "AUS"_cp,
                    sim::RuleAt(group, j).active, c.flipped[j - 1]);
  TrackTabs(state, m);
  // A tab may have changed the group: the buttons below belong to the one now shown.
  const int shown = state.currentGroup;
  for (int s = 0; s < 4; ++s)
    ui::TrackButton(InCellValueRow(L::kPlusButton, s), 1, m.x, m.y, m.buttons, "+"_cp, c.plus[s]);
  for (int s = 0; s < 4; ++s)
    ui::TrackButton(InCellValueRow(L::kMinusButton, s), 1, m.x, m.y, m.buttons, "-"_cp, c.minus[s]);
  for (int j = 1; j <= sim::kRulesPerGroup; ++j) {
    // The buttons of a rule that is off are not on the screen, so they must not react.
    if (!sim::RuleAt(shown, j).active) continue;
    ui::TrackButton(L::InRow(L::kQuantityButton, j), 1, m.x, m.y, m.buttons,
                    QuantityLabel(sim::RuleAt(shown, j).quantity), c.quantity[j - 1]);
    // The label is built anew on every pass, and with it a "MOD" rule whose A is 0 gets corrected
    // in the table, even if nobody clicks.
    ui::TrackButton(L::InRow(L::kConditionButton, j), 1, m.x, m.y, m.buttons, RuleConditionText(shown, j),
                    c.condition[j - 1]);
  }
  // Tracked for inactive rules too, since their headers stay visible.
  for (int j = 1; j <= sim::kRulesPerGroup; ++j)
    ui::TrackButton(L::InRow(L::kPriorityButton, j), 1, m.x, m.y, m.buttons, kPriorityDigits[j - 1], c.priority[j - 1]);
}

void RedrawRules(int group) {
  DrawToggles(group);
  DrawRuleRows(group);
}

void Act(const RulesDialogState& state, const Clicks& c) {
  const int group = state.currentGroup;
  bool failed = true;
  if (c.bottom[L::kNew]) {
    sim::ResetRuleTable();
    const ui::HiddenPointer hidden;
    RedrawRules(group);
    DrawActiveCount();
    return;
  }
  if (c.bottom[L::kLoad]) {
    RunFileSelector(FileSelectorMode::LoadConfiguration, failed);
    // A refused or abandoned load changed nothing, and the selector put back what lay beneath it.
    if (failed) return;
    const ui::HiddenPointer hidden;
    RedrawRules(group);
    for (int s = 0; s < 4; ++s) DrawCellValue(s);
    DrawActiveCount();
    return;
  }
  if (c.bottom[L::kSave]) {
    RunFileSelector(FileSelectorMode::SaveConfiguration, failed);
    return;
  }
  for (int j = 1; j <= sim::kRulesPerGroup; ++j) {
    if (c.flipped[j - 1]) {
      // Switched off, the rule keeps its condition in the table; switched on, it asks for all of it.
      if (sim::RuleAt(group, j).active) {
        EditRuleCondition(group, j);
      } else {
        const ui::HiddenPointer hidden;
        ui::ClearToGrey(L::InRow(L::kConditionStretch, j));
      }
      const ui::HiddenPointer hidden;
      DrawActiveCount();
    } else if (c.priority[j - 1]) {
      const int other = ExchangePriority(sim::ruleTable.groups[group - 1], j);
      const ui::HiddenPointer hidden;
      DrawRuleHeader(group, j);
      DrawRuleHeader(group, other);
    } else if (c.quantity[j - 1]) {
      ChooseQuantity(group, j);
    } else if (c.condition[j - 1]) {
      ChooseOperator(group, j);
      EnterOperands(group, j);
    }
  }
}

void UpdateCellValues(const Clicks& c) {
  for (int s = 0; s < 4; ++s) {
    std::uint8_t& value = sim::CellValue(static_cast<sim::CellState>(s));
    const std::uint8_t before = value;
    if (c.plus[s]) value = RaisedCellValue(value);
    if (c.minus[s]) value = LoweredCellValue(value);
    if (value == before) continue;
    const ui::HiddenPointer hidden;
    DrawCellValue(s);
  }
}

}  // namespace

void RunRulesDialog() {
  RulesDialogState state;
  {
    const ui::HiddenPointer hidden;
    screen::SaveShellAreas();
    DrawDialog();
  }

  ui::MouseState& m = ui::mouse;
  Clicks clicks;
  do {
    ui::PollMouse(m.x, m.y, m.buttons);
    clicks = Clicks{};
    TrackWidgets(state, m, clicks);
    Act(state, clicks);
    UpdateCellValues(clicks);
  } while (!clicks.bottom[L::kDone]);

  const ui::HiddenPointer hidden;
  screen::RestoreShellAreas();
  screen::RedrawView();
}

}  // namespace dialogs
