// Real48: the software real of vexa3d. The classic 6-byte real: one sign bit, an 8-bit exponent
// biased by 129 (0 means zero) and a 39-bit fraction behind a hidden leading 1, so 40 significant
// bits. Every operation rounds to nearest (ties to even) and is done in integer arithmetic only:
// vexa3d runs its real arithmetic without a floating-point unit.
//
// The value is kept unpacked (sign, biased exponent, 40-bit significand with the hidden bit) so
// the hot operations of the projection stay a few integer instructions; ToBytes/FromBytes give
// the packed 6-byte layout.
//
// Range: about 2.9e-39 .. 1.7e38. A result too small for it becomes zero; a result too large for
// it, and a division by zero, saturate at the largest magnitude of the right sign.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <type_traits>

namespace platform {

class Real48 {
 public:
  static constexpr int kBias = 129;
  static constexpr int kFractionBits = 39;
  static constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
  static constexpr std::uint64_t kSignificandLimit = kHiddenBit << 1;

  constexpr Real48() = default;
  // Every 32-bit integer fits the significand, so the conversion is exact.
  constexpr Real48(std::int32_t value) {  // NOLINT(google-explicit-constructor): reads as Pascal does
    if (value == 0) return;
    negative_ = value < 0;
    std::uint64_t magnitude = negative_ ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                        : static_cast<std::uint64_t>(value);
    int top = 63 - std::countl_zero(magnitude);
    significand_ = magnitude << (kFractionBits - top);
    exponent_ = static_cast<std::int16_t>(kBias + top);
  }

  // The packed layout: byte 0 the biased exponent, bytes 1..5 the fraction from its lowest byte
  // up, the sign in the top bit of byte 5. An exponent byte of 0 reads as zero whatever follows.
  static Real48 FromBytes(const std::array<std::uint8_t, 6>& bytes);
  std::array<std::uint8_t, 6> ToBytes() const;

  // Fields, for tests and for the packed form. significand() includes the hidden bit (0 for zero).
  constexpr bool negative() const { return negative_; }
  constexpr int biasedExponent() const { return exponent_; }
  constexpr std::uint64_t significand() const { return significand_; }
  constexpr bool isZero() const { return exponent_ == 0; }
  // Builds a value from sign, biased exponent 1..255 and a significand with the hidden bit set;
  // anything else gives zero.
  static constexpr Real48 FromFields(bool negative, int biasedExponent, std::uint64_t significand) {
    Real48 r;
    if (biasedExponent < 1 || biasedExponent > 255 || significand < kHiddenBit || significand >= kSignificandLimit) return r;
    r.negative_ = negative;
    r.exponent_ = static_cast<std::int16_t>(biasedExponent);
    r.significand_ = significand;
    return r;
  }
  static constexpr Real48 Largest(bool negative) { return FromFields(negative, 255, kSignificandLimit - 1); }

  // pi rounded to the format.
  static Real48 Pi();

  constexpr Real48 operator-() const {
    Real48 r = *this;
    if (!r.isZero()) r.negative_ = !r.negative_;
    return r;
  }
  friend constexpr Real48 operator+(const Real48& a, const Real48& b) { return Add(a, b, false); }
  friend constexpr Real48 operator-(const Real48& a, const Real48& b) { return Add(a, b, true); }
  friend constexpr Real48 operator*(const Real48& a, const Real48& b) { return Multiply(a, b); }
  friend constexpr Real48 operator/(const Real48& a, const Real48& b) { return Divide(a, b); }
  constexpr Real48& operator+=(const Real48& b) { return *this = *this + b; }
  constexpr Real48& operator-=(const Real48& b) { return *this = *this - b; }
  constexpr Real48& operator*=(const Real48& b) { return *this = *this * b; }
  constexpr Real48& operator/=(const Real48& b) { return *this = *this / b; }

  friend constexpr bool operator==(const Real48& a, const Real48& b) {
    return a.negative_ == b.negative_ && a.exponent_ == b.exponent_ && a.significand_ == b.significand_;
  }
  friend constexpr std::strong_ordering operator<=>(const Real48& a, const Real48& b) {
    if (a.negative_ != b.negative_) return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    std::strong_ordering magnitude = CompareMagnitude(a, b);
    return a.negative_ ? 0 <=> magnitude : magnitude;
  }

