// Rules of the field's notations in the program's own terms. A rule is made into a rule table
// with blue as the living colour (and red, then green, as the dying states of a rule of three or
// four states): the rules of the blue and the dead cells' groups, with the Global group's where
// those alone cannot say it, each group's four rules in their priorities, testing "Anzahl der leb.
// Zellen" (two states) or "Anzahl der blauen Zellen" (more, so that dying cells do not count).
// The way back: which Golly rule a table computes. Nothing of the program's state is read or
// changed.
#pragma once

#include <string>
#include <vector>

#include "notation/life_rule.h"
#include "sim/model.h"

namespace notation {

// A table under which, for every count of living neighbours up to rule.mostCount, a blue cell
// stays blue exactly on a survival count and otherwise dies (or turns red), a dead cell becomes
// blue exactly on a birth count, red turns green (four states) or dead, green turns dead. False,
// with the counts that do not fit, when the program's rules cannot express it; `table` is then
// untouched.
bool MakeRuleTable(const LifeRule& rule, sim::RuleTable& table, std::string& why);

// A rule as a run takes it, from its text: the table, and the neighbourhood cycle it runs with,
// `cycle` as given or, when that is empty and the notation names a neighbourhood, that one. The
// table answers for every count the cycle's entries reach (26 for an empty cycle, the program's
// default) and the notation allows. False, with the reason in one line that quotes the text.
// Where given, `caution` gets the reading the user may not have meant (LifeRule::caution),
// quoting the text, or "".
bool MakeRunRule(const std::string& text, std::vector<sim::NeighbourhoodEntry>& cycle, sim::RuleTable& table,
                 std::string& why, std::string* caution = nullptr);

// The Golly 3D rule ("3D4,5/5", "3D5..7/6F") that `table` computes on universes of blue and dead
// cells when every generation counts `entry`'s neighbours; "" when it computes none (a cell turns
// red or green, or is born with no living neighbour, which Golly's rules refuse) or the entry is
// none of Golly's neighbourhoods.
std::string GollyRuleOf(const sim::RuleTable& table, const sim::NeighbourhoodEntry& entry);

}  // namespace notation
