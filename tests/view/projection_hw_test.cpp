// The hardware real's projector must give exactly what the long double computation gives,
// whether it decided a point in double precision or handed it to the long double path, one
// point at a time and a cube's corners together.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/real_hw.h"
#include "reachable_views.h"
#include "view/detail/projection.h"
#include "view/detail/projection_hw.h"

namespace {

using platform::RealHw;
using Transform = view::ViewTransformT<RealHw>;

using view_test::Setting;

std::pair<int, int> Direct(const Transform& t, std::uint16_t distance, std::int16_t zoom, std::int16_t i, std::int16_t j,
                           std::int16_t k, std::int8_t di, std::int8_t dj, std::int8_t dk) {
  std::int16_t sx = 0, sy = 0;
  view::ProjectPointDirect(t.matrix, t.cellStep, distance, zoom, 270, 200, i, j, k, di, dj, dk, sx, sy);
  return {sx, sy};
}

struct GridCorner {
  std::int16_t i, j, k;
  std::int8_t di, dj, dk;
};

// The corners of cell (x, y, z) with their offsets into the cube, indexed by view::CellCorner.
std::array<GridCorner, 8> CornersOf(std::int16_t x, std::int16_t y, std::int16_t z, std::int8_t s) {
  const auto n = static_cast<std::int8_t>(-s);
  const auto x0 = static_cast<std::int16_t>(x - 1), y0 = static_cast<std::int16_t>(y - 1),
             z0 = static_cast<std::int16_t>(z - 1);
  std::array<GridCorner, 8> c{};
  c[view::CornerC] = {x0, y0, z, s, s, s};
  c[view::CornerA] = {x, y0, z, n, s, s};
  c[view::CornerD] = {x, y, z, n, n, s};
  c[view::CornerB] = {x0, y, z, s, n, s};
  c[view::CornerE] = {x, y, z0, n, n, n};
  c[view::CornerF] = {x, y0, z0, n, s, n};
  c[view::CornerG] = {x0, y, z0, s, n, n};
  c[view::CornerH] = {x0, y0, z0, s, s, n};
  return c;
}

// Every corner of the cell against the long double computation; the number of corners checked.
int ExpectCellAsDirect(view::HwProjector& projector, const Transform& t, std::uint16_t distance, std::int16_t zoom,
                       std::int16_t x, std::int16_t y, std::int16_t z, std::int8_t s) {
  view::CellCornerPoints got{};
  projector.ProjectCell(t.matrix, t.cellStep, distance, zoom, 270, 200, x, y, z, s, got);
  const auto corners = CornersOf(x, y, z, s);
  int checked = 0;
  for (int c = 0; c < 8; ++c) {
    const GridCorner& g = corners[c];
    EXPECT_EQ(std::make_pair(int{got.at[c].x}, int{got.at[c].y}), Direct(t, distance, zoom, g.i, g.j, g.k, g.di, g.dj, g.dk))
        << "cell " << x << "," << y << "," << z << " spacing " << int(s) << " corner " << c;
    ++checked;
  }
  return checked;
}

TEST(HwProjector, AgreesWithTheLongDoubleComputationOverTheReachableViews) {
  auto projector = std::make_unique<view::HwProjector>();
  std::uint64_t points = 0;
  for (const Setting& s : view_test::kReachableSettings) {
    for (std::int16_t turn = -50; turn <= 40; turn += 5)
      for (std::int16_t tilt = -60; tilt <= 60; tilt += 5) {
        const Transform t = view::ComputeViewTransformWith<RealHw>(s.zoom, turn, tilt, s.extent, s.extent, s.extent);
        projector->Build(t.matrix);
        const int step = s.extent > 4 ? 3 : 1;
        for (std::int16_t i = 0; i <= s.extent; i += step)
          for (std::int16_t j = 0; j <= s.extent; j += step)
            for (std::int16_t k = 0; k <= s.extent; k += step) {
              for (int sign : {1, -1}) {
                const auto d = static_cast<std::int8_t>(sign * s.spacing);
                const auto e = static_cast<std::int8_t>(-d);
                std::int16_t sx = 0, sy = 0;
                projector->Project(t.matrix, t.cellStep, s.distance, s.zoom, 270, 200, i, j, k, d, e, d, sx, sy);
                ASSERT_EQ(std::make_pair(int{sx}, int{sy}), Direct(t, s.distance, s.zoom, i, j, k, d, e, d))
                    << "distance " << s.distance << " zoom " << s.zoom << " turn " << turn << " tilt " << tilt
                    << " point " << i << "," << j << "," << k << " offset " << int(d);
                ++points;
              }
              if (i > 0 && j > 0 && k > 0) {
                points += ExpectCellAsDirect(*projector, t, s.distance, s.zoom, i, j, k, s.spacing);
                if (::testing::Test::HasFailure()) FAIL() << "turn " << turn << " tilt " << tilt;
              }
            }
      }
  }
  // Nearly every point is decided in double precision; the few left over took the long double path.
  std::printf("[ projector ] %llu points, %llu by the long double path\n", static_cast<unsigned long long>(points),
              static_cast<unsigned long long>(projector->undecided()));
  EXPECT_GT(points, 0u);
  EXPECT_LT(projector->undecided() * 1000, points);
}

TEST(HwProjector, HandsOverWhatItCannotDecide) {
  const Transform identity = view::ComputeViewTransformWith<RealHw>(140, 0, 0, 15, 15, 15);
  const Transform initial = view::ComputeViewTransformWith<RealHw>(140, -30, 20, 15, 15, 15);
  Transform stretched = initial;
  stretched.matrix.m12 = RealHw::FromLongDouble(1.5L);
  struct Case {
    const char* why;
    const Transform* t;
    std::uint16_t distance;
    std::int16_t i, j, k;
    std::int8_t di, dj, dk;
  };
  const Case cases[] = {
      // Depth -600 makes the factor exactly 1/2: products of exactly -2.5 and 2.5.
      {"exact halves", &identity, 600, -25, 7, 7, -10, 9, -9},
      {"world point beyond the checked range", &initial, 600, 100, 3, 3, 0, 0, 0},
      {"distance beyond the checked range", &initial, 9000, 3, 3, 3, 1, 1, 1},
      {"eye almost at the point", &identity, 600, 40, 3, 3, 10, 0, 0},  // depth 600 - 590
      {"eye behind the point", &identity, 600, 42, 3, 3, 0, 0, 0},      // depth 600 - 616
      {"matrix entry beyond 1", &stretched, 600, 3, 3, 3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    auto projector = std::make_unique<view::HwProjector>();
    projector->Build(c.t->matrix);
    std::int16_t sx = 0, sy = 0;
    projector->Project(c.t->matrix, c.t->cellStep, c.distance, 140, 270, 200, c.i, c.j, c.k, c.di, c.dj, c.dk, sx, sy);
    EXPECT_EQ(projector->undecided(), 1u) << c.why;
    EXPECT_EQ(std::make_pair(int{sx}, int{sy}), Direct(*c.t, c.distance, 140, c.i, c.j, c.k, c.di, c.dj, c.dk)) << c.why;
  }
  // The halves round away from zero on the way that decided them.
  auto projector = std::make_unique<view::HwProjector>();
  projector->Build(identity.matrix);
  std::int16_t sx = 0, sy = 0;
  projector->Project(identity.matrix, identity.cellStep, 600, 140, 100, 100, -25, 7, 7, -10, 9, -9, sx, sy);
  EXPECT_EQ(sx, 100 - 3);
  EXPECT_EQ(sy, 100 + 3);
}

TEST(HwProjector, CellCornersAtHalvesAndOutOfRangeTakeTheLongDoubleWay) {
  // Zoom 50 over 28 cells: step 3. Cell (-183, 2, 1) at spacing 2 puts corner C at world
  // (-600, -45, 49), at depth 1200 from the eye, so its products are exactly -22.5 and 24.5;
  // corner B (Y -46) and corner H (Z 48) have one exact half each.
  const Transform identity = view::ComputeViewTransformWith<RealHw>(50, 0, 0, 28, 28, 28);
  ASSERT_EQ(identity.cellStep, 3);
  auto projector = std::make_unique<view::HwProjector>();
  projector->Build(identity.matrix);
  view::CellCornerPoints got{};
  projector->ProjectCell(identity.matrix, identity.cellStep, 600, 50, 270, 200, -183, 2, 1, 2, got);
  EXPECT_EQ(std::make_pair(int{got.at[view::CornerC].x}, int{got.at[view::CornerC].y}), std::make_pair(270 - 23, 200 + 25));
  EXPECT_EQ(std::make_pair(int{got.at[view::CornerB].x}, int{got.at[view::CornerB].y}), std::make_pair(270 - 23, 200 + 25));
  EXPECT_EQ(std::make_pair(int{got.at[view::CornerH].x}, int{got.at[view::CornerH].y}), std::make_pair(270 - 23, 200 + 24));
  EXPECT_GE(projector->undecided(), 3u);
  ExpectCellAsDirect(*projector, identity, 600, 50, -183, 2, 1, 2);

  // Cells whose corners leave the checked ranges, or lie at or behind the eye.
  const Transform initial = view::ComputeViewTransformWith<RealHw>(140, -30, 20, 15, 15, 15);
  struct Case {
    const char* why;
    const Transform* t;
    std::uint16_t distance;
    std::int16_t x, y, z;
    std::int8_t spacing;
  };
  const Case cases[] = {
      {"beyond the checked range", &initial, 600, 66, 3, 3, 1},
      {"distance beyond the checked range", &initial, 9000, 3, 3, 3, 1},
      {"eye in the cell's corners", &identity, 600, 247, 47, 30, 1},  // X 599 and 600: depth 1 and 0
  };
  for (const Case& c : cases) {
    auto p = std::make_unique<view::HwProjector>();
    p->Build(c.t->matrix);
    ExpectCellAsDirect(*p, *c.t, c.distance, 140, c.x, c.y, c.z, c.spacing);
    EXPECT_GT(p->undecided(), 0u) << c.why;
  }
  // Touching cubes, and a spacing whose negation wraps round, still name the same corners.
  projector->Build(initial.matrix);
  for (std::int8_t s : {std::int8_t{0}, std::int8_t{-128}, std::int8_t{127}}) {
    ExpectCellAsDirect(*projector, initial, 600, 140, 5, 6, 7, s);
  }
}

}  // namespace
