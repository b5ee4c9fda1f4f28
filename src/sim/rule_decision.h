// The decision of one cell from its neighbour counts: which rule fires and what it makes of the
// cell. Both generation steps decide through this one piece of code.
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace sim {

struct NeighbourCounts {
  std::uint8_t blue, red, green, dead;
  std::uint8_t totalValue;   // the low 8 bits of the sum of the neighbours' cell values
};

constexpr std::uint8_t kNoRuleFires = 0xFF;

// V written right-aligned in two characters, the first two characters summed, a space as 0.
constexpr std::uint8_t DigitSum(std::uint8_t v) {
  if (v < 10) return v;
  if (v < 100) return static_cast<std::uint8_t>(v / 10 + v % 10);
  return static_cast<std::uint8_t>(v / 100 + v / 10 % 10);
}

// Whether an active rule's test holds. A rule with a quantity, operator or result outside its
// range, or "MOD A = B" with A = 0, never fires.
bool RuleFires(const Rule& rule, const NeighbourCounts& counts);

// The state the cell takes under `table`, or kNoRuleFires: its own group's rules 1..4 first, then
// Global's 1..4.
std::uint8_t ChooseResult(const RuleTable& table, CellState own, const NeighbourCounts& counts);

}  // namespace sim
