// Rules of every notation made into rule tables and run with the program's own step against a
// plain model of the notation, on random universes, generation by generation; what the program's
// rules cannot say refused; and the Golly rule a table computes found again.
#include "notation/rule_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "notation/neighbours.h"
#include "sim/model.h"
#include "sim/rule_decision.h"
#include "sim/step.h"

namespace {

using Grid = std::array<sim::CellState, sim::kGridSlots>;

// A rule as its notation defines it, written out by hand.
struct Meaning {
  std::vector<int> survive, birth;  // counts of blue neighbours
  int states;
};

// A blue cell survives on a survival count and otherwise dies or, with three or four states,
// turns red; red turns green with four states, else dead; green dies; a dead cell is born blue
// on a birth count. Only blue cells are counted, among the neighbours `entry` names; outside the
// universe every cell is dead, or with `wrap` the opposite faces are joined.
void ModelStep(const Meaning& m, const sim::NeighbourhoodEntry& entry, bool wrap, const sim::UniverseExtents& e,
               Grid& cells) {
  const Grid before = cells;
  // Whether each slot holds a blue cell, the slots around the universe included: dead, or with
  // `wrap` those of the opposite face.
  const auto inside = [](int i, int extent, bool wrap) { return wrap ? (i + extent - 1) % extent + 1 : i; };
  Grid blue{};
  for (int x = 0; x <= e.x + 1; ++x)
    for (int y = 0; y <= e.y + 1; ++y)
      for (int z = 0; z <= e.z + 1; ++z) {
        const int ix = inside(x, e.x, wrap), iy = inside(y, e.y, wrap), iz = inside(z, e.z, wrap);
        const bool in = ix >= 1 && ix <= e.x && iy >= 1 && iy <= e.y && iz >= 1 && iz <= e.z;
        blue[sim::SlotIndex(x, y, z)] = in && before[sim::SlotIndex(ix, iy, iz)] == sim::Blue;
      }
  const std::uint8_t counted[4] = {entry.centre, entry.face, entry.edge, entry.corner};  // by offsets off the cell
  std::vector<int> offsets;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz)
        if (counted[(dx != 0) + (dy != 0) + (dz != 0)]) offsets.push_back(sim::SlotIndex(dx, dy, dz));
  const auto in = [](const std::vector<int>& counts, int n) {
    return std::find(counts.begin(), counts.end(), n) != counts.end();
  };
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z) {
        int n = 0;
        for (int offset : offsets) n += blue[sim::SlotIndex(x, y, z) + offset];
        sim::CellState& cell = cells[sim::SlotIndex(x, y, z)];
        switch (before[sim::SlotIndex(x, y, z)]) {
          case sim::Dead: cell = in(m.birth, n) ? sim::Blue : sim::Dead; break;
          case sim::Blue: cell = in(m.survive, n) ? sim::Blue : m.states == 2 ? sim::Dead : sim::Red; break;
          case sim::Red: cell = m.states == 4 ? sim::Green : sim::Dead; break;
          default: cell = sim::Dead; break;
        }
      }
}

struct NotationCase {
  const char* name;
  const char* text;
  Meaning meaning;
  const char* neighbours;  // the neighbourhood the universe runs with
};

std::vector<int> Range(int from, int to) {
  std::vector<int> counts;
  for (int n = from; n <= to; ++n) counts.push_back(n);
  return counts;
}

