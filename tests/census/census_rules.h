// Survival/birth rules of one range each, written in the program's rules as a user of the rules
// dialog would, for the census tests (beside the program's start-up rules).
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace censustest {

// A blue cell stays blue with `survive` living neighbours from low to high and dies otherwise;
// a dead cell becomes blue with `birth` low to high. "S5..7/B6" is LifeRules(5, 7, 6, 6).
inline sim::RuleTable LifeRules(std::uint8_t surviveLow, std::uint8_t surviveHigh, std::uint8_t birthLow,
                                std::uint8_t birthHigh) {
  sim::RuleTable t{};
  for (sim::RuleGroup& g : t.groups)
    for (int j = 0; j < 4; ++j) g.rules[j].result = static_cast<std::uint8_t>(j);
  sim::RuleGroup& blue = t.groups[1];
  blue.rules[0] = {1, sim::QuantityLiving, sim::OperatorBetween, static_cast<std::uint8_t>(surviveLow - 1),
                   static_cast<std::uint8_t>(surviveHigh + 1), sim::Blue, 0};
  blue.rules[1] = {1, sim::QuantityLiving, sim::OperatorNotEqual, 255, 0, sim::Dead, 0};
  t.groups[4].rules[0] = {1, sim::QuantityLiving, sim::OperatorBetween, static_cast<std::uint8_t>(birthLow - 1),
                          static_cast<std::uint8_t>(birthHigh + 1), sim::Blue, 0};
  return t;
}

}  // namespace censustest
