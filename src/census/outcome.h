// What a soup does, and what the census says of it.
//
// A soup runs for at most G generations and stops at the first generation t1 whose state equals
// that of an earlier generation t0. The state of generation t is its pattern with t mod L (L the
// neighbourhood cycle's length); unbounded, the pattern counts as a shape, so that one that moves
// is recognised; wrapped, in place.
//
//   died        no cell alive at t0                                      t0
//   still       no cell changed from t0 to t1                            t0, period = t1 - t0
//   oscillator  the pattern at t1 is the one at t0 in place, some cell    t0, period
//               changed between
//   ship        the shape at t1 is the one at t0 moved (unbounded only)  t0, period, shift
//   unresolved  no repeat within G generations
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace census {

enum class Outcome : std::uint8_t { Died, Still, Oscillator, Ship, Unresolved };
inline constexpr int kOutcomes = 5;

// "died", "still", "oscillator", "ship", "unresolved".
const char* OutcomeName(Outcome outcome);
bool OutcomeNamed(std::string_view name, Outcome& outcome);

struct SoupResult {
  std::uint64_t soup = 0;
  Outcome outcome = Outcome::Unresolved;
  std::optional<int> t0, period;
  // The box's lowest corner at t1 less at t0: (0, 0, 0) for a still life or an oscillator.
  std::optional<std::array<int, 3>> shift;
  std::array<std::uint32_t, 3> population{};   // blue, red, green at t0 (at G when unresolved)
  // Of a still life or an oscillator: the codes of its objects at t0, in byte order.
  std::optional<std::vector<std::string>> objects;

  bool operator==(const SoupResult&) const = default;
};

}  // namespace census
