// Outcomes of soups against the plain run of the model (plain_run.h): a still life, oscillators
// of each period the rules reach, soups that die, a glider, wrapped and unbounded, a cycle of two
// neighbourhood entries, and the limit of generations. Each runs again with a hash under which
// every state collides and with only the generation before kept, which must change nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "census/census.h"
#include "census/record.h"
#include "census/soup_run.h"
#include "census_rules.h"
#include "plain_run.h"

namespace {

using census::Outcome;

std::uint64_t EveryStateCollides(const census::Pattern&, bool, int) { return 0; }

enum class Rules { StartUp, S45B5, S567B6 };

sim::RuleTable TableOf(Rules rules) {
  switch (rules) {
    case Rules::StartUp: return sim::StartupRuleTable();
    case Rules::S45B5: return censustest::LifeRules(4, 5, 5, 5);
    case Rules::S567B6: return censustest::LifeRules(5, 7, 6, 6);
  }
  return {};
}

struct Case {
  const char* name;
  Rules rules;
  bool wrapped;
  bool twoEntries;   // faces, edges and corners, then faces and edges
  std::uint64_t soup;
  int generations;
  Outcome outcome;
  int period;   // 0: any
};

census::CensusSetup SetupOf(const Case& c) {
  census::CensusSetup setup;
  setup.wrapped = c.wrapped;
  setup.generations = c.generations;
  if (c.twoEntries) {
    setup.cycleLength = 2;
    setup.neighbourhoods.entries[1] = {1, 1, 0, 0};
  }
  return setup;
}

const Case kCases[] = {
    {"start-up rules: a still life", Rules::StartUp, false, false, 0, 1000, Outcome::Still, 1},
    {"start-up rules, wrapped: a still life", Rules::StartUp, true, false, 3, 1000, Outcome::Still, 1},
    {"S4,5/B5: dies", Rules::S45B5, false, false, 1, 1000, Outcome::Died, 0},
    {"S4,5/B5, wrapped: dies", Rules::S45B5, true, false, 2, 1000, Outcome::Died, 0},
    {"S4,5/B5: a still life", Rules::S45B5, false, false, 0, 1000, Outcome::Still, 1},
    {"S4,5/B5: an oscillator of period 4", Rules::S45B5, false, false, 17, 1000, Outcome::Oscillator, 4},
    {"S4,5/B5, wrapped: an oscillator of period 4", Rules::S45B5, true, false, 68, 1000, Outcome::Oscillator, 4},
    {"S4,5/B5: an oscillator of period 2", Rules::S45B5, false, false, 1712, 1000, Outcome::Oscillator, 2},
    {"S5..7/B6: an oscillator of period 2", Rules::S567B6, false, false, 70, 1000, Outcome::Oscillator, 2},
    {"S5..7/B6: a glider", Rules::S567B6, false, false, 1079, 1000, Outcome::Ship, 4},
    {"S5..7/B6, wrapped: the glider back where it was after 28 steps, period 112", Rules::S567B6, true, false, 1079,
     1000, Outcome::Oscillator, 112},
    {"start-up rules, two entries: an oscillator of period 2", Rules::StartUp, false, true, 0, 1000,
     Outcome::Oscillator, 2},
    {"start-up rules, two entries: a still life seen again with the entry, period 2", Rules::StartUp, false, true, 1,
     1000, Outcome::Still, 2},
    {"S5..7/B6, two entries, wrapped: a still life of period 2", Rules::S567B6, true, true, 1, 1000, Outcome::Still,
     2},
    {"S4,5/B5: seen again at the last generation allowed", Rules::S45B5, false, false, 0, 15, Outcome::Still, 1},
    {"S4,5/B5: one generation short of its repeat", Rules::S45B5, false, false, 0, 14, Outcome::Unresolved, 0},
    {"no generation at all", Rules::S45B5, false, false, 0, 0, Outcome::Unresolved, 0},
};

TEST(SoupRun, OutcomesAgainstThePlainRun) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const census::CensusSetup setup = SetupOf(c);
    const sim::RuleTable rules = TableOf(c.rules);
    const census::SoupResult plain = censustest::PlainSoupRun(setup, rules, c.soup);
    census::SoupRun run(setup, rules);
    const census::SoupResult result = run.Run(c.soup);
    EXPECT_EQ(result, plain) << census::RecordLine({"", result}) << "\n" << census::RecordLine({"", plain});
    EXPECT_EQ(result.outcome, c.outcome) << census::RecordLine({"", result});
    if (c.period != 0) {
      EXPECT_EQ(result.period, c.period);
    }
    EXPECT_EQ(result.objects.has_value(), c.outcome == Outcome::Still || c.outcome == Outcome::Oscillator);

    census::SoupRun collides(setup, rules, EveryStateCollides, 2);
    EXPECT_EQ(collides.Run(c.soup), result) << "with every state's hash the same";
  }
}

// One runner for soup after soup: nothing of one soup stays for the next.
TEST(SoupRun, SoupAfterSoup) {
  census::CensusSetup setup;
  const sim::RuleTable rules = TableOf(Rules::S567B6);
  census::SoupRun run(setup, rules);
  for (std::uint64_t soup : {1079u, 70u, 1u, 1079u, 0u}) {
    census::SoupRun fresh(setup, rules);
    EXPECT_EQ(run.Run(soup), fresh.Run(soup)) << soup;
  }
}

// The census looks for a glider among the soups of S5..7/B6 by itself; the model's plain step
// then shows it moving: after each period the same cells, moved by the shift.
TEST(SoupRun, AGliderTheCensusFinds) {
  census::CensusPlan plan;
  plan.rules = {{"S5..7/B6", TableOf(Rules::S567B6), {}}};
  plan.soups = 1200;
  plan.threads = 4;
  std::optional<census::SoupResult> ship;
  census::RunCensus(plan, [&](const census::Record& r) {
    if (r.result.outcome == Outcome::Ship) ship = r.result;
    return !ship;
  });
  ASSERT_TRUE(ship.has_value()) << "no glider among the first 1200 soups";
  SCOPED_TRACE(census::RecordLine({"S5..7/B6", *ship}));

  static sim::World world;
  census::MakeSoup(plan.setup.soups, ship->soup, world.universe);
  world.rules = plan.rules[0].table;
  world.neighbourhoods = plan.setup.neighbourhoods;
  for (int t = 0; t < *ship->t0; ++t) sim::AdvancePlain(world);
  const censustest::Generation start = censustest::ReadGeneration(world.universe, 0);
  ASSERT_FALSE(start.cells.empty());
  for (int step = 1; step <= 3; ++step) {
    for (int t = 0; t < *ship->period; ++t) sim::AdvancePlain(world);
    const censustest::Generation later = censustest::ReadGeneration(world.universe, 0);
    ASSERT_EQ(later.cells.size(), start.cells.size()) << "after " << step << " periods";
    for (std::size_t i = 0; i < start.cells.size(); ++i) {
      const censustest::Living& a = start.cells[i];
      const censustest::Living& b = later.cells[i];
      EXPECT_EQ(b, (censustest::Living{a.x + step * (*ship->shift)[0], a.y + step * (*ship->shift)[1],
                                       a.z + step * (*ship->shift)[2], a.state}))
          << "after " << step << " periods";
    }
  }
}

}  // namespace
