// The view transform and the projection, over both real types.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/real48.h"
#include "platform/real_hw.h"
#include "real_support.h"
#include "view/detail/projection.h"

namespace {

using platform::Real48;
using platform::RealHw;
using viewtest::ToLongDouble;

// Each test below runs once for each real type against the same expected values, so the two types
// must agree on whole results exactly and on fractions within the stated tolerances.
template <class R>
class Projection : public ::testing::Test {};
using RealTypes = ::testing::Types<Real48, RealHw>;
TYPED_TEST_SUITE(Projection, RealTypes);

// A grid point and its offsets. The offsets are added in world units after the grid indices have
// been scaled by the cell step.
struct Point {
  std::int16_t i, j, k;
  std::int8_t di, dj, dk;
};

// Projects straight from the matrix, without product tables. The centre is a parameter because the
// rounding and wrap tests need centres of their own.
template <class R>
std::pair<int, int> Project(const view::ViewTransformT<R>& t, std::uint16_t distance, std::int16_t zoom,
                            std::int16_t cx, std::int16_t cy, const Point& p) {
  std::int16_t sx = 0, sy = 0;
  view::ProjectPointDirect(t.matrix, t.cellStep, distance, zoom, cx, cy, p.i, p.j, p.k, p.di, p.dj, p.dk, sx, sy);
  return {sx, sy};
}

// Follows one point through every stage, so a failure shows which stage went wrong: cell step,
// world point, rotation, perspective factor, screen.
TYPED_TEST(Projection, WorkedExampleAtTheInitialView) {
  using R = TypeParam;
  auto t = view::ComputeViewTransformWith<R>(140, -30, 20, 15, 15, 15);
  EXPECT_EQ(t.largestExtent, 15);
  EXPECT_EQ(t.cellStep, 18);

  view::WorldPoint w = view::WorldPointOf(t.cellStep, 140, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(w.x, -140);
  EXPECT_EQ(w.y, -140);
  EXPECT_EQ(w.z, 140);
  view::EyePoint<R> e = view::EyePointOf(t.matrix, w);
  EXPECT_NEAR(static_cast<double>(ToLongDouble(e.rx)), -227.59, 0.005);
  EXPECT_NEAR(static_cast<double>(ToLongDouble(e.ry)), -51.24, 0.005);
  EXPECT_NEAR(static_cast<double>(ToLongDouble(e.rz)), 66.15, 0.005);
  // The eye sits at 600 on the depth axis, so the factor is 600 / (600 + 227.59). It scales ry to
  // -37.15 and rz to 47.96, which round to the first case below: 270 - 37 = 233 and 200 + 48 =
  // 248.
  R f = R(600) / (R(600) - e.rx);
  EXPECT_NEAR(static_cast<double>(ToLongDouble(f)), 0.72499, 0.000005);

  struct Case {
    Point p;
    int sx, sy;
  };
  // The far corner (15, 15, 15) lies at world (130, 130, -130), not at 140, because the step was
  // cut from 18.67 to 18.
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0}, 233, 248},
      {{0, 0, 15, 0, 0, 0}, 228, 47},
      {{15, 15, 15, 0, 0, 0}, 343, 105},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Project(t, 600, 140, 270, 200, c.p), std::make_pair(c.sx, c.sy)) << c.p.i << "," << c.p.j << "," << c.p.k;
  }
}

TYPED_TEST(Projection, MatrixAtTheInitialAngles) {
  auto t = view::ComputeViewTransformWith<TypeParam>(140, -30, 20, 15, 15, 15);
  const auto& m = t.matrix;
  // Products of the sines and cosines of turn -30 and tilt 20, to four decimals: m11 is 0.8660 *
  // 0.9397 = 0.8138. The tolerance is half a unit of the last decimal.
  const double expected[9] = {0.8138, 0.4698, -0.3420, -0.5000, 0.8660, 0, 0.2962, 0.1710, 0.9397};
  const TypeParam* got[9] = {&m.m11, &m.m12, &m.m13, &m.m21, &m.m22, &m.m23, &m.m31, &m.m32, &m.m33};
  for (int n = 0; n < 9; ++n) {
    EXPECT_NEAR(static_cast<double>(ToLongDouble(*got[n])), expected[n], 0.00005) << "entry " << n;
  }
  // Must be exactly zero, which the tolerance in the loop would not show: ry, and with it the
  // sideways direction before perspective, does not depend on Z.
  EXPECT_EQ(m.m23, TypeParam(0));
}

