#include "census/soup.h"

#include <cstring>

namespace census {

SoupStream::SoupStream(std::string_view seed, std::uint64_t index)
    : prefix_(std::string(seed) + "/" + std::to_string(index) + "/") {}

void SoupStream::Refill() {
  std::array<std::string, 4> texts;
  for (std::string& text : texts) text = prefix_ + std::to_string(block_++);
  std::array<Sha256Digest, 4> digests;
  if (texts[3].size() <= kShortText) {
    digests = Sha256OfFour({texts[0], texts[1], texts[2], texts[3]});
  } else {
    for (std::size_t i = 0; i < 4; ++i) digests[i] = Sha256Of(texts[i]);
  }
  std::memcpy(bytes_.data(), digests.data(), bytes_.size());
  used_ = 0;
}

void MakeSoup(const SoupSettings& settings, std::uint64_t index, sim::Universe& universe) {
  universe.current.fill(sim::Dead);
  universe.extents = sim::UniverseExtents{kSoupUniverse, kSoupUniverse, kSoupUniverse};
  SoupStream stream(settings.seed, index);
  const int low = CentredCorner(settings.box), high = low + settings.box - 1;
  const auto states = static_cast<std::uint8_t>(settings.states.size());
  for (int x = low; x <= high; ++x)
    for (int y = low; y <= high; ++y)
      for (int z = low; z <= high; ++z) {
        const std::uint8_t u = stream.Next(), v = stream.Next();
        if (u < settings.threshold) universe.current[sim::SlotIndex(x, y, z)] = settings.states[v % states];
      }
  universe.next = universe.current;
}

bool ParseDensity(std::string_view text, int& threshold, std::string& why) {
  why = "the density is a decimal number from 0 to 1, as 0.3, not '" + std::string(text) + "'";
  std::uint64_t whole = 0, fraction = 0, scale = 1;
  std::size_t at = 0, wholeDigits = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++wholeDigits) {
    whole = whole * 10 + static_cast<std::uint64_t>(text[at] - '0');
    if (whole > 1) return false;
  }
  std::size_t fractionDigits = 0;
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++fractionDigits) {
      if (fractionDigits == 15) {
        why = "the density has more than 15 decimals: '" + std::string(text) + "'";
        return false;
      }
      fraction = fraction * 10 + static_cast<std::uint64_t>(text[at] - '0');
      scale *= 10;
    }
  }
  if (at != text.size() || wholeDigits + fractionDigits == 0 || (whole == 1 && fraction != 0)) return false;
  // D = (whole * scale + fraction) / scale; round(256 D) = floor((512 D + 1) / 2).
  const std::uint64_t numerator = (whole * scale + fraction) * 512 + scale;
  threshold = static_cast<int>(numerator / (2 * scale));
  return true;
}

bool ParseStates(std::string_view text, std::vector<sim::CellState>& states, std::string& why) {
  states.clear();
  for (char c : text) {
    if (c < '1' || c > '3') {
      why = "the states are digits 1 (blue), 2 (red) and 3 (green), as 1 or 123, not '" + std::string(text) + "'";
      return false;
    }
    const auto state = static_cast<sim::CellState>(c - '0');
    for (sim::CellState s : states)
      if (s == state) {
        why = std::string("the states '") + std::string(text) + "' name " + c + " twice";
        return false;
      }
    states.push_back(state);
  }
  if (states.empty()) {
    why = "the states are digits 1 (blue), 2 (red) and 3 (green), as 1 or 123, not empty";
    return false;
  }
  return true;
}

std::string StatesText(const std::vector<sim::CellState>& states) {
  std::string text;
  for (sim::CellState s : states) text += static_cast<char>('0' + s);
  return text;
}

}  // namespace census
