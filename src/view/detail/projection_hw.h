// The projection on the hardware real, decided in double precision where it can be.
//
// The picture only needs the two rounded screen coordinates. The eye point, the perspective
// factor and its two products are computed here in double precision from the matrix rounded
// to double, and that result stands for the long double computation wherever both are known to
// land strictly inside the same rounding interval. In the ranges checked here (world
// coordinates up to 1024, rotation entries up to 1, distance up to 8191, depth at least 17) the
// double products lie within 1.3e-7 of the exact ones (at most 4 units of 2^-53 per sum over
// |X|+|Y|+|Z| in the eye point, the matrix rounding included, amplified by at most 8191/17
// through the factor, and two more roundings for the factor and the product) and the long
// double products, with at least as many bits, no farther. So a double product at least 2^-16
// away from every half rounds as the long double one does. Everything else, and every product
// that close to a half, goes the long double way. The result is therefore always the long
// double one.
//
// The double computation runs two points at a time in SSE2 registers: a point's across and down
// coordinates side by side, and a cube's corners in pairs that differ only in X. Without SSE2
// every point takes the long double way.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/real_hw.h"
#include "view/detail/projection.h"

namespace view {

class HwProjector {
 public:
  void Build(const Matrix3<platform::RealHw>& m) {
    usable_ = true;
    for (const platform::RealHw* e : {&m.m11, &m.m12, &m.m13, &m.m21, &m.m22, &m.m31, &m.m32, &m.m33}) {
      // Also false for a NaN.
      if (!(std::fabs(e->value()) <= 1.0L)) usable_ = false;
    }
#if defined(__SSE2__)
    auto d = [](const platform::RealHw& r) { return static_cast<double>(r.value()); };
    m11_ = d(m.m11);
    m12_ = d(m.m12);
    m13_ = d(m.m13);
    acrossDownX_ = _mm_set_pd(d(m.m31), d(m.m21));
    acrossDownY_ = _mm_set_pd(d(m.m32), d(m.m22));
    acrossDownZ_ = _mm_set_pd(d(m.m33), 0.0);
    const platform::RealHw* entries[8] = {&m.m11, &m.m12, &m.m13, &m.m21, &m.m22, &m.m31, &m.m32, &m.m33};
    for (int n = 0; n < 8; ++n) both_[n] = _mm_set1_pd(d(*entries[n]));
#else
    usable_ = false;
#endif
  }

  void Project(const Matrix3<platform::RealHw>& m, std::int16_t cellStep, std::uint16_t distance, std::int16_t zoom,
               std::int16_t centreX, std::int16_t centreY, std::int16_t i, std::int16_t j, std::int16_t k,
               std::int8_t di, std::int8_t dj, std::int8_t dk, std::int16_t& sx, std::int16_t& sy) {
    const WorldPoint w = WorldPointOf(cellStep, zoom, i, j, k, di, dj, dk);
#if defined(__SSE2__)
    if (usable_ && InRange(w.x) && InRange(w.y) && InRange(w.z) && distance <= kMaxDistance) {
      const double x = w.x, y = w.y, z = w.z, d = distance;
      const double depth = d - ((x * m11_ + y * m12_) + z * m13_);
      if (depth >= kMinDepth) {
        // ry + Z * 0 is ry itself.
        const __m128d acrossDown =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(x), acrossDownX_), _mm_mul_pd(_mm_set1_pd(y), acrossDownY_)),
                       _mm_mul_pd(_mm_set1_pd(z), acrossDownZ_));
        // distance * r / depth: the factor's division and its product in either order.
        const __m128d products = _mm_div_pd(_mm_mul_pd(_mm_set1_pd(d), acrossDown), _mm_set1_pd(depth));
        const __m128i units = Units(products);
        const __m128i screen = ScreenWords(units, _mm_set_epi32(0, 0, centreY, centreX));
        if ((_mm_movemask_epi8(Safe(screen)) & 0xFF) == 0xFF) {
          sx = static_cast<std::int16_t>(_mm_cvtsi128_si32(screen) >> 16);
          sy = static_cast<std::int16_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(screen, 1)) >> 16);
          return;
        }
      }
    }
