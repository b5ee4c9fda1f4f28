#include "census/tally.h"

#include <algorithm>

namespace census {

std::vector<std::pair<std::string, std::uint64_t>> RuleTally::ObjectsByFrequency(std::size_t most) const {
  // The objects are put in order as places in the tally, and only the first copied: a census of
  // many kinds of large objects holds megabytes of codes.
  std::vector<const std::pair<const std::string, std::uint64_t>*> order;
  order.reserve(objects.size());
  for (const auto& object : objects) order.push_back(&object);
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->second > b->second; });
  std::vector<std::pair<std::string, std::uint64_t>> list;
  for (std::size_t i = 0; i < order.size() && i < most; ++i) list.push_back(*order[i]);
  return list;
}

void CensusTally::Add(const Record& record) {
  auto found = std::find_if(rules_.begin(), rules_.end(), [&](const RuleTally& t) { return t.rules == record.rules; });
  if (found == rules_.end()) {
    rules_.push_back(RuleTally{});
    rules_.back().rules = record.rules;
    found = rules_.end() - 1;
  }
  RuleTally& t = *found;
  const SoupResult& r = record.result;
  const auto outcome = static_cast<std::size_t>(r.outcome);
  ++t.soups;
  ++t.outcomes[outcome];
  if (r.period) ++t.periods[*r.period][outcome];
  if (r.t0) ++t.firstGenerations[*r.t0][outcome];
  if (r.objects)
    for (const std::string& code : *r.objects) ++t.objects[code];
  if (r.outcome == Outcome::Ship) t.ships.push_back(ShipSighting{r.soup, *r.t0, *r.period, *r.shift});
}

}  // namespace census
