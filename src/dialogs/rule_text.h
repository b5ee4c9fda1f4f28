// The texts a rule is shown by: the label of its quantity, the label of its operator and the text
// of its condition button, as the rules dialog and the expression panel write them and the Python
// module gives them.
#pragma once

#include <cstdint>

#include "platform/short_text.h"
#include "sim/model.h"

namespace dialogs {

// The labels of the quantities 1..6 and the operators 1..8; an empty text for any other code,
// which only a configuration written elsewhere brings.
platform::ShortText QuantityLabel(std::uint8_t quantity);
platform::ShortText OperatorLabel(std::uint8_t op);
// The label of a state's cell value in "Wertigkeit der Zellen": "Tote Zellen:" for 0, then
// "Blaue Zellen:", "Rote Zellen:", "Grüne Zellen:".
platform::ShortText CellValueLabel(sim::CellState state);

// The condition as its button reads, from the operator and both operands: each operand
// right-aligned in two characters ("= 5", "> 12") or in its own width from 100 on; empty for an
// operator outside 1..8. Changes nothing.
platform::ShortText ConditionText(std::uint8_t op, std::uint8_t a, std::uint8_t b);

// The condition of rule `rule` (1..4) of group `group` (1..5). A "MOD" rule with A 0 cannot be
// tested (nothing divides by 0), so its A is raised to 1 in the table before it is shown.
platform::ShortText RuleConditionText(int group, int rule);

}  // namespace dialogs
