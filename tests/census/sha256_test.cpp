// The digest of the soups against the standard's own examples, whole and fed in pieces of every
// size, so that the padding at each place of a block is covered; four short texts side by side
// against one at a time.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "census/sha256.h"

namespace {

std::string Hex(const census::Sha256Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : digest) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

struct Vector {
  std::string message;
  const char* digest;
};

// FIPS 180-4's examples and the NIST test vectors of SHA-256.
const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, StandardVectors) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.message.substr(0, 20));
    EXPECT_EQ(Hex(census::Sha256Of(v.message)), v.digest);
  }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  for (const Vector& v : kVectors) {
    if (v.message.size() > 200) continue;
    for (std::size_t piece = 1; piece <= 70; ++piece) {
      SCOPED_TRACE(v.message + " in pieces of " + std::to_string(piece));
      census::Sha256 hash;
      for (std::size_t at = 0; at < v.message.size(); at += piece) hash.Add(v.message.substr(at, piece));
      EXPECT_EQ(Hex(hash.Finish()), v.digest);
    }
  }
}

// Four short texts side by side, each lane holding texts of every length a block takes with its
// padding while the other lanes hold others, against one text at a time; and the standard's
// short examples in each lane.
TEST(Sha256, FourShortTextsSideBySide) {
  std::string text;
  for (std::size_t i = 0; i <= census::kShortText + 3; ++i) text += static_cast<char>('!' + (i * 37) % 90);
  for (std::size_t length = 0; length <= census::kShortText; ++length) {
    SCOPED_TRACE(length);
    std::array<std::string, 4> texts;
    for (std::size_t lane = 0; lane < 4; ++lane)
      texts[lane] = text.substr(lane, (length + 14 * lane) % (census::kShortText + 1));
    const auto digests = census::Sha256OfFour({texts[0], texts[1], texts[2], texts[3]});
    for (std::size_t lane = 0; lane < 4; ++lane)
      EXPECT_EQ(Hex(digests[lane]), Hex(census::Sha256Of(texts[lane]))) << "lane " << lane << ": " << texts[lane];
  }
  for (std::size_t lane = 0; lane < 4; ++lane) {
    std::array<std::string_view, 4> texts{"", "", "", ""};
    texts[lane] = kVectors[1].message;
    EXPECT_EQ(Hex(census::Sha256OfFour(texts)[lane]), kVectors[1].digest) << lane;
  }
}

}  // namespace