  // Toward zero; results beyond the 32-bit range saturate.
  friend constexpr std::int32_t Trunc(const Real48& r) { return r.ToInteger(false); }
  // To the nearest integer, halves away from zero; results beyond the 32-bit range saturate.
  friend constexpr std::int32_t Round(const Real48& r) { return r.ToInteger(true); }
  friend constexpr Real48 Abs(const Real48& r) {
    Real48 a = r;
    a.negative_ = false;
    return a;
  }
  // Of an angle in radians, correct to the last bit but for rare cases within a hair of a tie.
  friend Real48 Sin(const Real48& r);
  friend Real48 Cos(const Real48& r);

 private:
  __extension__ using Wide = unsigned __int128;

  bool negative_ = false;
  std::int16_t exponent_ = 0;      // biased, 0 for zero
  std::uint64_t significand_ = 0;  // hidden bit at bit 39, 0 for zero

  // mask all ones: x, else y; written with masks so that it stays free of branches.
  static constexpr std::uint64_t Select(std::uint64_t mask, std::uint64_t x, std::uint64_t y) {
    return (x & mask) | (y & ~mask);
  }

  static constexpr std::strong_ordering CompareMagnitude(const Real48& a, const Real48& b) {
    if (a.exponent_ != b.exponent_) return a.exponent_ <=> b.exponent_;
    return a.significand_ <=> b.significand_;
  }

  // Rounds `bits` (any width) shifted right by `shift` to nearest, ties to even; `sticky` says
  // whether non-zero bits were already lost below bit 0. Then packs with `exponent` (biased, for
  // a significand whose top bit ends at bit 39) and handles a carry out of the significand.
  static constexpr Real48 RoundAndPack(bool negative, int exponent, std::uint64_t bits, int shift, bool sticky) {
    std::uint64_t q;
    if (shift > 0) {
      const std::uint64_t rest = bits & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      q = bits >> shift;
      q += (rest > half) | ((rest == half) & (sticky | (q & 1)));
    } else {
      q = bits << -shift;
    }
    if (q >= kSignificandLimit) {
      q >>= 1;
      ++exponent;
    }
    return Pack(negative, exponent, q);
  }

  static constexpr Real48 Pack(bool negative, int exponent, std::uint64_t significand) {
    if (exponent < 1) return Real48();
    if (exponent > 255) return Largest(negative);
    Real48 r;
    r.negative_ = negative;
    r.exponent_ = static_cast<std::int16_t>(exponent);
    r.significand_ = significand;
    return r;
  }

  // Written to compile to conditional moves rather than branches where the operands decide: the
  // projection adds values of every sign and size, and mispredicted branches would cost more
  // than the arithmetic.
  static constexpr Real48 Add(const Real48& a, const Real48& b, bool subtract) {
    const bool bNegative = b.negative_ != (subtract && b.exponent_ != 0);
    const std::uint64_t keyA = (static_cast<std::uint64_t>(a.exponent_) << 40) | a.significand_;
    const std::uint64_t keyB = (static_cast<std::uint64_t>(b.exponent_) << 40) | b.significand_;
    const std::uint64_t swap = keyA < keyB ? ~std::uint64_t{0} : 0;
    const std::uint64_t bigKey = Select(swap, keyB, keyA);
    const std::uint64_t smallKey = Select(swap, keyA, keyB);
    const int bigExponent = static_cast<int>(bigKey >> 40);
    const int smallExponent = static_cast<int>(smallKey >> 40);
    const std::uint64_t bigSignificand = bigKey & (kSignificandLimit - 1);
    const std::uint64_t smallSignificand = smallKey & (kSignificandLimit - 1);
    const std::uint64_t signs = Select(swap, (std::uint64_t{bNegative} << 1) | a.negative_,
                                       (std::uint64_t{a.negative_} << 1) | bNegative);
    const bool bigNegative = (signs >> 1) != 0;
    const bool smallNegative = (signs & 1) != 0;
    if (smallExponent == 0) return Pack(bigNegative, bigExponent, bigSignificand);  // adding zero
    // 23 spare bits below the significand keep the guard and round bits exact; what is shifted
    // out beyond them only matters as a sticky bit.
    constexpr int kSpare = 23;
    const std::uint64_t x = bigSignificand << kSpare;
    std::uint64_t y = smallSignificand << kSpare;
    int d = bigExponent - smallExponent;
    d = d > 63 ? 63 : d;
    const std::uint64_t lost = y & ((std::uint64_t{1} << d) - 1);
    y = (y >> d) | (lost != 0 ? 1 : 0);
    // Opposite signs subtract: y is negated by mask, and two's complement does the rest.
    const std::uint64_t negate = bigNegative != smallNegative ? ~std::uint64_t{0} : 0;
    const std::uint64_t sum = x + ((y ^ negate) - negate);
    if (sum == 0) return Real48();
    const int top = 63 - std::countl_zero(sum);
    // x had its top bit at 39 + kSpare; the result keeps 40 bits from its own top bit.
    const int exponent = bigExponent + (top - (kFractionBits + kSpare));
    return RoundAndPack(bigNegative, exponent, sum, top - kFractionBits, false);
  }

