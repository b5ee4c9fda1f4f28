// Life-like rules in the program's terms. Users of other three-dimensional automaton tools write
// a rule as the counts of living neighbours under which a living cell survives and a dead one is
// born ("S4,5/B5", "S5..7/B6"). Such a rule is made into a rule table of the program, with one
// living colour, blue: the rules of the blue and the dead cells' groups, with the Global group's
// where those alone cannot say it, each group's four rules in their priorities, testing
// "Anzahl der leb. Zellen". Decided from the text alone; nothing of the program's state changes.
#pragma once

#include <cstdint>
#include <string>

#include "sim/model.h"

namespace run {

// Counts 0..26: the most neighbours a cell has (faces, edges and corners).
inline constexpr int kMostNeighbours = 26;

struct LifeRule {
  std::uint32_t survive = 0, birth = 0;  // bit n: n living neighbours
};

// "S4,5/B5", "B5/S4,5", "s5..7/b6", "S2-3/B3", "S/B3": the two parts in either order, counts
// and ranges separated by commas. False, with the reason, for anything else.
bool ParseLifeRule(const std::string& text, LifeRule& rule, std::string& why);

// The counts of a part as the notation writes them, "4,5" or "5..7".
std::string CountsText(std::uint32_t counts);

// A rule table that computes the rule: a blue cell stays blue exactly when its count of living
// neighbours is in `survive` and dies otherwise, a dead cell becomes blue exactly when its count
// is in `birth`. False, with the reason, when the rules of the program cannot express it.
bool MakeRuleTable(const LifeRule& rule, sim::RuleTable& table, std::string& why);

}  // namespace run