TYPED_TEST(Projection, CellStepIsTheTruncatedScale) {
  struct Case {
    std::int16_t zoom;
    std::uint8_t x, y, z;
    std::uint8_t largest;
    std::int16_t cellStep;
  };
  // Each step is twice the zoom over the largest extent, with the fraction dropped: 280 / 15 =
  // 18.67 gives 18. The row at exactly 20 would drop to 19 if the quotient came out a hair low.
  const Case cases[] = {
      {140, 15, 15, 15, 15, 18},  // 18.67
      {140, 28, 28, 28, 28, 10},  // 10.0
      {44, 3, 3, 3, 3, 29},       // 29.33
      {140, 4, 28, 4, 28, 10},    // the short axes at the long one's scale
      {140, 14, 3, 9, 14, 20},    // exactly 20
      {65, 15, 15, 15, 15, 8},    // 8.67
      {325, 4, 4, 4, 4, 162},     // 162.5
      {50, 1, 28, 2, 28, 3},
  };
  for (const Case& c : cases) {
    auto t = view::ComputeViewTransformWith<TypeParam>(c.zoom, -30, 20, c.x, c.y, c.z);
    EXPECT_EQ(t.largestExtent, c.largest);
    EXPECT_EQ(t.cellStep, c.cellStep) << "zoom " << c.zoom << " extents " << int(c.x) << "x" << int(c.y) << "x" << int(c.z);
  }
}

TYPED_TEST(Projection, AnglesZeroGiveTheIdentity) {
  using R = TypeParam;
  auto t = view::ComputeViewTransformWith<R>(140, 0, 0, 15, 15, 15);
  const auto& m = t.matrix;
  // Compared exactly, not within a tolerance: the tests on exact halves and on wrapping rely on
  // angles of zero adding no rounding error.
  EXPECT_EQ(m.m11, R(1));
  EXPECT_EQ(m.m22, R(1));
  EXPECT_EQ(m.m33, R(1));
  for (const R* zero : {&m.m12, &m.m13, &m.m21, &m.m23, &m.m31, &m.m32}) EXPECT_EQ(*zero, R(0));
  // X is pure depth: screen x follows Y and screen y follows Z.
  view::EyePoint<R> e = view::EyePointOf(t.matrix, view::WorldPoint{-37, 52, -91});
  EXPECT_EQ(e.rx, R(-37));
  EXPECT_EQ(e.ry, R(52));
  EXPECT_EQ(e.rz, R(-91));
  // With depth 0 the factor is 1: grid point (0, 0, 0) lands at centre + (Y, Z) = (-140, 140).
  auto flat = view::ComputeViewTransformWith<R>(140, 0, 0, 28, 28, 28);
  EXPECT_EQ(Project(flat, 600, 140, 270, 200, {14, 0, 0, 0, 0, 0}), std::make_pair(270 - 140, 200 + 140));
}

TYPED_TEST(Projection, OffsetsMoveTheWorldPointBeforeTheRotation) {
  using R = TypeParam;
  auto t = view::ComputeViewTransformWith<R>(140, -30, 20, 15, 15, 15);
  view::WorldPoint moved = view::WorldPointOf(t.cellStep, 140, 0, 0, 0, 6, -6, 0);
  EXPECT_EQ(moved.x, -134);
  EXPECT_EQ(moved.y, -146);
  EXPECT_EQ(moved.z, 140);
  view::WorldPoint up = view::WorldPointOf(t.cellStep, 140, 3, 4, 5, 0, 0, -4);
  // Z falls as k grows, but the offset dk keeps its own sign, so -4 lowers the point further: 140
  // - 90 - 4 = 46.
  EXPECT_EQ(up.z, 140 - 5 * 18 - 4);
  // The offset point projects as the world point it names.
  auto a = Project(t, 600, 140, 270, 200, {0, 0, 0, 6, -6, 0});
  view::EyePoint<R> e = view::EyePointOf(t.matrix, moved);
  std::int16_t sx = 0, sy = 0;
  view::FinishProjection(e.rx, e.ry, e.rz, 600, 270, 200, sx, sy);
  EXPECT_EQ(a, std::make_pair(int{sx}, int{sy}));
  // Guards against offsets being ignored: the moved point lands at (227, 249), the plain corner at
  // (233, 248).
  EXPECT_NE(a, Project(t, 600, 140, 270, 200, {0, 0, 0, 0, 0, 0}));
}

