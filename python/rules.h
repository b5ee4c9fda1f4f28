// A rule configuration as the module holds it: the 140 bytes of a rule table, the neighbourhood
// cycle it was made for (the one its notation named, or the one asked for), and the label a
// census record names it by.
#pragma once

#include <string>
#include <vector>

#include "sim/model.h"

namespace vexa_python {

struct RulesObject {
  sim::RuleTable table{};
  std::vector<sim::NeighbourhoodEntry> cycle;   // empty: none named, the universe's own
  std::string label;
};

// The rules of a rule text of the field's notations for a run with `neighbours` (a cycle as
// Universe.neighbours writes it; empty: the one the notation names, else the default), as the
// batch runner makes them; RuleError for a text none reads.
RulesObject RulesFromText(const std::string& text, const std::string& neighbours = "");


}  // namespace vexa_python
