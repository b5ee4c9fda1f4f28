// The state the whole program works on: the cell universe, the rule table with the cell values,
// the neighbourhood table, the generation counter, the display options and the run flags. Each is
// a single global instance that lives from start to exit; nothing here is allocated.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <type_traits>

namespace sim {

using CellState = std::uint8_t;
constexpr CellState Dead = 0;
constexpr CellState Blue = 1;
constexpr CellState Red = 2;
constexpr CellState Green = 3;

constexpr int kGridSide = 30;
constexpr int kGridSlots = kGridSide * kGridSide * kGridSide;   // 27,000
constexpr int kMaxExtent = 28;   // so that slot extent + 1 is still inside the grid

// x varies slowest, z fastest; files and the editor address a grid the same way.
constexpr int SlotIndex(int x, int y, int z) { return 900 * x + 30 * y + z; }

struct UniverseExtents {
  std::uint8_t x, y, z;
};

struct Universe {
  std::array<CellState, kGridSlots> current;
  // Equal to `current` outside a step; the step writes only the cells on which a rule fires.
  std::array<CellState, kGridSlots> next;
  UniverseExtents extents;
};

enum RuleQuantity : std::uint8_t {
  QuantityLiving = 1,
  QuantityBlue = 2,
  QuantityRed = 3,
  QuantityGreen = 4,
  QuantityDead = 5,
  QuantityTotalValue = 6,
};

enum RuleOperator : std::uint8_t {
  OperatorEqual = 1,          // "= A"
  OperatorNotEqual = 2,       // "<> A"
  OperatorLess = 3,           // "< A"
  OperatorGreater = 4,        // "> A"
  OperatorBetween = 5,        // "> A AND < B"
  OperatorOutside = 6,        // "< A OR > B"
  OperatorModulo = 7,         // "MOD A = B"
  OperatorDigitSumLess = 8,   // "ZIFSUM < A"
};

// Field order is the order of the seven bytes in a configuration file. `op` is the rule's operator.
struct Rule {
  std::uint8_t active, quantity, op, a, b, result, value;
};
struct RuleGroup {
  Rule rules[4];
};
// Group 1 applies to every cell, groups 2..5 to blue, red, green and dead cells.
struct RuleTable {
  RuleGroup groups[5];
};
static_assert(sizeof(Rule) == 7 && sizeof(RuleGroup) == 28 && sizeof(RuleTable) == 140,
              "the rule table is stored as its 140 bytes");
static_assert(std::is_trivially_copyable_v<RuleTable> && std::is_standard_layout_v<RuleTable>);

constexpr int kGlobalGroup = 1;
constexpr int kGroupCount = 5;
constexpr int kRulesPerGroup = 4;

// The rule group of a cell's own state: dead 5, blue 2, red 3, green 4.
constexpr int StateGroup(CellState state) { return state == Dead ? 5 : 1 + state; }

struct NeighbourhoodEntry {
  std::uint8_t face, edge, corner, centre;
};
struct NeighbourhoodTable {
  NeighbourhoodEntry entries[4];
};
constexpr int kNeighbourhoodEntries = 4;

// A cycle of up to four neighbourhoods made a table's, from its first entry on, and its length.
inline void SetNeighbourhoodCycle(std::span<const NeighbourhoodEntry> cycle, NeighbourhoodTable& table,
                                  std::uint8_t& length) {
  std::copy(cycle.begin(), cycle.end(), table.entries);
  length = static_cast<std::uint8_t>(cycle.size());
}

// The cells an entry counts: 6 faces, 12 edges, 8 corners and the cell itself, 0..27.
constexpr int NeighbourCount(const NeighbourhoodEntry& e) {
  return 6 * (e.face != 0) + 12 * (e.edge != 0) + 8 * (e.corner != 0) + (e.centre != 0);
}

struct DisplayOptions {
  std::uint8_t gridShown, cellFrames, infiniteUniverse;
};

struct RunFlags {
  std::uint8_t quitRequested, abortRequested, waitEachGeneration, fullScreen;
};

extern Universe universe;
extern RuleTable ruleTable;
extern NeighbourhoodTable neighbourhoodTable;
extern std::uint8_t neighbourhoodCycleLength;
extern std::int16_t generationCounter;
extern DisplayOptions displayOptions;
extern RunFlags runFlags;

// group1to5 in 1..5, rule1to4 in 1..4.
Rule& RuleAt(int group1to5, int rule1to4);
// The cell value of a state 0..3: the `value` byte of rule state + 1 of the Global group.
constexpr std::uint8_t CellValue(const RuleTable& rules, CellState state) { return rules.groups[0].rules[state].value; }
inline std::uint8_t& CellValue(CellState state) { return ruleTable.groups[0].rules[state].value; }

// Every record zero, as when the program is loaded; start-up then applies the defaults.
void ResetModel();
void SetStartupDefaults();
void ResetNeighbourhoods();
void ResetRuleTable();
void ClearUniverse();
// The tables those resets install, for automata apart from the program's records: the start-up
// rule set with the cell values 0, 1, 2, 3, and four entries of faces, edges and corners.
RuleTable StartupRuleTable();
NeighbourhoodTable DefaultNeighbourhoods();

// The living cells of `current` inside the extents the step uses, by colour; a byte outside
// 0..3 is no cell of any colour. The run modes count after every generation, so the count runs
// in vectors at the step's vector width (cell_count.cpp).
struct CellCounts {
  std::uint32_t blue, red, green;
};
CellCounts CountCells();

}  // namespace sim
