// What a census found, per rule configuration: the outcomes, the periods and first generations
// of the repeats, the objects by how often they occur and every ship. The summary and the
// report are made from it, whether the records come from a census just run or from shards'
// files joined.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "census/outcome.h"
#include "census/record.h"

namespace census {

using OutcomeCounts = std::array<std::uint64_t, kOutcomes>;

struct ShipSighting {
  std::uint64_t soup;
  int t0, period;
  std::array<int, 3> shift;
};

struct RuleTally {
  std::string rules;
  std::uint64_t soups = 0;
  OutcomeCounts outcomes{};
  std::map<int, OutcomeCounts> periods;   // by period, of the soups that have one
  std::map<int, OutcomeCounts> firstGenerations;   // by t0, of the soups that have one
  std::map<std::string, std::uint64_t> objects;    // by code, every object of every soup
  std::vector<ShipSighting> ships;        // in the order the records came

  // The objects, most frequent first, codes in byte order where as frequent; the first `most`.
  std::vector<std::pair<std::string, std::uint64_t>> ObjectsByFrequency(
      std::size_t most = std::numeric_limits<std::size_t>::max()) const;
};

class CensusTally {
 public:
  void Add(const Record& record);
  // In the order each configuration's first record came.
  const std::vector<RuleTally>& Rules() const { return rules_; }

 private:
  std::vector<RuleTally> rules_;
};

}  // namespace census
