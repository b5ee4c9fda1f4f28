// The software real's projector must give exactly what the 48-bit computation gives, whether it
// decided a point in fixed point or handed it to the 48-bit path.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/real48.h"
#include "reachable_views.h"
#include "view/detail/projection.h"
#include "view/detail/projection_soft.h"

namespace {

using platform::Real48;

using view_test::Setting;

// The reference answer from the 48-bit computation. The centre is fixed at (270, 200), so a
// projector call compared with it must pass that same centre. Distance and zoom come from the
// setting; its extent and spacing are not read here.
std::pair<int, int> Direct(const view::ViewTransformT<Real48>& t, const Setting& s, std::int16_t i, std::int16_t j,
                           std::int16_t k, std::int8_t di, std::int8_t dj, std::int8_t dk) {
  std::int16_t sx = 0, sy = 0;
  view::ProjectPointDirect(t.matrix, t.cellStep, s.distance, s.zoom, 270, 200, i, j, k, di, dj, dk, sx, sy);
  return {sx, sy};
}

TEST(SoftProjector, AgreesWithThe48BitComputationOverTheReachableViews) {
  auto projector = std::make_unique<view::SoftProjector>();
  std::uint64_t points = 0;
  for (const Setting& s : view_test::kReachableSettings) {
    for (std::int16_t turn = -50; turn <= 40; turn += 5)
      for (std::int16_t tilt = -60; tilt <= 60; tilt += 5) {
        auto t = view::ComputeViewTransformWith<Real48>(s.zoom, turn, tilt, s.extent, s.extent, s.extent);
        // One projector serves all the views, so it must be built again for each transform before
        // it projects with that matrix.
        projector->Build(t.matrix, s.zoom, t.cellStep, t.largestExtent);
        // Small grids are checked at every point, larger ones at every third: extent 15 gives 0,
        // 3, ..., 15, and extent 28 stops at 27.
        const int step = s.extent > 4 ? 3 : 1;
        for (std::int16_t i = 0; i <= s.extent; i += step)
          for (std::int16_t j = 0; j <= s.extent; j += step)
            for (std::int16_t k = 0; k <= s.extent; k += step)
              for (int sign : {1, -1}) {
                // The offsets alternate in sign across the axes: spacing 6 gives (6, -6, 6), then
                // (-6, 6, -6).
                const auto d = static_cast<std::int8_t>(sign * s.spacing);
                const auto e = static_cast<std::int8_t>(-d);
                std::int16_t sx = 0, sy = 0;
                projector->Project(t.matrix, t.cellStep, s.distance, s.zoom, 270, 200, i, j, k, d, e, d, sx, sy);
                ASSERT_EQ(std::make_pair(int{sx}, int{sy}), Direct(t, s, i, j, k, d, e, d))
                    << "distance " << s.distance << " zoom " << s.zoom << " turn " << turn << " tilt " << tilt << " point "
                    << i << "," << j << "," << k << " offset " << int(d);
                ++points;
              }
      }
  }
  // Nearly every point is decided in fixed point; the few left over took the 48-bit path.
  std::printf("[ projector ] %llu points, %llu by the 48-bit path\n", static_cast<unsigned long long>(points),
              static_cast<unsigned long long>(projector->undecided()));
  EXPECT_GT(points, 0u);
  // Fewer than one point in 50 may be handed over. A projector that always took the 48-bit path
  // would pass every comparison above, and only this bound would catch it.
  EXPECT_LT(projector->undecided() * 50, points);
}

TEST(SoftProjector, HandsOverWhatItCannotDecide) {
  const Setting s{600, 140, 15, 1};
  auto identity = view::ComputeViewTransformWith<Real48>(s.zoom, 0, 0, 15, 15, 15);
  auto initial = view::ComputeViewTransformWith<Real48>(s.zoom, -30, 20, 15, 15, 15);
  struct Case {
    const char* why;
    const view::ViewTransformT<Real48>* t;
    std::uint16_t distance;
    std::int16_t i, j, k;
    std::int8_t di, dj, dk;
  };
  // With the identity, X = 18 i - 140 + di is the depth. The first row gives X = -450 - 140 - 10 =
  // -600, Y = 126 - 140 + 9 = -5 and Z = 140 - 126 - 9 = 5; the factor is 600 / 1200.
  const Case cases[] = {
      // Depth -600 makes the factor exactly 1/2: products of exactly -2.5 and 2.5.
      {"exact halves", &identity, 600, -25, 7, 7, -10, 9, -9},
      {"world point beyond the checked range", &initial, 600, 100, 3, 3, 0, 0, 0},
      {"distance beyond the checked range", &initial, 9000, 3, 3, 3, 1, 1, 1},
      {"eye almost at the point", &identity, 600, 40, 3, 3, 10, 0, 0},  // depth 600 - 590
  };
  for (const Case& c : cases) {
    // A new projector for each case, so that the count of exactly one belongs to this single
    // point.
    auto projector = std::make_unique<view::SoftProjector>();
    projector->Build(c.t->matrix, s.zoom, c.t->cellStep, c.t->largestExtent);
    std::int16_t sx = 0, sy = 0;
    projector->Project(c.t->matrix, c.t->cellStep, c.distance, s.zoom, 270, 200, c.i, c.j, c.k, c.di, c.dj, c.dk, sx, sy);
    EXPECT_EQ(projector->undecided(), 1u) << c.why;
    // Direct takes its distance from the setting, so the case's own must be put in; otherwise the
    // 9000 row would be compared with a projection from 600.
    Setting direct = s;
    direct.distance = c.distance;
    EXPECT_EQ(std::make_pair(int{sx}, int{sy}), Direct(*c.t, direct, c.i, c.j, c.k, c.di, c.dj, c.dk)) << c.why;
  }
  // The halves round away from zero on the way that decided them.
  auto projector = std::make_unique<view::SoftProjector>();
  projector->Build(identity.matrix, s.zoom, identity.cellStep, identity.largestExtent);
  std::int16_t sx = 0, sy = 0;
  // The centre is (100, 100) here, so the expected values are written out instead of taken from
  // Direct: -2.5 goes to -3 and 2.5 to 3.
  projector->Project(identity.matrix, identity.cellStep, 600, s.zoom, 100, 100, -25, 7, 7, -10, 9, -9, sx, sy);
  EXPECT_EQ(sx, 100 - 3);
  EXPECT_EQ(sy, 100 + 3);
}

}  // namespace