const NotationCase kNotationCases[] = {
    {"SurvivalBirth", "S4,5/B5", {{4, 5}, {5}, 2}, "FEC"},
    {"BirthFirst", "B6/S5..7", {{5, 6, 7}, {6}, 2}, "FEC"},
    {"BirthAndSurvivalAtTwoCounts", "S4..6/B4,5", {{4, 5, 6}, {4, 5}, 2}, "FEC"},
    {"LifeCounts", "S2,3/B3", {{2, 3}, {3}, 2}, "FEC"},
    {"BirthOnly", "B5", {{}, {5}, 2}, "FEC"},
    {"SurvivalOnly", "S4,5/", {{4, 5}, {}, 2}, "FEC"},
    {"NeverBorn", "S0..26/B", {Range(0, 26), {}, 2}, "FEC"},
    {"Nothing", "S/B", {{}, {}, 2}, "FEC"},
    {"OnZero", "S0/B0", {{0}, {0}, 2}, "FEC"},
    {"PowersOfTwo", "S1,2,4,8,16/B3", {{1, 2, 4, 8, 16}, {3}, 2}, "FEC"},
    {"Scattered", "S4,9,13/B2,17", {{4, 9, 13}, {2, 17}, 2}, "FEC"},
    {"Odd", "S1,3,5,7,9/B2,4,6", {{1, 3, 5, 7, 9}, {2, 4, 6}, 2}, "FEC"},
    {"Crowded", "S13..26/B14..19", {Range(13, 26), Range(14, 19), 2}, "FEC"},
    {"CountingItself", "S27/B3", {{27}, {3}, 2}, "FECZ"},
    {"WithoutLetters", "4,5/5", {{4, 5}, {5}, 2}, "FEC"},
    {"WithoutLettersOnEdgesAndFaces", "6..9/4", {Range(6, 9), {4}, 2}, "FE"},
    {"GollyMoore", "3D4,5/5", {{4, 5}, {5}, 2}, "FEC"},
    {"GollyRanges", "3D5..7/6", {{5, 6, 7}, {6}, 2}, "FEC"},
    {"GollyFaces", "3D1,3/1,2F", {{1, 3}, {1, 2}, 2}, "F"},
    {"GollyEdges", "3D2..4/3E", {{2, 3, 4}, {3}, 2}, "E"},
    {"GollyCorners", "3D1/1,3C", {{1}, {1, 3}, 2}, "C"},
    {"GollyFacesRunOnMore", "3D1,3/1,2F", {{1, 3}, {1, 2}, 2}, "FEC"},
    {"FourNumbers", "4555", {{4, 5}, {5}, 2}, "FEC"},
    {"FourNumbersBays", "5766", {{5, 6, 7}, {6}, 2}, "FEC"},
    {"GenerationsThree", "4,5/5/3", {{4, 5}, {5}, 3}, "FEC"},
    {"GenerationsLettered", "S4,5/B5/C4", {{4, 5}, {5}, 4}, "FEC"},
    {"GenerationsTwo", "S2,3/B3/C2", {{2, 3}, {3}, 2}, "FEC"},
    {"ExplorersMoore", "5-7/6/4/M", {{5, 6, 7}, {6}, 4}, "FEC"},
    {"ExplorersFaces", "1,2/1/3/N", {{1, 2}, {1}, 3}, "F"},
    {"GenerationsCountingItself", "S2,27/B1/C3", {{2, 27}, {1}, 3}, "FECZ"},
};

void PrintTo(const NotationCase& c, std::ostream* os) { *os << c.text << " with " << c.neighbours; }

class Notations : public testing::TestWithParam<NotationCase> {};