TYPED_TEST(Projection, HalvesRoundAwayFromZero) {
  using R = TypeParam;
  // Angles 0 and a depth of -distance make the factor exactly 1/2, so the products are exact
  // halves of the world Y and Z.
  auto t = view::ComputeViewTransformWith<R>(140, 0, 0, 15, 15, 15);
  ASSERT_EQ(t.cellStep, 18);
  struct Case {
    Point p;  // X = 18 i - 140 + di = -600
    int sx, sy;
  };
  // With i, j and k fixed, Y = dj - 14 and Z = 14 + dk, so each row but the last tests a positive
  // and a negative half at once. Rounding halves to even would fail the rows with 2.5 and 0.5, and
  // truncation would fail every row but the last.
  const Case cases[] = {
      {{-25, 7, 7, -10, 9, -9}, 100 - 3, 100 + 3},  // Y -5, Z 5: -2.5 -> -3, 2.5 -> 3
      {{-25, 7, 7, -10, 11, -11}, 100 - 2, 100 + 2},  // Y -3, Z 3: -1.5 -> -2, 1.5 -> 2
      {{-25, 7, 7, -10, 13, -13}, 100 - 1, 100 + 1},  // Y -1, Z 1: -0.5 -> -1, 0.5 -> 1
      {{-25, 7, 7, -10, 15, -15}, 100 + 1, 100 - 1},  // Y 1, Z -1
      {{-25, 7, 7, -10, 14, -14}, 100, 100},          // Y 0, Z 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Project(t, 600, 140, 100, 100, c.p), std::make_pair(c.sx, c.sy)) << int(c.p.dj);
  }
}

TYPED_TEST(Projection, ScreenSumsWrapAt16Bits) {
  using R = TypeParam;
  auto t = view::ComputeViewTransformWith<R>(140, 0, 0, 28, 28, 28);
  // The point (14, 14, 14) is the world origin at this step and the factor is 1, so the offsets
  // alone move the screen point one past each end. Clamping would leave the centre unchanged
  // instead of swapping its ends.
  ASSERT_EQ(t.cellStep, 10);
  // Depth 0, Y 1, Z -1: screen (32767 + 1, -32768 - 1) wraps round.
  EXPECT_EQ(Project(t, 600, 140, 32767, -32768, {14, 14, 14, 0, 1, -1}), std::make_pair(-32768, 32767));
}

TYPED_TEST(Projection, ProductTablesGiveTheDirectResultEverywhere) {
  using R = TypeParam;
  struct Setting {
    std::int16_t zoom, turn, tilt;
    std::uint16_t distance;
    std::uint8_t x, y, z;
  };
  const Setting settings[] = {
      {140, -30, 20, 600, 15, 15, 15}, {325, 40, -60, 600, 28, 28, 28}, {44, -30, 30, 230, 3, 3, 3},
      {65, -30, 20, 400, 4, 28, 4},    {50, 5, 55, 1500, 1, 1, 1},
  };
  auto tables = std::make_unique<view::ProductTables<R>>();
  for (const Setting& s : settings) {
    auto t = view::ComputeViewTransformWith<R>(s.zoom, s.turn, s.tilt, s.x, s.y, s.z);
    // The same tables are built again for each setting, so entries left from the setting before
    // would show up as mismatches.
    tables->Build(t.matrix, s.zoom, t.cellStep, t.largestExtent);
    int checked = 0;
    // Goes two cells past both ends of the grid on this axis. The bounds use the largest extent
    // for all three axes, so in the 4 x 28 x 4 setting the short axes are also tested far beyond
    // their own size.
    for (std::int16_t i = -2; i <= t.largestExtent + 2; ++i)
      for (std::int16_t j = 0; j <= t.largestExtent; j += 3)
        for (std::int16_t k = 0; k <= t.largestExtent; k += 2)
          for (std::int8_t d : {std::int8_t{-128}, std::int8_t{-6}, std::int8_t{0}, std::int8_t{4}, std::int8_t{127}}) {
            std::int16_t ax = 0, ay = 0, bx = 0, by = 0;
            tables->Project(t.matrix, t.cellStep, s.distance, s.zoom, 270, 200, i, j, k, d, static_cast<std::int8_t>(-d),
                            d, ax, ay);
            view::ProjectPointDirect(t.matrix, t.cellStep, s.distance, s.zoom, 270, 200, i, j, k, d,
                                     static_cast<std::int8_t>(-d), d, bx, by);
            ASSERT_EQ(std::make_pair(ax, ay), std::make_pair(bx, by)) << i << "," << j << "," << k << " d " << int(d);
            ++checked;
          }
    // An empty loop would pass without comparing anything.
    EXPECT_GT(checked, 0);
    // Far outside the tables the projection is still the direct one.
    std::int16_t ax = 0, ay = 0, bx = 0, by = 0;
    // At the first setting, i = -300 puts X at -5400 - 140 = -5540.
    tables->Project(t.matrix, t.cellStep, s.distance, s.zoom, 270, 200, -300, 2, 2, 0, 0, 0, ax, ay);
    view::ProjectPointDirect(t.matrix, t.cellStep, s.distance, s.zoom, 270, 200, -300, 2, 2, 0, 0, 0, bx, by);
    EXPECT_EQ(std::make_pair(ax, ay), std::make_pair(bx, by));
  }
}

}  // namespace
