// The workers and the shards: the same records in the same order for any number of workers, the
// shards' records together those of the whole census, a census stopped on the way, and the
// workers a census takes unless told.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <string>
#include <vector>

#include "census/census.h"
#include "census/record.h"
#include "census_rules.h"

namespace {

census::CensusPlan Plan(std::uint64_t soups) {
  census::CensusPlan plan;
  plan.rules = {{"S4,5/B5", censustest::LifeRules(4, 5, 5, 5), {}}, {"START.KFG", sim::StartupRuleTable(), {}}};
  plan.soups = soups;
  plan.setup.soups.box = 6;
  return plan;
}

std::vector<std::string> Lines(const census::CensusPlan& plan) {
  std::vector<std::string> lines;
  census::RunCensus(plan, [&](const census::Record& r) {
    lines.push_back(census::RecordLine(r));
    return true;
  });
  return lines;
}

TEST(Census, SameRecordsForAnyNumberOfWorkers) {
  census::CensusPlan plan = Plan(150);
  plan.threads = 1;
  const std::vector<std::string> one = Lines(plan);
  ASSERT_EQ(one.size(), 300u);
  for (std::size_t i = 0; i < one.size(); ++i) {
    census::Record r;
    std::string why;
    ASSERT_TRUE(census::ParseRecord(one[i], r, why)) << why;
    EXPECT_EQ(r.rules, i < 150 ? "S4,5/B5" : "START.KFG");
    EXPECT_EQ(r.result.soup, i % 150);
  }
  for (int threads : {2, 3, 8}) {
    plan.threads = threads;
    EXPECT_EQ(Lines(plan), one) << threads << " workers";
  }
}

TEST(Census, ShardsTogetherAreTheWhole) {
  census::CensusPlan plan = Plan(103);
  plan.threads = 3;
  const std::vector<std::string> whole = Lines(plan);
  for (std::uint64_t parts : {2u, 4u, 7u, 200u}) {
    SCOPED_TRACE(std::to_string(parts) + " shards");
    std::vector<std::string> joined;
    for (std::uint64_t part = 1; part <= parts; ++part) {
      plan.shard = {part, parts};
      const std::vector<std::string> lines = Lines(plan);
      EXPECT_EQ(lines.size(), 2 * census::ShardSoups(103, plan.shard));
      for (const std::string& line : lines) {
        census::Record r;
        std::string why;
        ASSERT_TRUE(census::ParseRecord(line, r, why)) << why;
        EXPECT_EQ(r.result.soup % parts, part - 1);
      }
      joined.insert(joined.end(), lines.begin(), lines.end());
    }
    std::vector<std::string> sorted = whole;
    std::sort(sorted.begin(), sorted.end());
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, sorted);
  }
}

TEST(Census, SoupsOfAShard) {
  struct Case {
    std::uint64_t soups, part, parts, held;
  } cases[] = {{10, 1, 1, 10}, {10, 1, 3, 4}, {10, 2, 3, 3}, {10, 3, 3, 3}, {0, 1, 1, 0},
               {2, 3, 8, 0},   {3, 3, 8, 1},  {1, 1, 8, 1},  {16, 8, 8, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(census::ShardSoups(c.soups, {c.part, c.parts}), c.held) << c.soups << " " << c.part << "/" << c.parts;
}

TEST(Census, StopsWhenTheRecordsAreNotTaken) {
  census::CensusPlan plan = Plan(5000);
  plan.threads = 4;
  std::vector<std::uint64_t> soups;
  EXPECT_FALSE(census::RunCensus(plan, [&](const census::Record& r) {
    soups.push_back(r.result.soup);
    return soups.size() < 20;
  }));
  ASSERT_EQ(soups.size(), 20u);
  for (std::uint64_t i = 0; i < 20; ++i) EXPECT_EQ(soups[i], i);
  EXPECT_TRUE(census::RunCensus(Plan(0), [](const census::Record&) { return false; }));
}

}  // namespace

// Unless told, a census takes a worker for each core the process may run on, which a scheduler
// or taskset may make fewer than the machine has.
TEST(Census, WorkersOfTheCoresAllowed) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) cores.push_back(cpu);
  EXPECT_EQ(census::DefaultThreads(), static_cast<int>(cores.size()));
  for (const std::size_t allowed : {std::size_t{1}, std::min<std::size_t>(2, cores.size())}) {
    cpu_set_t some;
    CPU_ZERO(&some);
    for (std::size_t i = 0; i < allowed; ++i) CPU_SET(cores[i], &some);
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    EXPECT_EQ(census::DefaultThreads(), static_cast<int>(allowed));
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}
