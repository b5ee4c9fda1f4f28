// vexa3d and vexa3d87 must draw the same picture: over every view the main screen's controls
// can reach, the two real types project the points the scene uses to the same pixels. They may
// only part where a product lands so close to a half that the last bits of either type decide
// the rounding; those ties are counted and reported.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/real48.h"
#include "platform/real_hw.h"
#include "real_support.h"
#include "view/detail/projection.h"

namespace {

using platform::Real48;
using platform::RealHw;
using viewtest::ToLongDouble;

struct Extents {
  std::uint8_t x, y, z;
};

// Distance of a product from the nearest half, in the hardware's arithmetic.
double DistanceFromHalf(long double product) {
  long double frac = product - std::floor(product);
  return static_cast<double>(std::fabs(frac - 0.5L));
}

// A product this close to a half may round either way in one of the two types: the software
// real carries 40 bits, so a product of a few hundred is known to a few 1e-10.
constexpr double kTieWindow = 1e-8;

struct Tally {
  long long points = 0;
  long long nearHalves = 0;  // products within the window of a half
  long long ties = 0;        // of those, the ones where the two types rounded differently
  long long mismatches = 0;  // differences anywhere else: faults
};

template <class R>
view::EyePoint<R> Eye(const view::ViewTransformT<R>& t, std::int16_t zoom, std::int16_t i, std::int16_t j,
                      std::int16_t k, std::int8_t d1, std::int8_t d2, std::int8_t d3) {
  return view::EyePointOf(t.matrix, view::WorldPointOf(t.cellStep, zoom, i, j, k, d1, d2, d3));
}

void CompareView(std::uint16_t distance, std::int16_t zoom, std::int16_t turn, std::int16_t tilt, const Extents& e,
                 const std::vector<std::int16_t>& is, const std::vector<std::int16_t>& js,
                 const std::vector<std::int16_t>& ks, Tally& tally) {
  auto soft = view::ComputeViewTransformWith<Real48>(zoom, turn, tilt, e.x, e.y, e.z);
  auto hard = view::ComputeViewTransformWith<RealHw>(zoom, turn, tilt, e.x, e.y, e.z);
  ASSERT_EQ(soft.cellStep, hard.cellStep);
  ASSERT_EQ(soft.largestExtent, hard.largestExtent);
  // Offsets of cube corners at the main screen's spacing 1, and of the universe frame.
  struct Offsets {
    std::int8_t d1, d2, d3;
  };
  static const Offsets kOffsets[] = {{0, 0, 0}, {1, 1, 1}, {-1, -1, -1}, {4, 4, -4}};
  const Real48 softDistance(distance);
  const RealHw hardDistance(distance);
  for (std::int16_t i : is)
    for (std::int16_t j : js)
      for (std::int16_t k : ks)
        for (const Offsets& o : kOffsets) {
          view::EyePoint<Real48> a = Eye(soft, zoom, i, j, k, o.d1, o.d2, o.d3);
          view::EyePoint<RealHw> b = Eye(hard, zoom, i, j, k, o.d1, o.d2, o.d3);
          Real48 fa = softDistance / (softDistance - a.rx);
          RealHw fb = hardDistance / (hardDistance - b.rx);
          const Real48 pa[2] = {fa * a.ry, fa * a.rz};
          const RealHw pb[2] = {fb * b.ry, fb * b.rz};
          ++tally.points;
          for (int n = 0; n < 2; ++n) {
            bool nearHalf = DistanceFromHalf(pb[n].value()) < kTieWindow;
            if (nearHalf) ++tally.nearHalves;
            if (Round(pa[n]) == Round(pb[n])) continue;
            if (nearHalf) {
              ++tally.ties;
            } else {
              ++tally.mismatches;
              ADD_FAILURE() << "distance " << distance << " zoom " << zoom << " turn " << turn << " tilt " << tilt
                            << " point " << i << "," << j << "," << k << " axis " << n << ": "
                            << static_cast<double>(ToLongDouble(pa[n])) << " vs "
                            << static_cast<double>(pb[n].value());
            }
          }
        }
}

// The box's ends and middle along each axis: corners, edge midpoints, face centres, the centre.
std::vector<std::int16_t> Samples(std::uint8_t extent) {
  std::vector<std::int16_t> v;
  for (int s : {0, extent / 2, static_cast<int>(extent)}) {
    if (v.empty() || v.back() < s) v.push_back(static_cast<std::int16_t>(s));
  }
  return v;
}

class RealAgreement : public ::testing::TestWithParam<Extents> {};

TEST_P(RealAgreement, EveryMainScreenViewProjectsAlike) {
  const Extents& e = GetParam();
  Tally tally;
  std::vector<std::int16_t> is = Samples(e.x), js = Samples(e.y), ks = Samples(e.z);
  for (std::uint16_t distance = 600; distance <= 1500; distance += 100)
    for (std::int16_t zoom = 50; zoom <= 300; zoom += 10)
      for (std::int16_t turn = -50; turn <= 40; turn += 5)
        for (std::int16_t tilt = -60; tilt <= 60; tilt += 5) {
          CompareView(distance, zoom, turn, tilt, e, is, js, ks, tally);
          if (tally.mismatches > 10) FAIL() << "too many differences";
        }
  std::printf("[ agreement ] extents %dx%dx%d: %lld points, %lld products within %g of a half, %lld rounded differently\n",
              e.x, e.y, e.z, tally.points, tally.nearHalves, kTieWindow, tally.ties);
  RecordProperty("points", std::to_string(tally.points));
  RecordProperty("nearHalves", std::to_string(tally.nearHalves));
  RecordProperty("ties", std::to_string(tally.ties));
  EXPECT_GT(tally.points, 0);
  EXPECT_EQ(tally.mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Extents, RealAgreement,
                         ::testing::Values(Extents{15, 15, 15}, Extents{28, 28, 28}, Extents{4, 28, 4},
                                           Extents{3, 3, 3}),
                         [](const auto& info) {
                           const Extents& e = info.param;
                           return std::to_string(e.x) + "x" + std::to_string(e.y) + "x" + std::to_string(e.z);
                         });

}  // namespace
