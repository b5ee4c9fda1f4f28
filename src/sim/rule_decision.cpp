#include "sim/rule_decision.h"

namespace sim {

namespace {

bool QuantityValue(std::uint8_t quantity, const NeighbourCounts& counts, std::uint8_t& v) {
  switch (quantity) {
    case QuantityLiving: v = static_cast<std::uint8_t>(counts.blue + counts.red + counts.green); return true;
    case QuantityBlue: v = counts.blue; return true;
    case QuantityRed: v = counts.red; return true;
    case QuantityGreen: v = counts.green; return true;
    case QuantityDead: v = counts.dead; return true;
    case QuantityTotalValue: v = counts.totalValue; return true;
    default: return false;
  }
}

// Inlined into both callers: the decision tables call ChooseResult for every count of a
// generation's neighbourhood after a rule changes.
[[gnu::always_inline]] inline bool Fires(const Rule& rule, const NeighbourCounts& counts) {
  if (rule.active == 0 || rule.result > Green) return false;
  std::uint8_t v = 0;
  if (!QuantityValue(rule.quantity, counts, v)) return false;
  const std::uint8_t a = rule.a;
  const std::uint8_t b = rule.b;
  switch (rule.op) {
    case OperatorEqual: return v == a;
    case OperatorNotEqual: return v != a;
    case OperatorLess: return v < a;
    case OperatorGreater: return v > a;
    case OperatorBetween: return a < v && v < b;
    case OperatorOutside: return v < a || v > b;
    case OperatorModulo: return a != 0 && v % a == b;
    case OperatorDigitSumLess: return DigitSum(v) < a;
    default: return false;
  }
}

}  // namespace

bool RuleFires(const Rule& rule, const NeighbourCounts& counts) { return Fires(rule, counts); }

std::uint8_t ChooseResult(const RuleTable& table, CellState own, const NeighbourCounts& counts) {
  const RuleGroup& ownGroup = table.groups[StateGroup(own) - 1];
  for (const Rule& rule : ownGroup.rules) {
    if (Fires(rule, counts)) return rule.result;
  }
  for (const Rule& rule : table.groups[kGlobalGroup - 1].rules) {
    if (Fires(rule, counts)) return rule.result;
  }
  return kNoRuleFires;
}

}  // namespace sim
