// Soups: the random starts of a census, defined exactly so that any language makes the same ones.
//
// Soup INDEX of seed TEXT reads a stream of bytes, the SHA-256 digests of the UTF-8 strings
// "TEXT/INDEX/0", "TEXT/INDEX/1", ... one after the other (numbers in decimal without leading
// zeros). The universe is 28 x 28 x 28 and empty; the soup fills a box of B x B x B cells whose
// lowest corner is at (28 - B) div 2 + 1 on each axis. The box's cells are visited in the image
// file's order (x outermost, z innermost) and each takes the next two bytes u and v: alive when
// u < the density threshold, and then the (v mod n)-th of the n listed states.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "census/sha256.h"
#include "sim/model.h"

namespace census {

inline constexpr int kSoupUniverse = sim::kMaxExtent;   // 28 on each axis

struct SoupSettings {
  std::string seed = "vexa";
  int box = 10;                           // 1..28
  int threshold = 77;                     // round(D x 256), 0..256: 0.3 gives 77
  std::string densityText = "0.3";        // as the user wrote it, for the commands the census names
  std::vector<sim::CellState> states{sim::Blue};   // 1 to 3 distinct states, in the order listed
};

// The bytes of one soup's stream.
class SoupStream {
 public:
  SoupStream(std::string_view seed, std::uint64_t index);
  std::uint8_t Next() {
    if (used_ == bytes_.size()) Refill();
    return bytes_[used_++];
  }

 private:
  // The next four digests, side by side where the texts are short, as a soup's are.
  void Refill();

  std::string prefix_;        // "TEXT/INDEX/"
  std::uint64_t block_ = 0;   // the next digest's
  std::array<std::uint8_t, 4 * sizeof(Sha256Digest)> bytes_{};   // the last four digests, in order
  std::size_t used_ = bytes_.size();
};

// The lowest cell of a box of `side` cells centred in the universe, on each axis.
constexpr int CentredCorner(int side) { return (kSoupUniverse - side) / 2 + 1; }

// The universe of soup `index`: extents 28 on each axis, both grids empty but for the soup.
void MakeSoup(const SoupSettings& settings, std::uint64_t index, sim::Universe& universe);

// A density from 0 to 1 written as a decimal ("0.3", ".25", "1", at most 15 decimals) and its
// threshold, round(D x 256) with halves rounded up, computed from the digits exactly. False, with
// the reason, for anything else.
bool ParseDensity(std::string_view text, int& threshold, std::string& why);
// "1", "23", "123": the states a living cell can take, by their digits (1 blue, 2 red, 3 green),
// each at most once. False, with the reason, for anything else.
bool ParseStates(std::string_view text, std::vector<sim::CellState>& states, std::string& why);
std::string StatesText(const std::vector<sim::CellState>& states);

}  // namespace census