  static constexpr Real48 Multiply(const Real48& a, const Real48& b) {
    if (a.isZero() || b.isZero()) return Real48();
    bool negative = a.negative_ != b.negative_;
    Wide p = static_cast<Wide>(a.significand_) * b.significand_;  // 2^78 <= p < 2^80
    bool carry = (p >> 79) != 0;
    int shift = carry ? 40 : 39;
    int exponent = a.exponent_ + b.exponent_ - kBias + (carry ? 1 : 0);
    // Keep 48 bits (40 + 8 guard bits) in 64 and fold the rest into the sticky bit.
    int drop = shift - 8;
    bool sticky = (p & ((Wide{1} << drop) - 1)) != 0;
    auto bits = static_cast<std::uint64_t>(p >> drop);
    return RoundAndPack(negative, exponent, bits, 8, sticky);
  }

  static constexpr Real48 Divide(const Real48& a, const Real48& b) {
    bool negative = a.negative_ != b.negative_;
    if (b.isZero()) return Largest(negative);
    if (a.isZero()) return Real48();
    // (a << 63) / b: the quotient lies between 2^62 and 2^64, so one 128-by-64 division does.
    std::uint64_t q = 0, remainder = 0;
#if defined(__x86_64__)
    if (!std::is_constant_evaluated()) {
      __asm__("divq %4" : "=a"(q), "=d"(remainder) : "a"(a.significand_ << 63), "d"(a.significand_ >> 1), "rm"(b.significand_));
    } else
#endif
    {
      Wide dividend = static_cast<Wide>(a.significand_) << 63;
      q = static_cast<std::uint64_t>(dividend / b.significand_);
      remainder = static_cast<std::uint64_t>(dividend % b.significand_);
    }
    bool sticky = remainder != 0;
    bool carry = (q >> 63) != 0;
    int exponent = a.exponent_ - b.exponent_ + kBias - 1 + (carry ? 1 : 0);
    return RoundAndPack(negative, exponent, q, carry ? 24 : 23, sticky);
  }

  constexpr std::int32_t ToInteger(bool roundHalfAway) const {
    if (isZero()) return 0;
    // value = significand * 2^(exponent - kBias - 39)
    int shift = kBias + kFractionBits - exponent_;
    std::uint64_t magnitude;
    if (shift <= 0) {
      return negative_ ? INT32_MIN : INT32_MAX;  // at least 2^39
    } else if (shift > 40) {
      magnitude = 0;  // below one half
    } else {
      magnitude = significand_ >> shift;
      if (roundHalfAway && ((significand_ >> (shift - 1)) & 1)) ++magnitude;
    }
    if (negative_) return magnitude > std::uint64_t{1} << 31 ? INT32_MIN : static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(magnitude);
  }
};

}  // namespace platform
