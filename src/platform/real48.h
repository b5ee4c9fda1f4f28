// Real48: the software real of vexa3d. The classic 6-byte real: one sign bit, an 8-bit exponent
// biased by 129 (0 means zero) and a 39-bit fraction behind a hidden leading 1, so 40 significant
// bits. Every operation rounds to nearest (ties to even) and is done in integer arithmetic only:
// vexa3d runs its real arithmetic without a floating-point unit.
//
// In memory a value is one 64-bit word: the 40-bit significand with its hidden bit in bits 0..39,
// the biased exponent in bits 40..47 and the sign in bit 48, so that the projection's tables stay
// small and the magnitude compares as one integer. ToBytes/FromBytes give the 6-byte layout.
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
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                       : static_cast<std::uint64_t>(value);
    int top = 63 - std::countl_zero(magnitude);
    bits_ = Word(negative, kBias + top, magnitude << (kFractionBits - top));
  }

  // The packed layout: byte 0 the biased exponent, bytes 1..5 the fraction from its lowest byte
  // up, the sign in the top bit of byte 5. An exponent byte of 0 reads as zero whatever follows.
  static Real48 FromBytes(const std::array<std::uint8_t, 6>& bytes);
  std::array<std::uint8_t, 6> ToBytes() const;

  // Fields, for tests and for the packed form. significand() includes the hidden bit (0 for zero).
  constexpr bool negative() const { return (bits_ >> kSignShift) != 0; }
  constexpr int biasedExponent() const { return static_cast<int>((bits_ >> kExponentShift) & 0xFF); }
  constexpr std::uint64_t significand() const { return bits_ & kSignificandMask; }
  constexpr bool isZero() const { return bits_ == 0; }
  // Builds a value from sign, biased exponent 1..255 and a significand with the hidden bit set;
  // anything else gives zero.
  static constexpr Real48 FromFields(bool negative, int biasedExponent, std::uint64_t significand) {
    Real48 r;
    if (biasedExponent < 1 || biasedExponent > 255 || significand < kHiddenBit || significand >= kSignificandLimit) return r;
    r.bits_ = Word(negative, biasedExponent, significand);
    return r;
  }
  static constexpr Real48 Largest(bool negative) { return FromFields(negative, 255, kSignificandLimit - 1); }

  // pi rounded to the format.
  static Real48 Pi();

  constexpr Real48 operator-() const {
    Real48 r = *this;
    if (!r.isZero()) r.bits_ ^= std::uint64_t{1} << kSignShift;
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

  friend constexpr bool operator==(const Real48& a, const Real48& b) { return a.bits_ == b.bits_; }
  friend constexpr std::strong_ordering operator<=>(const Real48& a, const Real48& b) {
    if (a.negative() != b.negative()) return a.negative() ? std::strong_ordering::less : std::strong_ordering::greater;
    std::strong_ordering magnitude = a.Magnitude() <=> b.Magnitude();
    return a.negative() ? 0 <=> magnitude : magnitude;
  }

  // Toward zero; results beyond the 32-bit range saturate.
  friend constexpr std::int32_t Trunc(const Real48& r) { return r.ToInteger(false); }
  // To the nearest integer, halves away from zero; results beyond the 32-bit range saturate.
  friend constexpr std::int32_t Round(const Real48& r) { return r.ToInteger(true); }
  friend constexpr Real48 Abs(const Real48& r) {
    Real48 a = r;
    a.bits_ = a.Magnitude();
    return a;
  }
  // Of an angle in radians, correct to the last bit but for rare cases within a hair of a tie.
  friend Real48 Sin(const Real48& r);
  friend Real48 Cos(const Real48& r);

 private:
  __extension__ using Wide = unsigned __int128;

  static constexpr int kExponentShift = 40;
  static constexpr int kSignShift = 48;
  static constexpr std::uint64_t kSignificandMask = kSignificandLimit - 1;
  static constexpr std::uint64_t kMagnitudeMask = (std::uint64_t{1} << kSignShift) - 1;

  std::uint64_t bits_ = 0;  // 0 is zero, the only zero

  static constexpr std::uint64_t Word(bool negative, int biasedExponent, std::uint64_t significand) {
    return significand | (static_cast<std::uint64_t>(biasedExponent) << kExponentShift) |
           (static_cast<std::uint64_t>(negative) << kSignShift);
  }
  // Exponent and significand: ordered as the magnitudes are.
  constexpr std::uint64_t Magnitude() const { return bits_ & kMagnitudeMask; }

  // mask all ones: x, else y; written with masks so that it stays free of branches.
  static constexpr std::uint64_t Select(std::uint64_t mask, std::uint64_t x, std::uint64_t y) {
    return (x & mask) | (y & ~mask);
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
    r.bits_ = Word(negative, exponent, significand);
    return r;
  }

  // Written to compile to conditional moves rather than branches where the operands decide: the
  // projection adds values of every sign and size, and mispredicted branches would cost more
  // than the arithmetic.
  static constexpr Real48 Add(const Real48& a, const Real48& b, bool subtract) {
    const bool aNegative = a.negative();
    const bool bNegative = b.negative() != (subtract && !b.isZero());
    const std::uint64_t keyA = a.Magnitude();
    const std::uint64_t keyB = b.Magnitude();
    const std::uint64_t swap = keyA < keyB ? ~std::uint64_t{0} : 0;
    const std::uint64_t bigKey = Select(swap, keyB, keyA);
    const std::uint64_t smallKey = Select(swap, keyA, keyB);
    const int bigExponent = static_cast<int>(bigKey >> 40);
    const int smallExponent = static_cast<int>(smallKey >> 40);
    const std::uint64_t bigSignificand = bigKey & (kSignificandLimit - 1);
    const std::uint64_t smallSignificand = smallKey & (kSignificandLimit - 1);
    const std::uint64_t signs = Select(swap, (std::uint64_t{bNegative} << 1) | aNegative,
                                       (std::uint64_t{aNegative} << 1) | bNegative);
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
    bool negative = a.negative() != b.negative();
    Wide p = static_cast<Wide>(a.significand()) * b.significand();  // 2^78 <= p < 2^80
    // Whether the product reached 2^79 is as likely as not: arithmetic on it, not a branch.
    const int carry = static_cast<int>(p >> 79);
    int exponent = a.biasedExponent() + b.biasedExponent() - kBias + carry;
    // Keep 48 bits (40 + 8 guard bits) in 64 and fold the rest (31 or 32 bits) into the sticky bit.
    const int drop = 31 + carry;
    bool sticky = (static_cast<std::uint64_t>(p) & ((std::uint64_t{1} << drop) - 1)) != 0;
    auto bits = static_cast<std::uint64_t>(p >> drop);
    return RoundAndPack(negative, exponent, bits, 8, sticky);
  }

  static constexpr Real48 Divide(const Real48& a, const Real48& b) {
    bool negative = a.negative() != b.negative();
    if (b.isZero()) return Largest(negative);
    if (a.isZero()) return Real48();
    // (a << 63) / b: the quotient lies between 2^62 and 2^64, so one 128-by-64 division does.
    const std::uint64_t dividendSignificand = a.significand(), divisor = b.significand();
    std::uint64_t q = 0, remainder = 0;
#if defined(__x86_64__)
    if (!std::is_constant_evaluated()) {
      __asm__("divq %4" : "=a"(q), "=d"(remainder) : "a"(dividendSignificand << 63), "d"(dividendSignificand >> 1), "rm"(divisor));
    } else
#endif
    {
      Wide dividend = static_cast<Wide>(dividendSignificand) << 63;
      q = static_cast<std::uint64_t>(dividend / divisor);
      remainder = static_cast<std::uint64_t>(dividend % divisor);
    }
    bool sticky = remainder != 0;
    bool carry = (q >> 63) != 0;
    int exponent = a.biasedExponent() - b.biasedExponent() + kBias - 1 + (carry ? 1 : 0);
    return RoundAndPack(negative, exponent, q, carry ? 24 : 23, sticky);
  }

  constexpr std::int32_t ToInteger(bool roundHalfAway) const {
    if (isZero()) return 0;
    // value = significand * 2^(exponent - kBias - 39)
    const int shift = kBias + kFractionBits - biasedExponent();
    const std::uint64_t significand = this->significand();
    std::uint64_t magnitude;
    if (shift <= 0) {
      return negative() ? INT32_MIN : INT32_MAX;  // at least 2^39
    } else if (shift > 40) {
      magnitude = 0;  // below one half
    } else {
      magnitude = significand >> shift;
      if (roundHalfAway && ((significand >> (shift - 1)) & 1)) ++magnitude;
    }
    if (negative()) return magnitude > std::uint64_t{1} << 31 ? INT32_MIN : static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(magnitude);
  }
};

}  // namespace platform
