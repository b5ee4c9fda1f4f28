// RealHw: the real of vexa3d87, the same operations as Real48 carried out by the floating-point
// unit on long double (the x87 extended type on x86; double where there is none).
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace platform {

class RealHw {
 public:
  constexpr RealHw() = default;
  constexpr RealHw(std::int32_t value) : value_(static_cast<long double>(value)) {}  // NOLINT: as Real48

  // The hardware value, for tests that compare the two real types.
  static constexpr RealHw FromLongDouble(long double v) {
    RealHw r;
    r.value_ = v;
    return r;
  }
  constexpr long double value() const { return value_; }

  static constexpr RealHw Pi() { return FromLongDouble(3.141592653589793238462643383279502884L); }

  constexpr RealHw operator-() const { return FromLongDouble(-value_); }
  friend constexpr RealHw operator+(RealHw a, RealHw b) { return FromLongDouble(a.value_ + b.value_); }
  friend constexpr RealHw operator-(RealHw a, RealHw b) { return FromLongDouble(a.value_ - b.value_); }
  friend constexpr RealHw operator*(RealHw a, RealHw b) { return FromLongDouble(a.value_ * b.value_); }
  friend constexpr RealHw operator/(RealHw a, RealHw b) { return FromLongDouble(a.value_ / b.value_); }
  constexpr RealHw& operator+=(RealHw b) { return *this = *this + b; }
  constexpr RealHw& operator-=(RealHw b) { return *this = *this - b; }
  constexpr RealHw& operator*=(RealHw b) { return *this = *this * b; }
  constexpr RealHw& operator/=(RealHw b) { return *this = *this / b; }

  friend constexpr bool operator==(RealHw a, RealHw b) { return a.value_ == b.value_; }
  friend constexpr std::partial_ordering operator<=>(RealHw a, RealHw b) { return a.value_ <=> b.value_; }

  // Toward zero; beyond the 32-bit range the result saturates, as Real48's does (a NaN gives 0).
  friend std::int32_t Trunc(RealHw r) { return ToInteger(r.value_, false); }
  // Halves away from zero.
  friend std::int32_t Round(RealHw r) { return ToInteger(r.value_, true); }
  friend RealHw Abs(RealHw r) { return FromLongDouble(std::fabs(r.value_)); }
  friend RealHw Sin(RealHw r) { return FromLongDouble(std::sin(r.value_)); }
  friend RealHw Cos(RealHw r) { return FromLongDouble(std::cos(r.value_)); }

 private:
  long double value_ = 0;

  // In the unit's own rounding mode (nearest, ties to even), |v| < 2^31.
  static std::int64_t RoundToEven(long double v) {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    if constexpr (std::numeric_limits<long double>::digits == 64) {
      std::int64_t n;
      __asm__("fistpll %0" : "=m"(n) : "t"(v) : "st");
      return n;
    }
#endif
    return std::lrint(v);
  }

  // A cast to an integer makes the x87 switch its rounding mode for every truncation, which
  // stalls it; the projection rounds twice per point. So the unit rounds in its own mode (to
  // nearest, ties to even) and the result is moved by one where that differs from the rule.
  static std::int32_t ToInteger(long double v, bool roundHalfAway) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0L) return INT32_MIN;
    if (v >= 2147483647.0L) return INT32_MAX;
    std::int64_t n = RoundToEven(v);
    long double rest = v - static_cast<long double>(n);
    if (roundHalfAway) {
      if (rest == 0.5L && v > 0) ++n;
      if (rest == -0.5L && v < 0) --n;
    } else {
      if (rest < 0 && v > 0) --n;
      if (rest > 0 && v < 0) ++n;
    }
    return static_cast<std::int32_t>(n);
  }
};

}  // namespace platform
