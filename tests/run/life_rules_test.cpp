// Survival/birth rules made into rule tables: the notation read, what cannot be said refused with
// its reason, and every made table run with the program's step against a plain survival/birth
// step on random universes, generation by generation.
#include "run/life_rules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "sim/model.h"
#include "sim/step.h"

namespace {

// Checks the way from a text such as S4,5/B5 to a rule table that the simulation can run.
// ParseLifeRule reads the text into two bit sets, where bit n stands for n living neighbours, and
// MakeRuleTable builds a sim::RuleTable from them; both return false and give the reason in a
// string when they refuse. The longest test puts each table into the shared sim state and compares
// AdvanceGeneration with PlainStep, which applies the bit sets directly. Counts builds such sets
// by hand: 4 and 5 give 0x30, and the highest count, 26, fits in 32 bits.
std::uint32_t Counts(std::initializer_list<int> counts) {
  std::uint32_t bits = 0;
  for (int c : counts) bits |= 1u << c;
  return bits;
}

TEST(LifeRule, ReadsTheNotation) {
  // Besides the plain form these cover lower case, B before S, '-' in place of '..', spaces,
  // repeated counts, which set the same bit again, and an empty part, which gives 0.
  struct Case {
    const char* text;
    std::uint32_t survive, birth;
  } cases[] = {
      {"S4,5/B5", Counts({4, 5}), Counts({5})},
      {"s5..7/b6", Counts({5, 6, 7}), Counts({6})},
      {"B5/S4,5", Counts({4, 5}), Counts({5})},
      {"S2-3/B3", Counts({2, 3}), Counts({3})},
      {"S/B1", 0, Counts({1})},
      {" S 0 , 26 / B ", Counts({0, 26}), 0},
      {"S1,1,1..2/B26", Counts({1, 2}), Counts({26})},
  };
  for (const Case& c : cases) {
    run::LifeRule rule;
    std::string why;
    ASSERT_TRUE(run::ParseLifeRule(c.text, rule, why)) << c.text << ": " << why;
    EXPECT_EQ(rule.survive, c.survive) << c.text;
    EXPECT_EQ(rule.birth, c.birth) << c.text;
  }
}

TEST(LifeRule, RefusesWhatItCannotRead) {
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"S4,5", "a rule is written as S<counts>/B<counts>, for example S4,5/B5"},
      {"S4/B5/S6", "a rule is written as S<counts>/B<counts>, for example S4,5/B5"},
      {"X4/B5", "each part of the rule begins with S (survival) or B (birth), for example S4,5/B5"},
      {"S4/S5", "the rule has two survival parts"},
      {"S4,5/B27", "a cell has at most 26 neighbours, so there is no count 27"},
      {"S7..5/B1", "the range '7..5' runs backwards"},
      {"S4,,5/B5", "'' is no count or range of counts"},
      {"S4,/B5", "a count is missing after the last comma"},
      {"Sfour/B5", "'FOUR' is no count or range of counts"},
  };
  for (const Case& c : cases) {
    run::LifeRule rule;
    std::string why;
    EXPECT_FALSE(run::ParseLifeRule(c.text, rule, why)) << c.text;
    // Reasons are compared word for word. 'Sfour' is quoted as 'FOUR', so the message shows the
    // text in upper case, not as typed.
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(LifeRule, WritesCountsAsTheNotationDoes) {
  EXPECT_EQ(run::CountsText(Counts({4, 5})), "4,5");
  // Three or more counts in a row are joined with '..', while two stay separate, as 4,5 above.
  EXPECT_EQ(run::CountsText(Counts({5, 6, 7, 9, 20, 21, 22, 23})), "5..7,9,20..23");
  EXPECT_EQ(run::CountsText(0), "");
}

// The plain step: a blue cell stays blue exactly when its living neighbours among the 26 are a
// survival count, a dead cell becomes blue exactly on a birth count; outside the universe every
// cell is dead, or with `wrap` the opposite faces are joined.
void PlainStep(const run::LifeRule& rule, bool wrap, std::array<sim::CellState, sim::kGridSlots>& cells) {
  const sim::UniverseExtents e = sim::universe.extents;
  // Neighbours are read from this copy, because cells is overwritten during the loops and would
  // otherwise mix two generations.
  const std::array<sim::CellState, sim::kGridSlots> before = cells;
  const auto living = [&](int x, int y, int z) {
    if (wrap) {
      // Coordinates start at 1. With e.x = 5, x = 0 gives 4 % 5 + 1 = 5 and x = 6 gives 10 % 5 + 1
      // = 1; adding e.x first keeps the remainder from going negative.
      x = (x + e.x - 1) % e.x + 1;
      y = (y + e.y - 1) % e.y + 1;
      z = (z + e.z - 1) % e.z + 1;
    } else if (x < 1 || x > e.x || y < 1 || y > e.y || z < 1 || z > e.z) {
      return 0;
    }
    return before[sim::SlotIndex(x, y, z)] != sim::Dead ? 1 : 0;
  };
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z) {
        int n = 0;
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
              if (dx || dy || dz) n += living(x + dx, y + dy, z + dz);
        const bool alive = before[sim::SlotIndex(x, y, z)] != sim::Dead;
        // The shift binds tighter than the &, so this picks bit n of the set. For S4,5 and n = 4,
        // 0x30 >> 4 is 3 and its lowest bit is 1, so the cell stays.
        const bool stays = (alive ? rule.survive : rule.birth) >> n & 1;
        cells[sim::SlotIndex(x, y, z)] = stays ? sim::Blue : sim::Dead;
      }
}

