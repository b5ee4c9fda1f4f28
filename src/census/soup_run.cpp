#include "census/soup_run.h"

#include <algorithm>
#include <bit>

namespace census {

SoupRun::SoupRun(const CensusSetup& setup, const sim::RuleTable& rules, StateHash hash, int keptGenerations)
    : setup_(setup), rules_(rules), hash_(hash), kept_(static_cast<std::size_t>(std::max(keptGenerations, 2))) {
  // At most half full, so that a lookup ends soon at an empty entry.
  seen_.resize(std::bit_ceil(2 * static_cast<std::size_t>(setup.generations + 1)), Seen{0, 0, 0});
}

std::uint64_t SoupRun::StateKey(const Pattern& pattern, bool inPlace, int phase) {
  return ShapeHash(pattern, inPlace) ^ (static_cast<std::uint64_t>(phase) * 0x9E3779B97F4A7C15ull);
}

void SoupRun::Start(std::uint64_t soup, sim::World& world) const {
  MakeSoup(setup_.soups, soup, world.universe);
  world.rules = rules_;
  world.neighbourhoods = setup_.neighbourhoods;
  world.cycleLength = setup_.cycleLength;
  world.generationCounter = 0;
  world.wrapped = setup_.wrapped;
  world.region = {};
}

bool SoupRun::Confirm(std::uint64_t soup, int earlier, const Pattern& pattern, int generation) {
  if (Phase(earlier) != Phase(generation)) return false;
  if (generation - earlier < static_cast<int>(kept_.size())) {
    confirmed_ = &kept_[static_cast<std::size_t>(earlier) % kept_.size()];
  } else {
    // Candidates of one lookup come in the order they were seen, so one replay serves them all.
    if (replayed_ < 0 || replayed_ > earlier) {
      Start(soup, replay_);
      replayed_ = 0;
    }
    for (; replayed_ < earlier; ++replayed_) sim::Advance(replay_);
    TakeShape(replay_.universe, recomputed_);
    confirmed_ = &recomputed_;
  }
  return setup_.wrapped ? SameInPlace(*confirmed_, pattern) : SameShape(*confirmed_, pattern);
}

SoupResult SoupRun::Run(std::uint64_t soup) {
  if (++round_ == 0) {
    std::fill(seen_.begin(), seen_.end(), Seen{0, 0, 0});
    round_ = 1;
  }
  const std::size_t mask = seen_.size() - 1;
  Start(soup, world_);
  replayed_ = -1;
  int lastChange = 0;
  for (int t = 0;; ++t) {
    Pattern& now = kept_[static_cast<std::size_t>(t) % kept_.size()];
    // Where the step kept the region of the living cells, only its planes and rows are read.
    TakeShape(world_.universe, now, sim::RegionHolds(world_) ? world_.region.cells : kWholeUniverse);
    if (t > 0 && !SameInPlace(now, kept_[static_cast<std::size_t>(t - 1) % kept_.size()])) lastChange = t;
    const std::uint64_t key = hash_(now, setup_.wrapped, Phase(t));
    std::size_t at = static_cast<std::size_t>(key) & mask;
    for (; seen_[at].round == round_; at = (at + 1) & mask)
      if (seen_[at].key == key && Confirm(soup, seen_[at].generation, now, t))
        return Settle(soup, seen_[at].generation, t, lastChange, now);
    seen_[at] = Seen{key, t, round_};
    if (t == setup_.generations) {
      SoupResult result;
      result.soup = soup;
      CountPopulation(now);
      result.population = now.population;
      return result;
    }
    sim::Advance(world_);
  }
}

SoupResult SoupRun::Settle(std::uint64_t soup, int t0, int t1, int lastChange, Pattern& now) {
  SoupResult result;
  result.soup = soup;
  result.t0 = t0;
  CountPopulation(now);
  result.population = now.population;
  if (now.Empty()) {
    result.outcome = Outcome::Died;
    return result;
  }
  result.period = t1 - t0;
  const Pattern& then = *confirmed_;
  result.shift = std::array<int, 3>{now.low[0] - then.low[0], now.low[1] - then.low[1], now.low[2] - then.low[2]};
  if (*result.shift != std::array<int, 3>{0, 0, 0}) {
    result.outcome = Outcome::Ship;
    return result;
  }
  result.outcome = lastChange <= t0 ? Outcome::Still : Outcome::Oscillator;
  // In place the pattern at t1 is the one at t0, so the objects are those of the world now.
  std::vector<std::string> codes;
  objects_.Codes(world_.universe, now, setup_.wrapped, codes);
  std::sort(codes.begin(), codes.end());
  result.objects = std::move(codes);
  return result;
}

}  // namespace census
