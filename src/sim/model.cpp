#include "sim/model.h"

namespace sim {

// Zero at program start; start-up applies the defaults.
Universe universe;
RuleTable ruleTable;
NeighbourhoodTable neighbourhoodTable;
std::uint8_t neighbourhoodCycleLength;
std::int16_t generationCounter;
DisplayOptions displayOptions;
RunFlags runFlags;

Rule& RuleAt(int group1to5, int rule1to4) { return ruleTable.groups[group1to5 - 1].rules[rule1to4 - 1]; }

namespace {

// Every reset keeps the four results of a group a permutation of 0..3, rule j holding j - 1; the
// value bytes (group 1's are the cell values) stay as they are.
void SetRule(Rule& rule, int ruleNumber, std::uint8_t active, std::uint8_t quantity, std::uint8_t op,
             std::uint8_t a) {
  rule.active = active;
  rule.quantity = quantity;
  rule.op = op;
  rule.a = a;
  rule.b = 0;
  rule.result = static_cast<std::uint8_t>(ruleNumber - 1);
}

void ResetRules(RuleTable& table) {
  for (RuleGroup& group : table.groups) {
    for (int j = 1; j <= kRulesPerGroup; ++j) SetRule(group.rules[j - 1], j, 0, 0, 0, 0);
  }
}

}  // namespace

void ResetModel() {
  universe = {};
  ruleTable = {};
  neighbourhoodTable = {};
  neighbourhoodCycleLength = 0;
  generationCounter = 0;
  displayOptions = {};
  runFlags = {};
}

RuleTable StartupRuleTable() {
  RuleTable table{};
  ResetRules(table);
  // A cell with no living neighbour dies, with one, two or three it turns blue, red or green, and
  // with four or more it keeps its state.
  for (int j = 1; j <= kRulesPerGroup; ++j) {
    Rule& rule = table.groups[kGlobalGroup - 1].rules[j - 1];
    SetRule(rule, j, 1, QuantityLiving, OperatorEqual, static_cast<std::uint8_t>(j - 1));
    rule.value = static_cast<std::uint8_t>(j - 1);   // the cell values: dead 0, blue 1, red 2, green 3
  }
  return table;
}

NeighbourhoodTable DefaultNeighbourhoods() {
  NeighbourhoodTable table{};
  for (NeighbourhoodEntry& entry : table.entries) entry = NeighbourhoodEntry{1, 1, 1, 0};
  return table;
}

void SetStartupDefaults() {
  universe.extents = UniverseExtents{15, 15, 15};
  ruleTable = StartupRuleTable();
  displayOptions = DisplayOptions{0, 1, 1};
  runFlags = RunFlags{0, 0, 1, 0};
}

void ResetNeighbourhoods() {
  neighbourhoodTable = DefaultNeighbourhoods();
  neighbourhoodCycleLength = 1;
}

void ResetRuleTable() { ResetRules(ruleTable); }

void ClearUniverse() {
  universe.current.fill(Dead);
  universe.next.fill(Dead);
}

}  // namespace sim
