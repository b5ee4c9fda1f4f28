// Bridges between the two real types for tests: Real48 read as long double, and long double
// rounded to the 48-bit format with a note whether it lay within a hair of a tie.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/real48.h"
#include "platform/real_hw.h"

namespace viewtest {

inline long double ToLongDouble(const platform::Real48& r) {
  if (r.isZero()) return 0.0L;
  long double v = std::ldexp(static_cast<long double>(r.significand()), r.biasedExponent() - platform::Real48::kBias - 39);
  return r.negative() ? -v : v;
}
inline long double ToLongDouble(const platform::RealHw& r) { return r.value(); }

struct Rounded {
  platform::Real48 value;
  bool nearTie;  // the 24 bits below the kept 40 are within `slack` of exactly one half
};

// Nearest, ties to even; the value must lie in the format's range. `errorSign` is the sign of
// (exact result - v) when v is itself a rounded result and that sign is known, else 0; it settles
// a v that lies exactly on a tie.
inline Rounded RoundTo48(long double v, std::int64_t slack, int errorSign = 0) {
  if (v == 0.0L) return {platform::Real48(), false};
  int e = 0;
  long double m = std::frexp(std::fabs(v), &e);  // [0.5, 1)
  auto bits = static_cast<std::uint64_t>(std::ldexp(m, 64));
  std::uint64_t q = bits >> 24;
  auto rest = static_cast<std::int64_t>(bits & 0xFFFFFF);
  const std::int64_t half = 0x800000;
  bool nearTie = std::llabs(rest - half) <= slack;
  const bool awayFromZero = errorSign != 0 && ((errorSign > 0) == (v > 0));
  if (rest > half || (rest == half && (errorSign != 0 ? awayFromZero : (q & 1) != 0))) ++q;
  int biased = e + 128;
  if (q >> 40) {
    q >>= 1;
    ++biased;
  }
  return {platform::Real48::FromFields(v < 0, biased, q), nearTie};
}

}  // namespace viewtest
