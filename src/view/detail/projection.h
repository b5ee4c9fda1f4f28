// The arithmetic of the view transform and of the perspective projection, written once over the
// real type R so that the program instantiates it with platform::Real and a test can instantiate
// Real48 and RealHw side by side in one binary.
//
// The projection is called eight times per cube. For the software real, ProductTables looks the
// products of world coordinates with the matrix entries up in tables built once per transform
// and caches the first sum of each eye coordinate per (X, Y); a table entry is the very product
// (or sum) the projection would compute, from the same operands with the same rounding, and every
// sum is still taken in its fixed order, so the tables change the speed and never a result.
// (projection_soft.h decides most points even faster and hands the rest to these tables.)
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "view/detail/cell_corners.h"

namespace view {

template <class R>
struct Matrix3 {
  R m11, m12, m13;
  R m21, m22, m23;
  R m31, m32, m33;
};

template <class R>
struct ViewTransformT {
  std::uint8_t largestExtent = 0;
  std::int16_t cellStep = 0;
  Matrix3<R> matrix{};
};

// Scale and rotation from the settings and the extents.
template <class R>
ViewTransformT<R> ComputeViewTransformWith(std::int16_t zoom, std::int16_t turnAngle, std::int16_t tiltAngle,
                                           std::uint8_t extentX, std::uint8_t extentY, std::uint8_t extentZ) {
  ViewTransformT<R> t;
  t.largestExtent = std::max({extentX, extentY, extentZ});
  t.cellStep = static_cast<std::int16_t>(Trunc(R(zoom) / (R(t.largestExtent) / R(2))));
  R a1 = R(turnAngle) * R::Pi() / R(180);
  R a2 = R(tiltAngle) * R::Pi() / R(180);
  R c1 = Cos(a1), s1 = Sin(a1), c2 = Cos(a2), s2 = Sin(a2);
  Matrix3<R>& m = t.matrix;
  m.m11 = c1 * c2;
  m.m12 = -s1 * c2;
  m.m13 = -s2;
  m.m21 = s1;
  m.m22 = c1;
  m.m23 = R(0);
  m.m31 = c1 * s2;
  m.m32 = -s1 * s2;
  m.m33 = c2;
  return t;
}

// World point of a grid point, in 16-bit arithmetic (wrapping as 16-bit sums do).
struct WorldPoint {
  std::int16_t x, y, z;
};

inline WorldPoint WorldPointOf(std::int16_t cellStep, std::int16_t zoom, std::int16_t i, std::int16_t j,
                               std::int16_t k, std::int8_t di, std::int8_t dj, std::int8_t dk) {
  return {static_cast<std::int16_t>(i * cellStep - zoom + di), static_cast<std::int16_t>(j * cellStep - zoom + dj),
          static_cast<std::int16_t>(zoom - k * cellStep + dk)};
}

// Eye point to screen point: perspective factor, then rounding halves away from zero, then the
// centre added modulo 2^16.
template <class R>
inline void FinishProjection(const R& rx, const R& ry, const R& rz, std::uint16_t distance, std::int16_t centreX,
                             std::int16_t centreY, std::int16_t& sx, std::int16_t& sy) {
  R d(distance);
  R f = d / (d - rx);
  // Unsigned, so a rounded product that saturated near the eye still wraps instead of overflowing.
  sx = static_cast<std::int16_t>(static_cast<std::uint32_t>(Round(f * ry)) + static_cast<std::uint32_t>(centreX));
  sy = static_cast<std::int16_t>(static_cast<std::uint32_t>(Round(f * rz)) + static_cast<std::uint32_t>(centreY));
}

template <class R>
struct EyePoint {
  R rx, ry, rz;  // depth toward the eye, right on the screen, down on the screen
};

// m23 is 0 and takes no part.
template <class R>
EyePoint<R> EyePointOf(const Matrix3<R>& m, const WorldPoint& w) {
  R x(w.x), y(w.y), z(w.z);
  return {(x * m.m11 + y * m.m12) + z * m.m13, x * m.m21 + y * m.m22, (x * m.m31 + y * m.m32) + z * m.m33};
}

// The projection with every product computed on the spot.
template <class R>
void ProjectPointDirect(const Matrix3<R>& m, std::int16_t cellStep, std::uint16_t distance, std::int16_t zoom,
                        std::int16_t centreX, std::int16_t centreY, std::int16_t i, std::int16_t j, std::int16_t k,
                        std::int8_t di, std::int8_t dj, std::int8_t dk, std::int16_t& sx, std::int16_t& sy) {
  EyePoint<R> e = EyePointOf(m, WorldPointOf(cellStep, zoom, i, j, k, di, dj, dk));
  FinishProjection(e.rx, e.ry, e.rz, distance, centreX, centreY, sx, sy);
}

// Products of every world coordinate of a window with the matrix entries each axis meets, and a
// cache of the sums over X and Y: a cube's corners share their (X, Y) with the cubes above and
// below, so a whole picture meets each pair many times.
template <class R>
class ProductTables {
 public:
  static constexpr int kCapacity = 1024;
  static constexpr int kPairSlotBits = 12;

