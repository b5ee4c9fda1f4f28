#include "dialogs/detail/rule_editing.h"

namespace dialogs {

// With results 0, 1, 2, 3 and row 2 pressed, row 2 goes from 1 to 2, row 3 takes the 1, and 3 is
// returned.
int ExchangePriority(sim::RuleGroup& group, int row) {
  sim::Rule& rule = group.rules[row - 1];
  const std::uint8_t old = rule.result;
  const std::uint8_t raised = old >= 3 ? 0 : static_cast<std::uint8_t>(old + 1);
  rule.result = raised;
  for (int i = 1; i <= sim::kRulesPerGroup; ++i) {
    // The pressed row already holds the new result and must not match itself.
    if (i == row || group.rules[i - 1].result != raised) continue;
    group.rules[i - 1].result = old;
    return i;
  }
  return sim::kRulesPerGroup;
}

int ActiveRuleCount(const sim::RuleTable& table) {
  int count = 0;
  for (const sim::RuleGroup& group : table.groups)
    for (const sim::Rule& rule : group.rules) count += rule.active != 0;
  return count;
}

std::uint8_t RaisedCellValue(std::uint8_t value) { return value < 9 ? static_cast<std::uint8_t>(value + 1) : value; }

std::uint8_t LoweredCellValue(std::uint8_t value) { return value > 0 ? static_cast<std::uint8_t>(value - 1) : value; }

bool PressPadKey(OperandEntry& pad, std::uint8_t key) {
  if (key == kPadKeyA || key == kPadKeyB) {
    const bool toB = key == kPadKeyB;
    if (pad.editingB == toB) return false;
    if (toB) {
      pad.savedA = pad.entry;
      pad.entry = pad.savedB;
    } else {
      pad.savedB = pad.entry;
      pad.entry = pad.savedA;
    }
    pad.editingB = toB;
    return true;
  }
  // The older digit drops out: 12 followed by 5 gives 2 * 10 + 5 = 25.
  pad.entry = static_cast<std::uint8_t>(pad.entry % 10 * 10 + key);
  return true;
}

// Reads the pad without changing it; the operand not being edited comes from its saved place.
void FinishOperands(const OperandEntry& pad, std::uint8_t& a, std::uint8_t& b) {
  a = pad.editingB ? pad.savedA : pad.entry;
  b = pad.editingB ? pad.entry : pad.savedB;
}

}  // namespace dialogs