#endif
    ++undecided_;
    ProjectWorldPoint(m, w, distance, centreX, centreY, sx, sy);
  }

  // All eight corners of cell (x, y, z), 1-based, shrunk by `spacing` on every side. Each corner
  // is the point Project gives for its grid point and offsets.
  void ProjectCell(const Matrix3<platform::RealHw>& m, std::int16_t cellStep, std::uint16_t distance, std::int16_t zoom,
                   std::int16_t centreX, std::int16_t centreY, std::int16_t x, std::int16_t y, std::int16_t z,
                   std::int8_t spacing, CellCornerPoints& out) {
    const auto n = static_cast<std::int8_t>(-spacing);
    // The low and the high world coordinate along each axis; along Z the low one is the cell's
    // upper layer (k = z, offset +spacing).
    const WorldPoint lo = WorldPointOf(cellStep, zoom, static_cast<std::int16_t>(x - 1), static_cast<std::int16_t>(y - 1),
                                       z, spacing, spacing, spacing);
    const WorldPoint hi = WorldPointOf(cellStep, zoom, x, y, static_cast<std::int16_t>(z - 1), n, n, n);
    // Pair p holds corners 2p (low X) and 2p + 1 (high X); its Y is the high one when bit 0 of p
    // is set, its Z when bit 1 is.
    unsigned decided = 0;  // bit c: corner c is done
#if defined(__SSE2__)
    if (usable_ && InRange(lo.x) && InRange(lo.y) && InRange(lo.z) && InRange(hi.x) && InRange(hi.y) &&
        InRange(hi.z) && distance <= kMaxDistance) {
      const __m128d xs = _mm_set_pd(hi.x, lo.x);
      const __m128d x1 = _mm_mul_pd(xs, both_[k11]), x2 = _mm_mul_pd(xs, both_[k21]), x3 = _mm_mul_pd(xs, both_[k31]);
      // The first sums over X and Y of the three eye coordinates, per Y; the Z products per Z.
      __m128d s1[2], s2[2], s3[2], z1[2], z3[2];
      const std::int16_t ys[2] = {lo.y, hi.y}, zs[2] = {lo.z, hi.z};
      for (int h = 0; h < 2; ++h) {
        const __m128d yv = _mm_set1_pd(ys[h]), zv = _mm_set1_pd(zs[h]);
        s1[h] = _mm_add_pd(x1, _mm_mul_pd(yv, both_[k12]));
        s2[h] = _mm_add_pd(x2, _mm_mul_pd(yv, both_[k22]));
        s3[h] = _mm_add_pd(x3, _mm_mul_pd(yv, both_[k32]));
        z1[h] = _mm_mul_pd(zv, both_[k13]);
        z3[h] = _mm_mul_pd(zv, both_[k33]);
      }
      const __m128d d = _mm_set1_pd(distance);
      __m128d depth[4];
      for (int p = 0; p < 4; ++p) depth[p] = _mm_sub_pd(d, _mm_add_pd(s1[p & 1], z1[p >> 1]));
      const __m128d nearest = _mm_min_pd(_mm_min_pd(depth[0], depth[1]), _mm_min_pd(depth[2], depth[3]));
      if (_mm_movemask_pd(_mm_cmpge_pd(nearest, _mm_set1_pd(kMinDepth))) == 3) {
        __m128i across[2], down[2];
        for (int q = 0; q < 2; ++q) {
          // Pairs 2q and 2q + 1, four corners.
          __m128d a[2], b[2];
          for (int r = 0; r < 2; ++r) {
            const int p = 2 * q + r;
            const __m128d f = _mm_div_pd(d, depth[p]);
            a[r] = _mm_mul_pd(f, s2[p & 1]);
            b[r] = _mm_mul_pd(f, _mm_add_pd(s3[p & 1], z3[p >> 1]));
          }
          across[q] = ScreenWords(Units(a[0], a[1]), _mm_set1_epi32(centreX));
          down[q] = ScreenWords(Units(b[0], b[1]), _mm_set1_epi32(centreY));
        }
        // The screen words sit in the upper halves of the lanes, sign-extended by the shift, so
        // the pack keeps them whole.
        const __m128i xs16 = _mm_packs_epi32(_mm_srai_epi32(across[0], 16), _mm_srai_epi32(across[1], 16));
        const __m128i ys16 = _mm_packs_epi32(_mm_srai_epi32(down[0], 16), _mm_srai_epi32(down[1], 16));
        static_assert(sizeof(CellCornerPoints) == 32, "eight points of two 16-bit words");
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out.at[0]), _mm_unpacklo_epi16(xs16, ys16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out.at[4]), _mm_unpackhi_epi16(xs16, ys16));
        // Four bits per corner, all set when both its words are safe.
        const unsigned safe =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(Safe(across[0]), Safe(down[0])))) |
            static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(Safe(across[1]), Safe(down[1])))) << 16;
        if (safe == 0xFFFFFFFFu) return;
        for (int c = 0; c < 8; ++c) decided |= (safe >> (4 * c) & 1) << c;
      }
    }
