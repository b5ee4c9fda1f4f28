// SHA-256 (FIPS 180-4), the digest the soups are made from: anyone can make the same soups with
// any language's standard library, so the census ships its own small copy rather than a
// dependency.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace census {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Add(std::span<const std::uint8_t> bytes);
  void Add(std::string_view text);
  // The digest of everything added; the object is spent afterwards.
  Sha256Digest Finish();

 private:
  friend Sha256Digest Sha256Of(std::string_view text);
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> block_{};
  std::uint64_t length_ = 0;   // bytes added
  int filled_ = 0;             // bytes of block_ in use
};

Sha256Digest Sha256Of(std::string_view text);

// The digests of four texts, each shorter than 56 bytes so that it fits one block with its
// padding, computed side by side.
inline constexpr std::size_t kShortText = 55;
std::array<Sha256Digest, 4> Sha256OfFour(const std::array<std::string_view, 4>& texts);

}  // namespace census