// 2,000 generations in all: twenty random universes of random sizes, densities and boundaries
// holding cells of the rule's states, 100 generations each.
TEST_P(Notations, MadeTableEqualsThePlainModel) {
  const NotationCase& c = GetParam();
  notation::LifeRule rule;
  std::string why;
  ASSERT_TRUE(notation::ParseRule(c.text, rule, why)) << why;
  std::vector<sim::NeighbourhoodEntry> cycle;
  ASSERT_TRUE(notation::ParseNeighbours(c.neighbours, cycle, why)) << why;
  const sim::NeighbourhoodEntry entry = cycle[0];
  rule.mostCount = std::max(rule.mostCount, sim::NeighbourCount(entry));
  sim::RuleTable table{};
  ASSERT_TRUE(notation::MakeRuleTable(rule, table, why)) << why;

  std::mt19937 random(std::hash<std::string>{}(c.name) & 0xFFFF);
  for (int soup = 0; soup < 20; ++soup) {
    const bool wrap = soup % 2 == 1;
    sim::ResetModel();
    sim::SetStartupDefaults();
    sim::ResetNeighbourhoods();
    sim::ruleTable = table;
    sim::neighbourhoodTable.entries[0] = entry;
    sim::displayOptions.infiniteUniverse = wrap ? 0 : 1;
    const auto side = [&] { return static_cast<std::uint8_t>(4 + random() % (soup == 0 ? 25 : 11)); };
    sim::universe.extents = {side(), side(), side()};
    const sim::UniverseExtents e = sim::universe.extents;
    const int percent = 10 + static_cast<int>(random() % 50);
    sim::ClearUniverse();
    for (int x = 1; x <= e.x; ++x)
      for (int y = 1; y <= e.y; ++y)
        for (int z = 1; z <= e.z; ++z)
          if (static_cast<int>(random() % 100) < percent)
            sim::universe.current[sim::SlotIndex(x, y, z)] =
                static_cast<sim::CellState>(1 + random() % (c.meaning.states - 1));
    sim::universe.next = sim::universe.current;
    Grid expected = sim::universe.current;
    for (int generation = 1; generation <= 100; ++generation) {
      sim::AdvanceGeneration();
      ModelStep(c.meaning, entry, wrap, e, expected);
      ASSERT_TRUE(sim::universe.current == expected)
          << c.text << " with " << c.neighbours << ", " << (wrap ? "wrapped " : "unbounded ") << int(e.x) << "x"
          << int(e.y) << "x" << int(e.z) << ", soup " << soup << ", generation " << generation;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachNotation, Notations, testing::ValuesIn(kNotationCases),
                         [](const testing::TestParamInfo<NotationCase>& info) { return std::string(info.param.name); });

// Where a group's rules cannot tell the counts apart, nothing is written and the reason names
// the counts.
TEST(RuleMaker, RefusesWhatTheProgramsRulesCannotSay) {
  struct Case {
    const char* text;
    std::string why;
  } cases[] = {
      {"S1,3,6,10,15,21/B2,5,11,19,23",
       "survival on 1,3,6,10,15,21 and birth on 2,5,11,19,23 each fit, but not with one Global group for both; "
       "together they take more than the program's rules can say: four prioritised rules in the blue cells' group, "
       "four in the dead cells' group and four in the Global group, one of each to make a cell blue and one to kill "
       "it"},
      {"S1,3,6,10,15,21,25/B5/C3",
       "survival on 1,3,6,10,15,21,25 takes more than the program's rules can say: four prioritised rules in the blue "
       "cells' group, four in the dead cells' group and four in the Global group, one of each to make a cell blue and "
       "one to kill it or turn it red"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    notation::LifeRule rule;
    std::string why;
    ASSERT_TRUE(notation::ParseRule(c.text, rule, why));
    sim::RuleTable table{};
    table.groups[0].rules[0].a = 77;
    EXPECT_FALSE(notation::MakeRuleTable(rule, table, why));
    EXPECT_EQ(table.groups[0].rules[0].a, 77);
    EXPECT_EQ(why, c.why);
  }
}

// A run takes the neighbourhood given, else the one the rule names; the table answers for every
// count the run's neighbourhood reaches, so a rule of faces run with all 26 still kills a blue
// cell of 7 living neighbours.
TEST(RuleMaker, MakesARuleForTheNeighbourhoodItRunsWith) {
  struct Case {
    const char* text;
    const char* given;  // "" for none
    std::vector<std::string> runs;
    int count;        // living neighbours of a blue cell
    bool survives;
    std::string caution = "";
  } cases[] = {
      {"3D1/1F", "", {"F"}, 1, true},
      {"3D1/1F", "FEC", {"FEC"}, 7, false},
      {"3D1/1F", "FE,Z", {"FE", "Z"}, 1, true},
      {"S4,5/B5", "", {}, 26, false},
      {"S26/B5", "", {}, 26, true,
       "'S26/B5': S26 is read as the count 26; for the counts 2 and 6, as 2D Life reads S26, write S2,6"},
      {"S27/B5", "FECZ", {"FECZ"}, 27, true,
       "'S27/B5': S27 is read as the count 27; for the counts 2 and 7, as 2D Life reads S27, write S2,7"},
      {"4555", "", {"FEC"}, 5, true},
      {"1,2/1/3/N", "", {"F"}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " with " + c.given);
    std::vector<sim::NeighbourhoodEntry> cycle;
    std::string why;
    if (*c.given) {
      ASSERT_TRUE(notation::ParseNeighbours(c.given, cycle, why));
    }
    sim::RuleTable table{};
    std::string caution;
    ASSERT_TRUE(notation::MakeRunRule(c.text, cycle, table, why, &caution)) << why;
    EXPECT_EQ(caution, c.caution);
    std::vector<std::string> runs;
    for (const sim::NeighbourhoodEntry& e : cycle) runs.push_back(notation::NeighboursText(e));
    EXPECT_EQ(runs, c.runs);
    const std::uint8_t r = sim::ChooseResult(table, sim::Blue, {static_cast<std::uint8_t>(c.count), 0, 0, 0, 0});
    EXPECT_EQ(r == sim::kNoRuleFires || r == sim::Blue, c.survives) << int(r);
  }
  std::vector<sim::NeighbourhoodEntry> cycle;
  std::string why;
  sim::RuleTable table{};
  EXPECT_FALSE(notation::MakeRunRule("3D4/5H", cycle, table, why));
  EXPECT_EQ(why, "'3D4/5H': the program has no hexahedral neighbourhood (H); it counts faces (F), edges (E), corners "
                 "(C) or all 26 (no letter)");
  EXPECT_FALSE(notation::MakeRunRule("S1,3,6,10,15,21,25/B5", cycle, table, why));
  EXPECT_EQ(why.rfind("'S1,3,6,10,15,21,25/B5' cannot be made: survival on 1,3,6,10,15,21,25 takes more", 0), 0u)
      << why;
}

// A made table is read back as the Golly rule it computes on the neighbourhood it runs with;
// a table that makes red or green cells, or a neighbourhood Golly has not, computes none.
TEST(RuleMaker, FindsTheGollyRuleATableComputes) {
  struct Case {
    const char* made;  // nullptr: the program's start-up rules
    const char* neighbours;
    const char* golly;
  } cases[] = {
      {"3D4,5/5", "FEC", "3D4,5/5"},
      {"S5..7/B6", "FEC", "3D5..7/6"},
      {"4555", "FEC", "3D4,5/5"},
      {"3D1,3/1,2F", "F", "3D1,3/1,2F"},
      {"3D2..4/3E", "E", "3D2..4/3E"},
      {"3D1/1,3C", "C", "3D1/1,3C"},
      {"S2,3/B3/C2", "FEC", "3D2,3/3"},
      {"S4,5/B5", "FE", ""},
      {"S4,5/B5", "FECZ", ""},
      {"S4,5/B5/C3", "FEC", ""},
      {"S0/B0", "FEC", ""},
      {"S0/B1", "FEC", "3D0/1"},
      {nullptr, "FEC", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.made ? c.made : "start-up rules");
    std::vector<sim::NeighbourhoodEntry> cycle;
    std::string why;
    ASSERT_TRUE(notation::ParseNeighbours(c.neighbours, cycle, why));
    sim::RuleTable table{};
    if (c.made) {
      notation::LifeRule rule;
      ASSERT_TRUE(notation::ParseRule(c.made, rule, why));
      ASSERT_TRUE(notation::MakeRuleTable(rule, table, why)) << why;
    } else {
      sim::ResetModel();
      sim::SetStartupDefaults();
      table = sim::ruleTable;
    }
    EXPECT_EQ(notation::GollyRuleOf(table, cycle[0]), c.golly) << c.neighbours;
  }
}

// The step's total of cell values is what a table may test: a table of the total is read by it.
TEST(RuleMaker, FindsTheGollyRuleOfATableTestingTheCellValues) {
  sim::RuleTable table{};
  sim::ResetModel();
  sim::SetStartupDefaults();
  sim::ResetRuleTable();
  table = sim::ruleTable;
  // Dead cells' value 2, blue 5: with faces only a dead cell of v blue neighbours sees 12 + 3v.
  table.groups[0].rules[0].value = 2;
  table.groups[0].rules[1].value = 5;
  table.groups[4].rules[1] = {1, sim::QuantityTotalValue, sim::OperatorEqual, 18, 0, sim::Blue, 0};
  EXPECT_EQ(notation::GollyRuleOf(table, {1, 0, 0, 0}), "3D0..6/2F");
}

}  // namespace