#endif
    for (int c = 0; c < 8; ++c) {
      if (decided >> c & 1) continue;
      const int p = c >> 1;
      const WorldPoint w{(c & 1) ? hi.x : lo.x, (p & 1) ? hi.y : lo.y, (p & 2) ? hi.z : lo.z};
      ++undecided_;
      ProjectWorldPoint(m, w, distance, centreX, centreY, out.at[c].x, out.at[c].y);
    }
  }

  // Points that needed the long double computation since the start, for tests.
  std::uint64_t undecided() const { return undecided_; }

 private:
  static constexpr int kMaxCoordinate = 1024;
  static constexpr std::uint16_t kMaxDistance = 8191;
  static constexpr double kMinDepth = 17.0;

  static bool InRange(std::int16_t v) { return v <= kMaxCoordinate && v >= -kMaxCoordinate; }

  // Out of line: the decided way keeps its registers to itself.
#if defined(__GNUC__)
  __attribute__((noinline, cold))
#endif
  static void ProjectWorldPoint(const Matrix3<platform::RealHw>& m, const WorldPoint& w, std::uint16_t distance,
                                std::int16_t centreX, std::int16_t centreY, std::int16_t& sx, std::int16_t& sy) {
    const EyePoint<platform::RealHw> e = EyePointOf(m, w);
    FinishProjection(e.rx, e.ry, e.rz, distance, centreX, centreY, sx, sy);
  }

#if defined(__SSE2__)
  enum { k11, k12, k13, k21, k22, k31, k32, k33 };

  // A product in units of 2^-16, rounded to a whole unit, modulo 2^32: the low word of
  // v + 1.5 * 2^36, whose last mantissa bit is worth 2^-16 (|v| < 2^35).
  static __m128d UnitsOf(__m128d v) { return _mm_add_pd(v, _mm_set1_pd(103079215104.0)); }
  // The units of both lanes in the low two 32-bit lanes.
  static __m128i Units(__m128d v) {
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(UnitsOf(v)), _mm_setzero_ps(), _MM_SHUFFLE(2, 0, 2, 0)));
  }
  // The units of four lanes, a's two first.
  static __m128i Units(__m128d a, __m128d b) {
    return _mm_castps_si128(
        _mm_shuffle_ps(_mm_castpd_ps(UnitsOf(a)), _mm_castpd_ps(UnitsOf(b)), _MM_SHUFFLE(2, 0, 2, 0)));
  }
  // units + 2^15 + 1 + centre * 2^16: the upper half of each lane is the product rounded half
  // up, plus the centre, modulo 2^16, whenever the lower half (the fraction, moved by one unit)
  // is at least 3; see Safe.
  static __m128i ScreenWords(__m128i units, __m128i centre) {
    return _mm_add_epi32(units, _mm_add_epi32(_mm_slli_epi32(centre, 16), _mm_set1_epi32(0x8001)));
  }
  // All ones in the lanes whose product lies at least one unit, 2^-16, inside its rounding
  // interval (in whichever direction the unit itself was rounded): there the long double
  // product rounds to the same whole number. A lane that was a NaN or too large for the units
  // only passes where the depth check has already sent the point the long double way.
  static __m128i Safe(__m128i screen) {
    return _mm_cmpgt_epi32(_mm_and_si128(screen, _mm_set1_epi32(0xFFFF)), _mm_set1_epi32(2));
  }

  double m11_ = 0, m12_ = 0, m13_ = 0;
  __m128d acrossDownX_{}, acrossDownY_{}, acrossDownZ_{};  // (m21, m31), (m22, m32), (0, m33)
  __m128d both_[8]{};  // each entry in both lanes, in the order of the enum
#endif
  bool usable_ = false;
  std::uint64_t undecided_ = 0;
};

}  // namespace view