TEST(LifeRule, EachMadeTableComputesItsRuleGenerationByGeneration) {
  // The limits are included: S/B leaves nothing alive after one generation, and S0..26/B never
  // changes the universe.
  const char* rules[] = {
      "S4,5/B5",   "S5..7/B6",     "S4..6/B4,5", "S2,3/B3",        "S/B1",         "S0..26/B",
      "S/B",       "S0/B0",        "S1,2,4,8,16/B3", "S4,9,13/B2,17", "S1,3,5,7,9/B2,4,6", "S13..26/B14..19",
  };
  // The fixed seed gives the same universes on every run, so a failure can be repeated.
  std::mt19937 random(1213);
  for (const char* text : rules) {
    SCOPED_TRACE(text);
    run::LifeRule rule;
    std::string why;
    ASSERT_TRUE(run::ParseLifeRule(text, rule, why)) << why;
    sim::RuleTable table{};
    ASSERT_TRUE(run::MakeRuleTable(rule, table, why)) << why;
    for (bool wrap : {false, true}) {
      sim::ResetModel();
      sim::SetStartupDefaults();
      sim::ResetNeighbourhoods();
      // Installed after the resets and defaults above, so that nothing they set can take its
      // place.
      sim::ruleTable = table;
      // The flag has the opposite sense of wrap: 1 leaves the universe unbounded, 0 joins its
      // faces.
      sim::displayOptions.infiniteUniverse = wrap ? 0 : 1;
      // Each side is 4 to 28 cells long. From 3 cells up, the 26 wrapped neighbours of a cell are
      // all different cells, so none is counted twice.
      sim::universe.extents = {static_cast<std::uint8_t>(4 + random() % 25), static_cast<std::uint8_t>(4 + random() % 25),
                               static_cast<std::uint8_t>(4 + random() % 25)};
      const sim::UniverseExtents& e = sim::universe.extents;
      // Between 10 and 59 percent of the cells start blue.
      const int percent = 10 + static_cast<int>(random() % 50);
      sim::ClearUniverse();
      for (int x = 1; x <= e.x; ++x)
        for (int y = 1; y <= e.y; ++y)
          for (int z = 1; z <= e.z; ++z)
            if (static_cast<int>(random() % 100) < percent) sim::universe.current[sim::SlotIndex(x, y, z)] = sim::Blue;
      sim::universe.next = sim::universe.current;
      std::array<sim::CellState, sim::kGridSlots> expected = sim::universe.current;
      for (int generation = 1; generation <= 8; ++generation) {
        sim::AdvanceGeneration();
        // expected goes on from its own last result and is never refreshed from the simulation, so
        // the two runs stay independent. The assertion stops at the first generation where they
        // differ.
        PlainStep(rule, wrap, expected);
        ASSERT_TRUE(sim::universe.current == expected)
            << (wrap ? "wrapped" : "unbounded") << " " << int(e.x) << "x" << int(e.y) << "x" << int(e.z)
            << ", generation " << generation;
      }
    }
  }
}

// Where a group's rules cannot tell the counts apart, nothing is written and the reason names
// the counts.
TEST(LifeRule, RefusesWhatTheProgramsRulesCannotSay) {
  run::LifeRule rule;
  std::string why;
  ASSERT_TRUE(run::ParseLifeRule("S1,3,6,10,15,21/B2,5,11,19,23", rule, why));
  sim::RuleTable table{};
  // A marker that the refused call has to leave in place; a table written before the refusal was
  // decided would lose it.
  table.groups[0].rules[0].a = 77;
  EXPECT_FALSE(run::MakeRuleTable(rule, table, why));
  EXPECT_EQ(table.groups[0].rules[0].a, 77);
  EXPECT_EQ(why,
            "survival on 1,3,6,10,15,21 and birth on 2,5,11,19,23 each fit, but not with one Global group for both; "
            "together they take more than the program's rules can say: four prioritised rules in the blue cells' "
            "group, four in the dead cells' group and four in the Global group, one of each to make a cell blue and "
            "one to kill it");
}

}  // namespace
