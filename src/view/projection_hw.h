// The projection on the hardware real, decided in double precision where it can be.
//
// The picture only needs the two rounded screen coordinates. The eye point, the perspective
// factor and its two products are computed here in double precision from the matrix rounded
// to double, and that result stands for the long double computation wherever both are known to
// land strictly inside the same rounding interval. In the ranges checked here (world
// coordinates up to 1024, rotation entries up to 1, distance up to 8191, depth at least 17) the
// double products lie within 1.3e-7 of the exact ones (at most 4 units of 2^-53 per sum over
// |X|+|Y|+|Z| in the eye point, the matrix rounding included, amplified by at most 8191/17
// through the factor) and the long double products, with at least as many bits, no farther, so
// a double product more than 2^-20 away from every half rounds as the long double one does.
// Everything else, and every product that close to a half, goes the long double way. The
// result is therefore always the long double one.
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
#include "view/projection.h"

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
    across_down_x_ = _mm_set_pd(d(m.m31), d(m.m21));
    across_down_y_ = _mm_set_pd(d(m.m32), d(m.m22));
    across_down_z_ = _mm_set_pd(d(m.m33), 0.0);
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
      const double x = w.x, y = w.y, z = w.z;
      const double rx = (x * m11_ + y * m12_) + z * m13_;
      // ry + Z * 0 is ry itself.
      const __m128d across_down =
          _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(x), across_down_x_), _mm_mul_pd(_mm_set1_pd(y), across_down_y_)),
                     _mm_mul_pd(_mm_set1_pd(z), across_down_z_));
      const double d = distance;
      const double depth = d - rx;
      __m128d safe = _mm_castsi128_pd(_mm_set1_epi32(depth >= kMinDepth ? -1 : 0));
      const __m128i rounded = _mm_castpd_si128(Rounded(_mm_mul_pd(_mm_set1_pd(d / depth), across_down), safe));
      if (_mm_movemask_pd(safe) == 3) {
        sx = static_cast<std::int16_t>(_mm_cvtsi128_si32(rounded) + centreX);
        sy = static_cast<std::int16_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(rounded, 2)) + centreY);
        return;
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
    // Pair p holds corners 2p (low X) and 2p + 1 (high X); its Y and Z are high when bit 0 and
    // bit 1 of p are set.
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
      __m128d across[4], down[4], safe[4];
      for (int p = 0; p < 4; ++p) {
        const int h = p & 1, v = p >> 1;
        const __m128d depth = _mm_sub_pd(d, _mm_add_pd(s1[h], z1[v]));
        safe[p] = _mm_cmpge_pd(depth, _mm_set1_pd(kMinDepth));
        const __m128d f = _mm_div_pd(d, depth);
        across[p] = Rounded(_mm_mul_pd(f, s2[h]), safe[p]);
        down[p] = Rounded(_mm_mul_pd(f, _mm_add_pd(s3[h], z3[v])), safe[p]);
      }
      StoreCorners(across, centreX, out.x);
      StoreCorners(down, centreY, out.y);
      const __m128d all = _mm_and_pd(_mm_and_pd(safe[0], safe[1]), _mm_and_pd(safe[2], safe[3]));
      if (_mm_movemask_pd(all) == 3) return;
      for (int p = 0; p < 4; ++p) decided |= static_cast<unsigned>(_mm_movemask_pd(safe[p])) << (2 * p);
    }
#endif
    for (int c = 0; c < 8; ++c) {
      if (decided >> c & 1) continue;
      const int p = c >> 1;
      const WorldPoint w{(c & 1) ? hi.x : lo.x, (p & 1) ? hi.y : lo.y, (p & 2) ? hi.z : lo.z};
      ++undecided_;
      ProjectWorldPoint(m, w, distance, centreX, centreY, out.x[c], out.y[c]);
    }
  }

  // Points that needed the long double computation since the start, for tests.
  std::uint64_t undecided() const { return undecided_; }

 private:
  static constexpr int kMaxCoordinate = 1024;
  static constexpr std::uint16_t kMaxDistance = 8191;
  static constexpr double kMinDepth = 17.0;
  // The largest distance from the nearest whole number that is safely not a half.
  static constexpr double kDecided = 0.5 - 1.0 / (1 << 20);

  static bool InRange(std::int16_t v) { return v <= kMaxCoordinate && v >= -kMaxCoordinate; }

  static void ProjectWorldPoint(const Matrix3<platform::RealHw>& m, const WorldPoint& w, std::uint16_t distance,
                                std::int16_t centreX, std::int16_t centreY, std::int16_t& sx, std::int16_t& sy) {
    const EyePoint<platform::RealHw> e = EyePointOf(m, w);
    FinishProjection(e.rx, e.ry, e.rz, distance, centreX, centreY, sx, sy);
  }

#if defined(__SSE2__)
  enum { k11, k12, k13, k21, k22, k31, k32, k33 };

  // v + 1.5 * 2^52, whose low 32 bits hold v converted to a whole number (|v| < 2^31). A lane
  // of `safe` is cleared unless v lies within kDecided of that whole number, which is then its
  // nearest one and its rounding either way, whatever mode the addition rounded in. The depth
  // check keeps |v| below 2^21 in every lane it leaves set; a NaN clears its lane.
  static __m128d Rounded(__m128d v, __m128d& safe) {
    const __m128d shift = _mm_set1_pd(6755399441055744.0);
    const __m128d t = _mm_add_pd(v, shift);
    const __m128d rest = _mm_sub_pd(v, _mm_sub_pd(t, shift));
    const __m128d size = _mm_andnot_pd(_mm_set1_pd(-0.0), rest);
    safe = _mm_and_pd(safe, _mm_cmplt_pd(size, _mm_set1_pd(kDecided)));
    return t;
  }

  // The whole numbers in four pairs from Rounded, each plus `centre` modulo 2^16, in pair order.
  static void StoreCorners(const __m128d t[4], std::int16_t centre, std::int16_t* out) {
    const __m128i c = _mm_set1_epi32(centre);
    auto lowWords = [&c](__m128d a, __m128d b) {
      const __m128i v = _mm_add_epi32(
          _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(a), _mm_castpd_ps(b), _MM_SHUFFLE(2, 0, 2, 0))), c);
      // Sign-extended low halves, so that the pack below wraps instead of saturating.
      return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(lowWords(t[0], t[1]), lowWords(t[2], t[3])));
  }

  double m11_ = 0, m12_ = 0, m13_ = 0;
  __m128d across_down_x_{}, across_down_y_{}, across_down_z_{};  // (m21, m31), (m22, m32), (0, m33)
  __m128d both_[8]{};  // each entry in both lanes, in the order of the enum
#endif
  bool usable_ = false;
  std::uint64_t undecided_ = 0;
};

}  // namespace view
