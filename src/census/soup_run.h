// One soup run to its first repeat (census/outcome.h), exactly.
//
// Each generation's state is looked up by a hash among the states before it; a state found
// there is taken as a repeat only once it is confirmed cell by cell against the earlier
// generation: one of the last few, which the run keeps, or one recomputed from the soup. A hash
// that collides costs time and never changes an outcome.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/world.h"
#include "census/objects.h"
#include "census/outcome.h"
#include "census/pattern.h"
#include "census/soup.h"
#include "sim/model.h"

namespace census {

// The signed 16-bit generation counter chooses the neighbourhood entry; up to here it counts
// every generation of a soup as the census does, from 0.
inline constexpr int kMostGenerations = 32767;

// What every soup of a census shares but the rules.
struct CensusSetup {
  SoupSettings soups;
  int generations = 1000;   // 0..kMostGenerations
  bool wrapped = false;     // opposite faces joined; otherwise unbounded
  sim::NeighbourhoodTable neighbourhoods{{{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}}};
  std::uint8_t cycleLength = 1;   // 1..4
};

// The generations kept whole, so that repeats of shorter periods are confirmed without
// recomputing the soup.
inline constexpr int kKeptGenerations = 64;

class SoupRun {
 public:
  // The hash a state is looked up by: of its pattern's shape (and with `inPlace` its place) and
  // the generation's phase in the neighbourhood cycle.
  using StateHash = std::uint64_t (*)(const Pattern& pattern, bool inPlace, int phase);
  static std::uint64_t StateKey(const Pattern& pattern, bool inPlace, int phase);

  // keptGenerations at least 2: the generation before is always kept.
  SoupRun(const CensusSetup& setup, const sim::RuleTable& rules, StateHash hash = StateKey,
          int keptGenerations = kKeptGenerations);
  SoupResult Run(std::uint64_t soup);

 private:
  struct Seen {
    std::uint64_t key;
    std::int32_t generation;
    std::uint32_t round;   // the run that wrote it; older entries are empty
  };

  void Start(std::uint64_t soup, sim::World& world) const;
  int Phase(int generation) const { return generation % setup_.cycleLength; }
  // Whether generation `earlier` had the state of `pattern` at `generation`; where it had, its
  // pattern is in `confirmed`.
  bool Confirm(std::uint64_t soup, int earlier, const Pattern& pattern, int generation);
  SoupResult Settle(std::uint64_t soup, int t0, int t1, int lastChange, Pattern& now);

  CensusSetup setup_;
  sim::RuleTable rules_;
  StateHash hash_;
  sim::World world_, replay_;
  int replayed_ = -1;   // the generation replay_ holds of the soup being run; -1: none
  std::vector<Pattern> kept_;   // generation t at t mod kept_.size()
  Pattern recomputed_;
  const Pattern* confirmed_ = nullptr;
  std::vector<Seen> seen_;
  std::uint32_t round_ = 0;
  ObjectFinder objects_;
};

}  // namespace census
