// The parts of Real48 that are not on the projection's hot path: the packed layout, pi, and the
// sine and cosine. Integer arithmetic only, like the rest of the type.
//
// Sine and cosine reduce the argument by multiples of pi/2 with a long table of the bits of 2/pi
// (exact for every argument the format holds, however large), then sum the Taylor series of the
// reduced argument in 62-bit fixed point and round once to 40 bits.
#include "platform/real48.h"

namespace platform {

namespace {

__extension__ using U128 = unsigned __int128;

// The bits of 2/pi after the binary point, most significant first.
constexpr std::uint64_t kTwoOverPi[] = {
    0xA2F9836E4E441529ULL, 0xFC2757D1F534DDC0ULL, 0xDB6295993C439041ULL,
    0xFE5163ABDEBBC561ULL, 0xB7246E3A424DD2E0ULL, 0x06492EEA09D1921CULL,
};
constexpr int kTwoOverPiBits = 64 * 6;

constexpr std::uint64_t kPiOver2Q62 = 0x6487ED5110B4611AULL;  // pi/2 * 2^62
constexpr std::uint64_t kPiSignificand = 0xC90FDAA221ULL;     // pi * 2^38, rounded
constexpr int kPiBiasedExponent = Real48::kBias + 1;

constexpr int kSeriesTerms = 13;

// 2^62 / n! for n = 0..2*kSeriesTerms+1. Each step divides the previous coefficient, so the
// error stays below one unit of 2^-62 times the number of steps: far below the 40 bits we keep.
constexpr std::array<std::uint64_t, 2 * kSeriesTerms + 2> kInverseFactorials = [] {
  std::array<std::uint64_t, 2 * kSeriesTerms + 2> c{};
  c[0] = std::uint64_t{1} << 62;
  for (std::size_t n = 1; n < c.size(); ++n) c[n] = c[n - 1] / n;
  return c;
}();

int CountLeadingZeros(U128 v) {
  auto hi = static_cast<std::uint64_t>(v >> 64);
  if (hi != 0) return std::countl_zero(hi);
  return 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

// 64 bits of 2/pi whose most significant one is bit `position` (bit 1 is the first after the
// binary point; positions before it read as 0, as do positions past the table).
std::uint64_t TwoOverPiWindow(int position) {
  int index = position - 1;
  if (index <= -64) return 0;
  if (index < 0) return kTwoOverPi[0] >> -index;
  int word = index / 64;
  int offset = index % 64;
  auto at = [](int w) { return w < kTwoOverPiBits / 64 ? kTwoOverPi[w] : std::uint64_t{0}; };
  std::uint64_t v = at(word) << offset;
  if (offset != 0) v |= at(word + 1) >> (64 - offset);
  return v;
}

// A positive value m * 2^(e - 63) with the top bit of m set: the reduced argument.
struct Reduced {
  std::uint64_t m = 0;
  int e = 0;
  bool negative = false;
  unsigned quadrant = 0;
  bool zero = true;
};

// |x| = quadrant * pi/2 + r with |r| <= pi/4, for the magnitude significand * 2^(unbiased - 39).
Reduced Reduce(std::uint64_t significand, int unbiased) {
  Reduced r;
  if (unbiased < -1) {  // below 1/2: already reduced
    r.m = significand << (63 - Real48::kFractionBits);
    r.e = unbiased;
    r.zero = false;
    return r;
  }
  // |x| * 2/pi modulo 4, as a 192-bit number with two integer bits. Table bits that would land at
  // weight 4 or more only add whole turns and are left out; those past the window are too small
  // to reach the bits we keep.
  int scale = unbiased - Real48::kFractionBits;
  int start = scale - 1;
  std::uint64_t w2 = TwoOverPiWindow(start);
  std::uint64_t w1 = TwoOverPiWindow(start + 64);
  std::uint64_t w0 = TwoOverPiWindow(start + 128);
  U128 p0 = static_cast<U128>(significand) * w0;
  U128 p1 = static_cast<U128>(significand) * w1 + (p0 >> 64);
  U128 p2 = static_cast<U128>(significand) * w2 + (p1 >> 64);
  auto v0 = static_cast<std::uint64_t>(p0);
  auto v1 = static_cast<std::uint64_t>(p1);
  auto v2 = static_cast<std::uint64_t>(p2);
  r.quadrant = static_cast<unsigned>(v2 >> 62);
  U128 fraction = (static_cast<U128>(v2 & ((std::uint64_t{1} << 62) - 1)) << 66) | (static_cast<U128>(v1) << 2) | (v0 >> 62);
  if (fraction >> 127) {  // past the half: count the next quadrant and go back from it
    r.quadrant = (r.quadrant + 1) & 3;
    r.negative = true;
    fraction = -fraction;
  }
  if (fraction == 0) return r;
  int lz = CountLeadingZeros(fraction);
  auto top = static_cast<std::uint64_t>((fraction << lz) >> 64);
  U128 product = static_cast<U128>(top) * kPiOver2Q62;  // (fraction / 2^128) * pi/2
  int t = 127 - CountLeadingZeros(product);
  r.m = static_cast<std::uint64_t>(product >> (t - 63));
  r.e = t - 126 - lz;
  r.zero = false;
  return r;
}

// sum over n of (-u)^n * 2^62 / (2n + first)!, u in 64-bit fixed point below 1.
std::uint64_t Series(std::uint64_t u, int first) {
  std::uint64_t acc = kInverseFactorials[2 * (kSeriesTerms - 1) + first];
  for (int n = kSeriesTerms - 2; n >= 0; --n) {
    auto product = static_cast<std::uint64_t>((static_cast<U128>(acc) * u) >> 64);
    acc = kInverseFactorials[2 * n + first] - product;
  }
  return acc;
}

// value * 2^exponent rounded to the format, the sign given.
Real48 FromWide(bool negative, U128 value, int exponent) {
  if (value == 0) return Real48();
  int top = 127 - CountLeadingZeros(value);
  // Keep 40 bits plus 24 guard bits; fold the rest into a sticky bit.
  int drop = top - (Real48::kFractionBits + 24);
  std::uint64_t bits;
  if (drop > 0) {
    bits = static_cast<std::uint64_t>(value >> drop) | ((value & ((U128{1} << drop) - 1)) != 0 ? 1 : 0);
  } else {
    bits = static_cast<std::uint64_t>(value << -drop);
  }
  std::uint64_t q = bits >> 24;
  std::uint64_t rest = bits & ((std::uint64_t{1} << 24) - 1);
  constexpr std::uint64_t half = std::uint64_t{1} << 23;
  if (rest > half || (rest == half && (q & 1))) ++q;
  int biased = Real48::kBias + top + exponent;
  if (q >= Real48::kSignificandLimit) {
    q >>= 1;
    ++biased;
  }
  if (biased < 1) return Real48();
  if (biased > 255) return Real48::Largest(negative);
  return Real48::FromFields(negative, biased, q);
}

// sin r (odd) or cos r (even) of the reduced argument.
Real48 SinOfReduced(const Reduced& r, bool negative) {
  if (r.zero) return Real48();
  // u = r^2 in 64-bit fixed point; r < 1, so r.e <= 0.
  U128 square = static_cast<U128>(r.m) * r.m;  // r^2 = square * 2^(2e - 126)
  int shift = 62 - 2 * r.e;
  std::uint64_t u = shift >= 128 ? 0 : static_cast<std::uint64_t>(square >> shift);
  U128 product = static_cast<U128>(r.m) * Series(u, 1);  // r * series, series in 2^-62 units
  return FromWide(negative != r.negative, product, r.e - 63 - 62);
}

Real48 CosOfReduced(const Reduced& r, bool negative) {
  if (r.zero) return FromWide(negative, U128{1}, 0);
  U128 square = static_cast<U128>(r.m) * r.m;
  int shift = 62 - 2 * r.e;
  std::uint64_t u = shift >= 128 ? 0 : static_cast<std::uint64_t>(square >> shift);
  return FromWide(negative, Series(u, 0), -62);
}

Real48 SinOrCos(const Real48& x, unsigned quadrantShift, bool oddInX) {
  bool negativeArgument = x.negative();
  if (x.isZero()) return quadrantShift == 0 ? Real48() : Real48(1);
  Reduced r = Reduce(x.significand(), x.biasedExponent() - Real48::kBias);
  // sin of a negative argument changes sign, cos does not.
  bool flip = oddInX && negativeArgument;
  switch ((r.quadrant + quadrantShift) & 3) {
    case 0: return SinOfReduced(r, flip);
    case 1: return CosOfReduced(r, flip);
    case 2: return SinOfReduced(r, !flip);
    default: return CosOfReduced(r, !flip);
  }
}

}  // namespace

Real48 Real48::FromBytes(const std::array<std::uint8_t, 6>& bytes) {
  if (bytes[0] == 0) return Real48();
  std::uint64_t fraction = 0;
  for (int n = 5; n >= 1; --n) fraction = (fraction << 8) | bytes[n];
  bool negative = (fraction >> kFractionBits) & 1;
  fraction &= kHiddenBit - 1;
  return FromFields(negative, bytes[0], fraction | kHiddenBit);
}

std::array<std::uint8_t, 6> Real48::ToBytes() const {
  std::array<std::uint8_t, 6> bytes{};
  if (isZero()) return bytes;
  bytes[0] = static_cast<std::uint8_t>(biasedExponent());
  std::uint64_t packed = (significand() & (kHiddenBit - 1)) | (negative() ? kHiddenBit : 0);
  for (int n = 1; n <= 5; ++n) {
    bytes[n] = static_cast<std::uint8_t>(packed);
    packed >>= 8;
  }
  return bytes;
}

Real48 Real48::Pi() { return FromFields(false, kPiBiasedExponent, kPiSignificand); }

Real48 Sin(const Real48& x) { return SinOrCos(x, 0, true); }
Real48 Cos(const Real48& x) { return SinOrCos(x, 1, false); }

}  // namespace platform
