// The coverage mask against FillPoly itself: for random cubes of every size, shape and place,
// in view ports with and without clipping, the pixels the mask takes are the pixels FillPoly
// writes, and a face adds to the mask only where it finds pixels not yet covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "harness/headless_screen.h"
#include "platform/graph.h"
#include "view/detail/cube_faces.h"
#include "view/detail/kept_shapes.h"
#include "view/detail/visibility.h"

namespace {

using platform::PointType;

class Coverage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness::OpenHeadlessScreen(font_)); }

 private:
  ui::ScreenFont font_{};
};

struct Port {
  std::int16_t x1, y1, x2, y2;
  bool clip;
};

// The main view area, the whole screen, a small window, and a moved origin without clipping.
constexpr Port kPorts[] = {
    {101, 31, 639, 479, true}, {0, 0, 639, 479, true}, {200, 100, 330, 170, true}, {150, 60, 639, 479, false}};

void ClearScreen() {
  platform::SetViewPort(0, 0, 639, 479, true);
  platform::ClearViewPort();
}

// Corners around a centre, at most `reach` away; some cubes have corners in one place or three
// corners of a face on one line.
view::CellCornerPoints RandomCorners(std::mt19937& rng, int reach) {
  std::uniform_int_distribution<int> centre(-60, 700), offset(-reach, reach), kind(0, 5);
  view::CellCornerPoints c{};
  const int cx = centre(rng), cy = centre(rng);
  for (PointType& p : c.at)
    p = {static_cast<std::int16_t>(cx + offset(rng)), static_cast<std::int16_t>(cy + offset(rng))};
  switch (kind(rng)) {
    case 0:
      c.at[view::CornerA] = c.at[view::CornerD] = c.at[view::CornerE];
      break;
    case 1: {
      const PointType& a = c.at[view::CornerC];
      const PointType& b = c.at[view::CornerA];
      c.at[view::CornerD] = {static_cast<std::int16_t>(2 * b.x - a.x), static_cast<std::int16_t>(2 * b.y - a.y)};
      break;
    }
    default:
      break;
  }
  return c;
}

view::CellBox BoxOf(const view::CellCornerPoints& c, view::FaceChoice choice) {
  const view::CubeFaces f = view::FacesOfCube(c, choice);
  view::CellBox b{f.face[0][0].x, f.face[0][0].y, f.face[0][0].x, f.face[0][0].y};
  for (const auto& face : f.face)
    for (const PointType& p : face)
      b = {std::min(b.x1, p.x), std::min(b.y1, p.y), std::max(b.x2, p.x), std::max(b.y2, p.y)};
  return b;
}

std::string Describe(const view::CubeFaces& f, const Port& p) {
  std::ostringstream s;
  s << "port " << p.x1 << "," << p.y1 << "-" << p.x2 << "," << p.y2 << (p.clip ? " clipped" : " unclipped")
    << "; faces";
  for (const auto& face : f.face) {
    s << " [";
    for (int i = 0; i < 4; ++i) s << " " << face[i].x << "," << face[i].y;
    s << " ]";
  }
  return s.str();
}

TEST_F(Coverage, TakesExactlyThePixelsFillPolyWrites) {
  std::mt19937 rng(14);
  const int reaches[] = {3, 8, 15, 40, 300, 3000};
  for (int n = 0; n < 1000; ++n) {
    const Port& port = kPorts[n % 4];
    const int reach = reaches[(n / 16) % 6];
    const view::CellCornerPoints corners = RandomCorners(rng, reach);
    const view::FaceChoice choice{(n & 1) != 0, (n & 2) != 0};
    const view::CubeFaces faces = view::FacesOfCube(corners, choice);
    ClearScreen();
    platform::SetViewPort(port.x1, port.y1, port.x2, port.y2, port.clip);
    platform::ViewPortType vp{};
    platform::GetViewSettings(vp);
    platform::SetFillStyle(platform::SolidFill, 1);
    platform::SetColor(2);
    for (const auto& face : faces.face) platform::FillPoly(view::CubeFaces::kPoints, face);

    // Every written pixel lies in the faces' box: the box is read, and now and then the whole
    // screen.
    const std::uint8_t* screen = platform::ScreenPixels();
    int x1 = platform::kScreenWidth, y1 = platform::kScreenHeight, x2 = -1, y2 = -1;
    for (const auto& face : faces.face)
      for (const PointType& p : face) {
        x1 = std::min(x1, p.x + vp.x1);
        y1 = std::min(y1, p.y + vp.y1);
        x2 = std::max(x2, p.x + vp.x1);
        y2 = std::max(y2, p.y + vp.y1);
      }
    if (n % 20 == 0) x1 = y1 = 0, x2 = platform::kScreenWidth - 1, y2 = platform::kScreenHeight - 1;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, platform::kScreenWidth - 1);
    y2 = std::min(y2, platform::kScreenHeight - 1);
    int written = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) written += screen[y * platform::kScreenWidth + x] != 0;

    // Gathered though the shape of the last corners was kept for the same cell until it was
    // forgotten, then taken from what was kept, then gathered for another cell though the first
    // keeps a shape.
    view::ForgetKeptShapes();
    struct Pass {
      const char* name;
      std::uint16_t cell;
    };
    for (const Pass& pass : {Pass{"gathered", 5}, Pass{"kept", 5}, Pass{"other cell", 6}}) {
      SCOPED_TRACE(pass.name);
      view::ClearCoverage(vp);
      EXPECT_EQ(view::CoverCube(corners, choice, BoxOf(corners, choice), pass.cell) != 0, written > 0)
          << Describe(faces, port);
      int covered = 0, differing = 0, firstX = -1, firstY = -1;
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
          const bool fill = screen[y * platform::kScreenWidth + x] != 0;
          if (view::Covered(x, y) != fill && differing++ == 0) firstX = x, firstY = y;
          covered += fill;
        }
      ASSERT_EQ(differing, 0) << "first at " << firstX << "," << firstY << "; " << Describe(faces, port);
      EXPECT_EQ(covered, written) << Describe(faces, port);
    }
    // Everything is covered now.
    EXPECT_EQ(view::CoverCube(corners, choice, BoxOf(corners, choice), 5), 0) << Describe(faces, port);
  }
}

