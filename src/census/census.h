// A census: every soup of a shard run under each rule configuration by a number of workers that
// share nothing but the queue of soups, the records handed over in order, so that the results
// are the same for any number of workers and, joined, for any number of shards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "census/record.h"
#include "census/soup_run.h"
#include "sim/model.h"

namespace census {

struct CensusRules {
  std::string label;   // as the records name it
  sim::RuleTable table{};
  // The cycle of neighbourhood entries these rules run with (a rule's notation may name its
  // own); empty: the census's.
  std::vector<sim::NeighbourhoodEntry> neighbourhoods;
};

// Shard K of M holds the soups i with i mod M = K - 1.
struct Shard {
  std::uint64_t part = 1, parts = 1;   // 1 <= part <= parts
};

// How many of the soups 0..soups - 1 the shard holds.
std::uint64_t ShardSoups(std::uint64_t soups, const Shard& shard);

struct CensusPlan {
  CensusSetup setup;
  std::vector<CensusRules> rules;
  std::uint64_t soups = 0;
  Shard shard;
  int threads = 1;
};

// The workers of a census unless it is told: one for each core the process may run on.
int DefaultThreads();

// Runs the plan; `take` is called on the calling thread with each record, the configurations in
// the plan's order and each one's soups in ascending order. The census stops early, returning
// false, once `take` returns false.
bool RunCensus(const CensusPlan& plan, const std::function<bool(const Record&)>& take);

}  // namespace census
