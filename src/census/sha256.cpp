#include "census/sha256.h"

#include <bit>
#include <cstring>

namespace census {

namespace {

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

std::uint32_t BigEndianWord(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The compression works alike on one word and on four lanes of words, one per text.
inline std::uint32_t Rotr(std::uint32_t x, int n) { return std::rotr(x, n); }
#if defined(__GNUC__)
using Lanes = std::uint32_t __attribute__((vector_size(16)));
inline Lanes Rotr(Lanes x, int n) { return x >> n | x << (32 - n); }
#endif

// Words 16 to 63 of the message schedule from the block's 16.
template <class Word>
void Schedule(Word (&w)[64]) {
  for (int i = 16; i < 64; ++i) {
    const Word s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const Word s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
}

// The 64 rounds over the working variables, eight at a time, each with the variables in their
// turned places, so that none is moved from one to the next.
template <class Word>
void Rounds(Word (&v)[8], const Word (&w)[64]) {
  const auto round = [&w](Word a, Word b, Word c, Word& d, Word e, Word f, Word g, Word& h, int i) {
    const Word s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
    const Word choice = g ^ (e & (f ^ g));
    const Word t1 = h + s1 + choice + kRoundConstants[static_cast<std::size_t>(i)] + w[i];
    const Word s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
    const Word majority = (a & b) | (c & (a | b));
    d += t1;
    h = t1 + s0 + majority;
  };
  Word &a = v[0], &b = v[1], &c = v[2], &d = v[3], &e = v[4], &f = v[5], &g = v[6], &h = v[7];
  for (int i = 0; i < 64; i += 8) {
    round(a, b, c, d, e, f, g, h, i);
    round(h, a, b, c, d, e, f, g, i + 1);
    round(g, h, a, b, c, d, e, f, i + 2);
    round(f, g, h, a, b, c, d, e, i + 3);
    round(e, f, g, h, a, b, c, d, i + 4);
    round(d, e, f, g, h, a, b, c, i + 5);
    round(c, d, e, f, g, h, a, b, i + 6);
    round(b, c, d, e, f, g, h, a, i + 7);
  }
}

}  // namespace

Sha256::Sha256() : state_(kInitialState) {}

void Sha256::Compress(const std::uint8_t* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) w[i] = BigEndianWord(block + 4 * i);
  Schedule(w);
  std::uint32_t v[8];
  for (std::size_t k = 0; k < 8; ++k) v[k] = state_[k];
  Rounds(v, w);
  for (std::size_t k = 0; k < 8; ++k) state_[k] += v[k];
}

void Sha256::Add(std::span<const std::uint8_t> bytes) {
  length_ += bytes.size();
  for (std::uint8_t byte : bytes) {
    block_[filled_++] = byte;
    if (filled_ == 64) {
      Compress(block_.data());
      filled_ = 0;
    }
  }
}

void Sha256::Add(std::string_view text) {
  Add(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Sha256Digest Sha256::Finish() {
  const std::uint64_t bits = length_ * 8;
  // One bit set, zeros up to 56 bytes of the last block, then the length in bits, big-endian.
  block_[filled_++] = 0x80;
  if (filled_ > 56) {
    std::memset(block_.data() + filled_, 0, 64 - static_cast<std::size_t>(filled_));
    Compress(block_.data());
    filled_ = 0;
  }
  std::memset(block_.data() + filled_, 0, 56 - static_cast<std::size_t>(filled_));
  for (int i = 0; i < 8; ++i) block_[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Compress(block_.data());
  Sha256Digest digest;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
  return digest;
}

Sha256Digest Sha256Of(std::string_view text) {
  Sha256 hash;
  // A soup's texts fit one block with their padding: filled at once rather than byte by byte.
  if (text.size() < 56) {
    if (!text.empty()) std::memcpy(hash.block_.data(), text.data(), text.size());
    hash.filled_ = static_cast<int>(text.size());
    hash.length_ = text.size();
  } else {
    hash.Add(text);
  }
  return hash.Finish();
}

std::array<Sha256Digest, 4> Sha256OfFour(const std::array<std::string_view, 4>& texts) {
  std::array<Sha256Digest, 4> digests;
#if defined(__GNUC__)
  // Four lanes of 32 bits, one per text: each step of the compression is one vector operation
  // for the four (SSE2 on x86-64, which every such processor has).
  Lanes w[64];
  for (std::size_t lane = 0; lane < 4; ++lane) {
    const std::string_view text = texts[lane];
    std::uint8_t block[64] = {};
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = 0x80;
    const std::uint64_t bits = text.size() * 8;
    for (int i = 0; i < 8; ++i) block[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    for (int i = 0; i < 16; ++i) w[i][lane] = BigEndianWord(block + 4 * i);
  }
  Schedule(w);
  Lanes v[8];
  for (std::size_t k = 0; k < 8; ++k) v[k] = Lanes{} + kInitialState[k];
  Rounds(v, w);
  for (std::size_t lane = 0; lane < 4; ++lane)
    for (std::size_t k = 0; k < 8; ++k) {
      const std::uint32_t word = v[k][lane] + kInitialState[k];
      for (std::size_t j = 0; j < 4; ++j) digests[lane][4 * k + j] = static_cast<std::uint8_t>(word >> (24 - 8 * j));
    }
#else
  for (std::size_t lane = 0; lane < 4; ++lane) digests[lane] = Sha256Of(texts[lane]);
#endif
  return digests;
}

}  // namespace census
