#include "dialogs/rule_text.h"

#include "sim/model.h"
#include "ui/number_text.h"

namespace dialogs {

namespace {

using platform::ShortText;

// Codes start at 1, so code n is found at index n - 1; the operator table works the same way.
const ShortText kQuantityLabels[6] = {
    "Anzahl der leb. Zellen"_cp,   "Anzahl der blauen Zellen"_cp, "Anzahl der roten Zellen"_cp,
    "Anzahl der grünen Zellen"_cp, "Anzahl der toten Zellen"_cp,  "Gesamtwert der Zellen"_cp,
};

const ShortText kOperatorLabels[8] = {
    "= A"_cp, "<> A"_cp, "< A"_cp, "> A"_cp, "> A AND < B"_cp, "< A OR > B"_cp, "MOD A = B"_cp, "ZIFSUM < A"_cp,
};

const ShortText kCellValueLabels[4] = {"Tote Zellen:"_cp, "Blaue Zellen:"_cp, "Rote Zellen:"_cp, "Grüne Zellen:"_cp};

ShortText Operand(std::uint8_t value) { return ui::RightAligned(value, 2); }

}  // namespace

ShortText QuantityLabel(std::uint8_t quantity) {
  return quantity >= 1 && quantity <= 6 ? kQuantityLabels[quantity - 1] : ShortText{};
}

ShortText OperatorLabel(std::uint8_t op) { return op >= 1 && op <= 8 ? kOperatorLabels[op - 1] : ShortText{}; }

ShortText CellValueLabel(sim::CellState state) { return state <= sim::Green ? kCellValueLabels[state] : ShortText{}; }

ShortText ConditionText(std::uint8_t op, std::uint8_t a, std::uint8_t b) {
  const ShortText textA = Operand(a), textB = Operand(b);
  switch (op) {
    case sim::OperatorEqual: return "= "_cp + textA;
    case sim::OperatorNotEqual: return "<> "_cp + textA;
    case sim::OperatorLess: return "< "_cp + textA;
    case sim::OperatorGreater: return "> "_cp + textA;
    // Only this operator and the next two show B; A 13 and B 27 read "> 13 AND < 27".
    case sim::OperatorBetween: return "> "_cp + textA + " AND < "_cp + textB;
    case sim::OperatorOutside: return "< "_cp + textA + " OR > "_cp + textB;
    case sim::OperatorModulo: return "MOD "_cp + textA + " = "_cp + textB;
    case sim::OperatorDigitSumLess: return "ZIFSUM < "_cp + textA;
    default: return ShortText{};
  }
}

ShortText RuleConditionText(int group, int rule) {
  // A reference, so the correction below is stored in the table and not just shown.
  sim::Rule& r = sim::RuleAt(group, rule);
  if (r.op == sim::OperatorModulo && r.a == 0) r.a = 1;
  return ConditionText(r.op, r.a, r.b);
}

}  // namespace dialogs
