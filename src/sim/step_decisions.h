// The decisions of a generation, taken once for every combination of a cell's own state and its
// neighbour counts through the rule test both steps share, and packed so that the table stays in
// the processor's first-level cache: 2 bits per own state, bits 2s and 2s + 1 of an entry holding
// the state a cell of own state s takes. Where no rule fires the entry holds s itself.
#pragma once

#include <cstdint>

#include "sim/model.h"
#include "sim/step_setting.h"

namespace sim {

// The counts of blue, red and green neighbours in one number, each below the radix as N <= 27.
constexpr int kCountRadix = 28;
constexpr int kCountKeys = kCountRadix * kCountRadix * kCountRadix;
constexpr std::uint16_t kBlueKey = 1;
constexpr std::uint16_t kRedKey = kCountRadix;
constexpr std::uint16_t kGreenKey = kCountRadix * kCountRadix;

// The one count that every rule of a table follows, when there is one. Dead neighbours follow
// the living count, as dead = N - living.
enum class SingleCount : std::uint8_t { Living, Blue, Red, Green };

constexpr int kSingleCountEntries = 32;   // above the largest count, 27
constexpr int kKeyTableEntries = 1 << 15;

struct GenerationDecisions {
  bool singleCount;
  SingleCount count;
  // With singleCount, by the count; entries above N are never read.
  alignas(32) std::uint8_t byCount[kSingleCountEntries];
  // Without singleCount, by the count key; keys of more than N neighbours are never read. The
  // table spans every 15-bit number, so that a key masked to 15 bits stays inside.
  alignas(64) std::uint8_t byKey[kKeyTableEntries];
};

// Whether every rule that can fire tests a quantity that one count fixes, and which count.
bool FollowsSingleCount(const RuleTable& rules, SingleCount& count);

// The decisions for the setting's neighbour count and the rule table as it is now. They are kept
// per neighbourhood entry and taken again only when the rule table or N has changed.
const GenerationDecisions& DecisionsFor(const StepSetting& setting);

}  // namespace sim
