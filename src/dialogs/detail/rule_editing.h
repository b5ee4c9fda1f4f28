// The decisions of the rules dialog and its expression panel, apart from the drawing that shows
// their outcome: each works on the values it is given and nothing else.
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace dialogs {

// The priority button of row `row` (1..4): the row's result moves on by one (3 and anything above
// wrap to 0) and the first other row that held the new result takes the old one, so a group whose
// results are a permutation of 0..3 stays one. Returns the other row whose header changed; 4 when
// no row held the new result (only a configuration written elsewhere allows that).
int ExchangePriority(sim::RuleGroup& group, int row);

// Active rules over all five groups, 0..20.
int ActiveRuleCount(const sim::RuleTable& table);

// A cell value after its "+" or "-" was clicked: values run 0..9, a value at a limit stays.
std::uint8_t RaisedCellValue(std::uint8_t value);
std::uint8_t LoweredCellValue(std::uint8_t value);

// The number pad of the operand step. Both operands start at 00; the entry always belongs to
// the operand being edited, the other one waits in its saved place.
struct OperandEntry {
  std::uint8_t entry = 0;
  std::uint8_t savedA = 0;
  std::uint8_t savedB = 0;
  bool editingB = false;
};

// The pad's keys: the digits are their own values.
inline constexpr std::uint8_t kPadKeyA = 10;
inline constexpr std::uint8_t kPadKeyB = 11;

// Applies one released key. A digit keeps the last two digits typed; "A" and "B" switch to
// their operand, keeping what was typed for the other. True when the entry is to be shown anew
// ("A" while A is edited and "B" while B is edited change nothing and show nothing).
bool PressPadKey(OperandEntry& pad, std::uint8_t key);

// The operands "Ok" stores: the entry goes to the operand being edited.
void FinishOperands(const OperandEntry& pad, std::uint8_t& a, std::uint8_t& b);

}  // namespace dialogs