// A cube drawn under another that overlaps it: the faces the mask finds keeping a pixel are
// exactly those of which FillPoly leaves a pixel, by the fill or the outline, once its own later
// faces and the other cube are drawn; gathered, and taken from what was kept.
TEST_F(Coverage, AFaceKeepsAPixelExactlyWhenItShowsInTheFrame) {
  std::mt19937 rng(41);
  const int reaches[] = {3, 6, 10, 15, 40};
  int partly = 0;
  for (int n = 0; n < 600; ++n) {
    const Port& port = kPorts[n % 4];
    const int reach = reaches[(n / 4) % 5];
    const view::CellCornerPoints under = RandomCorners(rng, reach);
    view::CellCornerPoints over = under;
    std::uniform_int_distribution<int> shift(-reach, reach);
    const int dx = shift(rng), dy = shift(rng);
    for (PointType& p : over.at) p = {static_cast<std::int16_t>(p.x + dx), static_cast<std::int16_t>(p.y + dy)};
    const view::FaceChoice underChoice{(n & 1) != 0, (n & 2) != 0}, overChoice{(n & 4) != 0, (n & 8) != 0};
    const view::CubeFaces underFaces = view::FacesOfCube(under, underChoice);
    const view::CubeFaces overFaces = view::FacesOfCube(over, overChoice);

    ClearScreen();
    platform::SetViewPort(port.x1, port.y1, port.x2, port.y2, port.clip);
    platform::ViewPortType vp{};
    platform::GetViewSettings(vp);
    // Face f fills in colour 1 + f and outlines in 4 + f; the cube over it is all colour 8.
    for (int f = 0; f < view::CubeFaces::kCount; ++f) {
      platform::SetFillStyle(platform::SolidFill, static_cast<std::uint16_t>(1 + f));
      platform::SetColor(static_cast<std::uint16_t>(4 + f));
      platform::FillPoly(view::CubeFaces::kPoints, underFaces.face[f]);
    }
    platform::SetFillStyle(platform::SolidFill, 8);
    platform::SetColor(8);
    for (const auto& face : overFaces.face) platform::FillPoly(view::CubeFaces::kPoints, face);
    std::uint8_t shows = 0;
    const std::uint8_t* screen = platform::ScreenPixels();
    for (int p = 0; p < platform::kScreenWidth * platform::kScreenHeight; ++p)
      if (screen[p] >= 1 && screen[p] <= 6) shows = static_cast<std::uint8_t>(shows | 1u << ((screen[p] - 1) % 3));
    partly += shows != 0 && shows != 7;

    view::ForgetKeptShapes();
    for (const char* pass : {"gathered", "kept"}) {
      view::ClearCoverage(vp);
      view::CoverCube(over, overChoice, BoxOf(over, overChoice), 1);
      EXPECT_EQ(view::CoverCube(under, underChoice, BoxOf(under, underChoice), 2), shows)
          << pass << "; under: " << Describe(underFaces, port) << "; over: " << Describe(overFaces, port);
    }
  }
  // The cases that matter: some faces hidden and some not.
  EXPECT_GT(partly, 60);
}

TEST_F(Coverage, FindsTheOnePixelNotYetCovered) {
  platform::SetViewPort(101, 31, 639, 479, true);
  platform::ViewPortType vp{};
  platform::GetViewSettings(vp);
  view::ClearCoverage(vp);
  // The top face the rectangle, the two side faces lines inside it.
  auto rectangle = [](int x1, int y1, int x2, int y2) {
    view::CellCornerPoints c{};
    auto at = [&c](view::CellCorner k, int x, int y) {
      c.at[k] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    };
    at(view::CornerC, x1, y1);
    at(view::CornerA, x2, y1);
    at(view::CornerD, x2, y2);
    at(view::CornerB, x1, y2);
    c.at[view::CornerE] = c.at[view::CornerD];
    c.at[view::CornerF] = c.at[view::CornerA];
    c.at[view::CornerG] = c.at[view::CornerB];
    return c;
  };
  struct Case {
    int x1, y1, x2, y2;
    bool fresh;
  };
  const Case cases[] = {
      {10, 10, 40, 30, true},     // nothing covered yet
      {12, 12, 38, 28, false},    // inside the first
      {10, 10, 41, 30, true},     // one column more
      {-50, -50, -1, 100, false},  // left of the view port: no pixel at all
      {-50, 5, 0, 5, true},        // reaches the port's first column
      {-50, 5, 0, 5, false},
      {41, 30, 41, 30, false},     // the corner of the third
      {42, 31, 42, 31, true},      // just past it
  };
  for (const Case& c : cases) {
    const view::CellCornerPoints r = rectangle(c.x1, c.y1, c.x2, c.y2);
    view::ForgetKeptShapes();
    EXPECT_EQ(view::CoverCube(r, {false, false}, BoxOf(r, {false, false}), 1) != 0, c.fresh)
        << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
  EXPECT_TRUE(view::Covered(101 + 10, 31 + 10));
  EXPECT_TRUE(view::Covered(101 + 0, 31 + 5));
  EXPECT_FALSE(view::Covered(100, 31 + 5));
  EXPECT_FALSE(view::Covered(101 + 43, 31 + 31));
}

}  // namespace