  // Covers the world coordinates that grid indices 0..largestExtent and offsets up to
  // kOffsetReach produce at this zoom and step (clamped to the capacity; points outside are
  // projected directly).
  void Build(const Matrix3<R>& m, std::int16_t zoom, std::int16_t cellStep, std::uint8_t largestExtent) {
    int span = largestExtent * cellStep;
    int lo = std::min({-zoom, zoom - span, span - zoom, static_cast<int>(zoom)}) - kOffsetReach;
    int hi = std::max({-zoom, zoom - span, span - zoom, static_cast<int>(zoom)}) + kOffsetReach;
    lo = std::max(lo, -32768);
    hi = std::min(hi, 32767);
    lo_ = lo;
    count_ = std::min(hi - lo + 1, kCapacity);
    for (int n = 0; n < count_; ++n) {
      R v(lo + n);
      xs_[n] = {v * m.m11, v * m.m21, v * m.m31};
      ys_[n] = {v * m.m12, v * m.m22, v * m.m32};
      zs_[n] = {v * m.m13, v * m.m33};
    }
    for (PairSums& p : pairs_) p.key = kNoPair;
  }

  void Project(const Matrix3<R>& m, std::int16_t cellStep, std::uint16_t distance, std::int16_t zoom,
               std::int16_t centreX, std::int16_t centreY, std::int16_t i, std::int16_t j, std::int16_t k,
               std::int8_t di, std::int8_t dj, std::int8_t dk, std::int16_t& sx, std::int16_t& sy) {
    WorldPoint w = WorldPointOf(cellStep, zoom, i, j, k, di, dj, dk);
    unsigned xi = static_cast<unsigned>(w.x - lo_);
    unsigned yi = static_cast<unsigned>(w.y - lo_);
    unsigned zi = static_cast<unsigned>(w.z - lo_);
    unsigned n = static_cast<unsigned>(count_);
    if (xi >= n || yi >= n || zi >= n) {
      ProjectPointDirect(m, cellStep, distance, zoom, centreX, centreY, i, j, k, di, dj, dk, sx, sy);
      return;
    }
    const std::uint32_t key = (xi << 16) | yi;
    PairSums& pair = pairs_[(key * 0x9E3779B1u) >> (32 - kPairSlotBits)];
    if (pair.key != key) {
      const XProducts& xp = xs_[xi];
      const YProducts& yp = ys_[yi];
      pair = {key, xp.m11 + yp.m12, xp.m21 + yp.m22, xp.m31 + yp.m32};
    }
    const ZProducts& zp = zs_[zi];
    R rx = pair.depth + zp.m13;
    R rz = pair.down + zp.m33;
    FinishProjection(rx, pair.across, rz, distance, centreX, centreY, sx, sy);
  }

 private:
  // The offsets the scene uses (cell spacing up to 6, the frame's 4); larger ones are rare
  // enough to be projected directly.
  static constexpr int kOffsetReach = 8;
  static constexpr std::uint32_t kNoPair = ~std::uint32_t{0};
  struct XProducts {
    R m11, m21, m31;
  };
  struct YProducts {
    R m12, m22, m32;
  };
  struct ZProducts {
    R m13, m33;
  };
  // X*m11 + Y*m12, X*m21 + Y*m22 and X*m31 + Y*m32: the first sums of rx, ry and rz.
  struct PairSums {
    std::uint32_t key;
    R depth, across, down;
  };
  int lo_ = 0;
  int count_ = 0;
  std::array<XProducts, kCapacity> xs_{};
  std::array<YProducts, kCapacity> ys_{};
  std::array<ZProducts, kCapacity> zs_{};
  std::array<PairSums, std::size_t{1} << kPairSlotBits> pairs_{};
};

}  // namespace view
