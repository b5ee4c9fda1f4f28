// The decisions of a generation, taken once for every combination of a cell's own state and its
// neighbour counts through the rule test both steps share, and packed so that the table stays in
// the processor's first-level cache: 2 bits per own state, bits 2s and 2s + 1 of an entry holding
// the state a cell of own state s takes. Where no rule fires the entry holds s itself.
#pragma once

#include <cstdint>

#include "sim/detail/step_setting.h"
#include "sim/model.h"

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

// Whether a neighbour of the given state adds 1 to the count; a byte outside 0..3 reads as dead.
constexpr bool CountsTowards(SingleCount count, std::uint8_t state) {
  switch (count) {
    case SingleCount::Blue: return state == Blue;
    case SingleCount::Red: return state == Red;
    case SingleCount::Green: return state == Green;
    default: return state >= Blue && state <= Green;
  }
}

// The packed entry where no rule fires: 0, 1, 2, 3 in the four fields.
constexpr std::uint8_t kEveryStateKept = 0b11100100;

constexpr int kSingleCountEntries = 32;   // above the largest count, 27
constexpr int kCountSteps = 12;
constexpr int kKeyTableEntries = 1 << 15;

// A table of kSingleCountEntries packed entries as steps, where it has at most kCountSteps: the
// entry of 0, then each index at which the entry changes, with what it changes by (xor). `steps`
// is -1 where there are more.
struct EntrySteps {
  int steps;
  std::uint8_t first;
  std::uint8_t at[kCountSteps], change[kCountSteps];
};

struct GenerationDecisions {
  // Whether a dead cell with no living neighbour stays dead (or no rule fires for it), as almost
  // every table has it: a generation then changes no cell away from the slots that are not dead.
  bool deadStaysDeadAlone;
  bool singleCount;
  SingleCount count;
  // With singleCount, by the count; entries above N are never read.
  alignas(32) std::uint8_t byCount[kSingleCountEntries];
  // With singleCount, byCount as steps.
  EntrySteps countSteps;
  // With singleCount and faces, edges and corners all counted (N 26 or 27), by the count over the
  // whole 3 x 3 x 3 box around a cell, the cell itself included: where the centre is off, a
  // cell's own share is taken off through its own state's field. Entries that no cell of a state
  // reaches keep that state.
  alignas(32) std::uint8_t byBox[kSingleCountEntries];
  EntrySteps boxSteps;
  // The box entries as byte shuffles take them (box_step.h). Classes: the distinct entries that
  // change some state, when there are at most four; the box count's class as 0x80 | 4 class (0
  // where every state is kept), and by 4 class + own state 0x80 | the state taken (0 where the
  // cell keeps its state).
  bool boxClasses;
  bool boxChangesAbove15;   // an entry of a box count above 15 changes some state
  alignas(32) std::uint8_t boxClass[kSingleCountEntries];
  alignas(16) std::uint8_t classChange[16];
  // By the box count of a dead cell (which adds nothing to it): 0x80 | the result of the rule
  // that fires, 0 where none fires. A byte outside 0..3 reads as dead and keeps its value unless
  // a rule fires, which the packed entries, keeping the own state where none fires, cannot tell.
  alignas(32) std::uint8_t deadByBox[kSingleCountEntries];
  // With singleCount, whether the state a rule makes of a cell depends on the count alone, not
  // on the cell's own state (as when only Global's rules are on). A box table then decides a cell
  // by deadByBox at its box count less its own share, as steps: deadSteps.
  bool sameResultForEveryState;
  EntrySteps deadSteps;
  // Without singleCount, by the count key; keys of more than N neighbours are never read. The
  // table spans every 15-bit number, so that a key masked to 15 bits stays inside.
  alignas(64) std::uint8_t byKey[kKeyTableEntries];
};

// Whether every rule that can fire tests a quantity that one count fixes, and which count.
bool FollowsSingleCount(const RuleTable& rules, SingleCount& count);

// The decisions for the setting's neighbour count and rule table. Each thread keeps the tables it
// took last and takes them again only for a rule table and N it does not hold; the reference is
// good until the thread's next call.
const GenerationDecisions& DecisionsFor(const StepSetting& setting);

}  // namespace sim
