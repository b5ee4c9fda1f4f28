// The projection on the software real, decided in exact integer arithmetic where it can be.
//
// The picture only needs the two rounded screen coordinates. The eye point, the perspective
// factor and its two products are computed here in fixed point (the matrix entries of the
// transform to 2^-44; everything else exact or nearly so, 2^-23 at the end), and that result
// stands for the 48-bit computation wherever both are known to land strictly inside the same
// rounding interval. The 48-bit computation itself carries an error below 2.2e-3 in the ranges
// checked here (world coordinates up to 1024, distance up to 8191, depth margin at least 16:
// at most 3 units of 2^-40 per sum over |X|+|Y|+|Z| in the eye point, amplified by at most
// 8191/16 through the factor), so a fixed-point product more than 2^-8 away from every half
// rounds as the 48-bit one does. Everything else, and every product that close to a half, goes
// the 48-bit way through the product tables. The result is therefore always the 48-bit one.
#pragma once

#include <cstdint>

#include "platform/real48.h"
#include "view/detail/projection.h"

namespace view {

class SoftProjector {
 public:
  void Build(const Matrix3<platform::Real48>& m, std::int16_t zoom, std::int16_t cellStep, std::uint8_t largestExtent) {
    tables_.Build(m, zoom, cellStep, largestExtent);
    m11_ = Fixed44(m.m11);
    m12_ = Fixed44(m.m12);
    m13_ = Fixed44(m.m13);
    m21_ = Fixed44(m.m21);
    m22_ = Fixed44(m.m22);
    m31_ = Fixed44(m.m31);
    m32_ = Fixed44(m.m32);
    m33_ = Fixed44(m.m33);
    usable_ = true;
    for (const platform::Real48* e : {&m.m11, &m.m12, &m.m13, &m.m21, &m.m22, &m.m31, &m.m32, &m.m33}) {
      if (Abs(*e) > platform::Real48(1)) usable_ = false;
    }
  }

  void Project(const Matrix3<platform::Real48>& m, std::int16_t cellStep, std::uint16_t distance, std::int16_t zoom,
               std::int16_t centreX, std::int16_t centreY, std::int16_t i, std::int16_t j, std::int16_t k,
               std::int8_t di, std::int8_t dj, std::int8_t dk, std::int16_t& sx, std::int16_t& sy) {
    const WorldPoint w = WorldPointOf(cellStep, zoom, i, j, k, di, dj, dk);
    std::int64_t px = 0, py = 0;
    if (Decide(w, distance, px, py)) {
      sx = static_cast<std::int16_t>(px + centreX);
      sy = static_cast<std::int16_t>(py + centreY);
      return;
    }
    ++undecided_;
    tables_.Project(m, cellStep, distance, zoom, centreX, centreY, i, j, k, di, dj, dk, sx, sy);
  }

  // Points that needed the 48-bit computation since the start, for tests.
  std::uint64_t undecided() const { return undecided_; }

 private:
  __extension__ using Wide = __int128;
  __extension__ using UWide = unsigned __int128;

  static constexpr int kFraction = 44;
  static constexpr int kMaxCoordinate = 1024;
  static constexpr std::uint16_t kMaxDistance = 8191;
  static constexpr std::int64_t kMinDepthMargin = std::int64_t{17} << kFraction;
  // 2^-8 in the 88-bit fraction of the products.
  static constexpr UWide kHalfWindow = UWide{1} << (2 * kFraction - 8);

  // m * 2^44, truncated toward zero, for |m| <= 1 (a rotation's entries; Build checks).
  static std::int64_t Fixed44(const platform::Real48& m) {
    if (m.isZero()) return 0;
    const int shift = m.biasedExponent() - platform::Real48::kBias - platform::Real48::kFractionBits + kFraction;
    std::uint64_t v = m.significand();
    if (shift >= 0) {
      v = shift > 5 ? 0 : v << shift;
    } else {
      v = shift <= -64 ? 0 : v >> -shift;
    }
    const auto s = static_cast<std::int64_t>(v);
    return m.negative() ? -s : s;
  }

  // The rounded product f * r, r in 2^-44 units and f in 2^-44 units, when it is safely away
  // from every half; false when it is not.
  static bool RoundedProduct(std::uint64_t f, std::int64_t r, std::int64_t& out) {
    const Wide p = static_cast<Wide>(r) * static_cast<Wide>(f);  // 2^-88 units
    const Wide shifted = p + (Wide{1} << (2 * kFraction - 1));   // halves move onto whole numbers
    const auto rest = static_cast<UWide>(shifted) & ((UWide{1} << (2 * kFraction)) - 1);
    if (rest <= kHalfWindow || rest >= (UWide{1} << (2 * kFraction)) - kHalfWindow) return false;
    out = static_cast<std::int64_t>(shifted >> (2 * kFraction));  // floor
    return true;
  }

  bool Decide(const WorldPoint& w, std::uint16_t distance, std::int64_t& px, std::int64_t& py) const {
    if (!usable_ || w.x > kMaxCoordinate || w.x < -kMaxCoordinate || w.y > kMaxCoordinate || w.y < -kMaxCoordinate ||
        w.z > kMaxCoordinate || w.z < -kMaxCoordinate || distance > kMaxDistance) {
      return false;
    }
    const std::int64_t rx = w.x * m11_ + w.y * m12_ + w.z * m13_;
    const std::int64_t ry = w.x * m21_ + w.y * m22_;
    const std::int64_t rz = w.x * m31_ + w.y * m32_ + w.z * m33_;
    const std::int64_t depth = (static_cast<std::int64_t>(distance) << kFraction) - rx;
    if (depth < kMinDepthMargin) return false;
    // f = distance / depth in 2^-44 units: distance * 2^88 / depth, below 2^57. The dividend's
    // high word (distance * 2^24) is below the divisor, so one 128-by-64 division does.
    const auto divisor = static_cast<std::uint64_t>(depth);
    std::uint64_t f = 0;
#if defined(__x86_64__)
    std::uint64_t remainder = 0;
    __asm__("divq %4" : "=a"(f), "=d"(remainder) : "a"(std::uint64_t{0}), "d"(static_cast<std::uint64_t>(distance) << 24), "rm"(divisor));
#else
    f = static_cast<std::uint64_t>((static_cast<UWide>(distance) << (2 * kFraction)) / divisor);
#endif
    return RoundedProduct(f, ry, px) && RoundedProduct(f, rz, py);
  }

  ProductTables<platform::Real48> tables_;
  std::int64_t m11_ = 0, m12_ = 0, m13_ = 0, m21_ = 0, m22_ = 0, m31_ = 0, m32_ = 0, m33_ = 0;
  bool usable_ = false;
  std::uint64_t undecided_ = 0;
};

}  // namespace view
