// FillPoly: the fill stays inside its outline, the outline is the polygon's edges, the inside
// is filled, clipping to the view port, degenerate polygons.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform_fixture.h"

namespace {

using namespace platform;
using namespace platform_test;

constexpr std::uint8_t kFill = 5;
constexpr std::uint8_t kOutline = 9;

struct Polygon {
  const char* name;
  std::vector<PointType> points;
};

std::vector<Polygon> FixedPolygons() {
  return {
      {"closed square", {{50, 50}, {80, 50}, {80, 80}, {50, 80}, {50, 50}}},
      {"cube face", {{100, 100}, {130, 90}, {140, 120}, {110, 130}, {100, 100}}},
      {"sliver", {{10, 10}, {200, 14}, {200, 15}, {10, 11}}},
      {"triangle", {{300, 50}, {340, 120}, {260, 100}}},
      {"tall and thin", {{400, 10}, {403, 10}, {410, 200}, {407, 200}}},
      {"shallow parallelogram", {{20, 300}, {220, 290}, {230, 297}, {30, 307}}},
      {"steep parallelogram", {{500, 250}, {508, 250}, {520, 460}, {512, 460}}},
      {"diamond", {{560, 20}, {590, 50}, {560, 80}, {530, 50}}},
      {"counter-clockwise face", {{150, 400}, {140, 430}, {175, 440}, {185, 410}, {150, 400}}},
  };
}

// Small parallelograms like the faces of projected cubes, anywhere on the screen.
std::vector<Polygon> RandomFaces(int count) {
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> pos(20, 600), len(-14, 14);
  std::vector<Polygon> out;
  for (int i = 0; i < count; ++i) {
    const int x = pos(rng), y = pos(rng) * 440 / 600;
    const int ux = len(rng), uy = len(rng), vx = len(rng), vy = len(rng);
    auto p = [](int px, int py) { return PointType{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)}; };
    out.push_back({"random face", {p(x, y), p(x + ux, y + uy), p(x + ux + vx, y + uy + vy), p(x + vx, y + vy), p(x, y)}});
  }
  return out;
}

struct Box {
  int x1, y1, x2, y2;
};

// The points' bounding box, cut to the screen.
Box BoxOnScreen(const std::vector<PointType>& p) {
  Box b{kScreenWidth - 1, kScreenHeight - 1, 0, 0};
  for (const PointType& q : p) {
    b.x1 = std::max(0, std::min<int>(b.x1, q.x));
    b.y1 = std::max(0, std::min<int>(b.y1, q.y));
    b.x2 = std::min(kScreenWidth - 1, std::max<int>(b.x2, q.x));
    b.y2 = std::min(kScreenHeight - 1, std::max<int>(b.y2, q.y));
  }
  return b;
}

void DrawPolygon(const Polygon& poly) {
  ClearScreen();
  SetFillStyle(SolidFill, kFill);
  SetColor(kOutline);
  FillPoly(static_cast<std::uint16_t>(poly.points.size()), poly.points.data());
}

Frame OutlineAlone(const Polygon& poly) {
  ClearScreen();
  SetColor(kOutline);
  const auto& p = poly.points;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const PointType& b = p[(i + 1) % p.size()];
    Line(p[i].x, p[i].y, b.x, b.y);
  }
  return Snapshot();
}

class FillPolyTest : public ScreenTest {
 protected:
  void CheckFillInsideOutline(const Polygon& poly) {
    DrawPolygon(poly);
    Frame f = Snapshot();
    for (int y = 0; y < kScreenHeight; ++y) {
      int outlineMin = kScreenWidth, outlineMax = -1;
      for (int x = 0; x < kScreenWidth; ++x)
        if (At(f, x, y) == kOutline) {
          outlineMin = std::min(outlineMin, x);
          outlineMax = std::max(outlineMax, x);
        }
      for (int x = 0; x < kScreenWidth; ++x)
        if (At(f, x, y) == kFill) {
          ASSERT_TRUE(x > outlineMin && x < outlineMax)
              << poly.name << ": fill at (" << x << ", " << y << ") outside the outline";
        }
    }
  }
};

TEST_F(FillPolyTest, FillNeverReachesOutsideItsOutline) {
  for (const Polygon& poly : FixedPolygons()) CheckFillInsideOutline(poly);
  for (const Polygon& poly : RandomFaces(400)) CheckFillInsideOutline(poly);
}

// The outline drawn over the fill is exactly the polygon's closed chain of lines.
TEST_F(FillPolyTest, OutlineIsTheClosedChainOfEdges) {
  std::vector<Polygon> all = FixedPolygons();
  for (const Polygon& p : RandomFaces(100)) all.push_back(p);
  for (const Polygon& poly : all) {
    Frame edges = OutlineAlone(poly);
    DrawPolygon(poly);
    Frame f = Snapshot();
    for (std::size_t i = 0; i < f.size(); ++i) {
      const bool onEdge = edges[i] == kOutline;
      ASSERT_EQ(f[i] == kOutline, onEdge) << poly.name << " at (" << i % kScreenWidth << ", "
                                          << i / kScreenWidth << ")";
    }
  }
}

// Every pixel well inside a convex polygon (more than a pixel away from each edge) is filled.
TEST_F(FillPolyTest, InsideOfConvexPolygonsIsFilled) {
  std::vector<Polygon> all = FixedPolygons();
  for (const Polygon& p : RandomFaces(200)) all.push_back(p);
  for (const Polygon& poly : all) {
    DrawPolygon(poly);
    Frame f = Snapshot();
    std::vector<PointType> p = poly.points;
    if (p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
    // Orientation from the signed area, so both windings work.
    double area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const PointType &a = p[i], &b = p[(i + 1) % p.size()];
      area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (area == 0) continue;
    const double sign = area > 0 ? 1 : -1;
    const auto [x1, y1, x2, y2] = BoxOnScreen(p);
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        bool deepInside = true;
        for (std::size_t i = 0; i < p.size() && deepInside; ++i) {
          const PointType &a = p[i], &b = p[(i + 1) % p.size()];
          const double ex = b.x - a.x, ey = b.y - a.y;
          const double cross = ex * (y - a.y) - ey * (x - a.x);
          deepInside = sign * cross / std::hypot(ex, ey) > 1.0;
        }
        if (deepInside) {
          ASSERT_EQ(At(f, x, y), kFill) << poly.name << " at (" << x << ", " << y << ")";
        }
      }
  }
}

// Without an outline the fill shows alone: exactly the pixels whose points lie in the closed
// polygon, on the rows from its top down to, not including, its bottom.
TEST_F(FillPolyTest, FillAloneCoversExactlyThePointsOfTheConvexPolygon) {
  std::vector<Polygon> all = FixedPolygons();
  for (const Polygon& p : RandomFaces(400)) all.push_back(p);
  all.push_back({"long edges", {{5, 2}, {630, 300}, {600, 470}, {20, 400}}});
  SetLineStyle(UserBitLn, 0x0000, NormWidth);
  for (const Polygon& poly : all) {
    std::vector<PointType> p = poly.points;
    if (p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
    long long area = 0;
    int yMin = kScreenHeight, yMax = -1;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const PointType &a = p[i], &b = p[(i + 1) % p.size()];
      area += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
      yMin = std::min<int>(yMin, a.y);
      yMax = std::max<int>(yMax, a.y);
    }
    if (area == 0) continue;
    int xMin = kScreenWidth, xMax = -1;
    for (const PointType& q : p) {
      xMin = std::min<int>(xMin, q.x);
      xMax = std::max<int>(xMax, q.x);
    }
    DrawPolygon(poly);
    Frame f = Snapshot();
    // Around the polygon pixel by pixel; beyond that nothing may be filled at all.
    long filledAround = 0;
    for (int y = std::max(0, yMin - 2); y <= std::min(kScreenHeight - 1, yMax + 2); ++y)
      for (int x = std::max(0, xMin - 2); x <= std::min(kScreenWidth - 1, xMax + 2); ++x) {
        filledAround += At(f, x, y) == kFill;
        bool inside = y >= yMin && y < yMax;
        for (std::size_t i = 0; i < p.size() && inside; ++i) {
          const PointType &a = p[i], &b = p[(i + 1) % p.size()];
          const long long cross = static_cast<long long>(b.x - a.x) * (y - a.y) - static_cast<long long>(b.y - a.y) * (x - a.x);
          inside = area > 0 ? cross >= 0 : cross <= 0;
        }
        ASSERT_EQ(At(f, x, y), inside ? kFill : 0) << poly.name << " at (" << x << ", " << y << ")";
      }
    ASSERT_EQ(std::count(f.begin(), f.end(), kFill), filledAround) << poly.name;
  }
}

TEST_F(FillPolyTest, ConcavePolygonLeavesItsNotchEmpty) {
  const Polygon u{"U", {{200, 200}, {260, 200}, {260, 260}, {240, 260}, {240, 220}, {220, 220}, {220, 260}, {200, 260}}};
  CheckFillInsideOutline({"U bounding rows", u.points});
  DrawPolygon(u);
  EXPECT_EQ(GetPixelAbs(230, 240), 0);  // the notch
  EXPECT_EQ(GetPixelAbs(230, 259), 0);
  EXPECT_EQ(GetPixelAbs(210, 240), kFill);
  EXPECT_EQ(GetPixelAbs(250, 240), kFill);
  EXPECT_EQ(GetPixelAbs(230, 210), kFill);
}

// Clipped, a polygon shows exactly the part of the same polygon drawn unclipped that lies in
// the view port, and nothing outside it.
TEST_F(FillPolyTest, ClippedToTheViewPort) {
  constexpr ViewPortType vp{101, 31, 400, 250, true};
  const std::vector<std::vector<PointType>> kRelative = {
      {{-30, -20}, {60, -25}, {70, 40}, {-20, 50}, {-30, -20}},
      {{250, 180}, {340, 170}, {350, 260}, {260, 270}},
      {{-5000, 100}, {5000, 90}, {5000, 120}, {-5000, 130}},
      {{100, -3000}, {140, -3000}, {160, 3000}, {120, 3000}},
      {{-100, -100}, {400, -100}, {400, 400}, {-100, 400}},
      {{20, 20}, {60, 25}, {50, 70}},
  };
  for (std::uint16_t width : {NormWidth, ThickWidth}) {
    SetLineStyle(SolidLn, 0, width);
    for (const auto& rel : kRelative) {
      std::vector<PointType> abs = rel;
      for (PointType& p : abs) {
        p.x = static_cast<std::int16_t>(p.x + vp.x1);
        p.y = static_cast<std::int16_t>(p.y + vp.y1);
      }
      DrawPolygon({"whole screen", abs});
      Frame whole = Snapshot();

      ClearScreen();
      SetViewPort(vp.x1, vp.y1, vp.x2, vp.y2, ClipOn);
      FillPoly(static_cast<std::uint16_t>(rel.size()), rel.data());
      Frame clipped = Snapshot();
      Frame expected = whole;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
          if (x < vp.x1 || x > vp.x2 || y < vp.y1 || y > vp.y2) expected[y * kScreenWidth + x] = 0;
      EXPECT_TRUE(SameFrame(expected, clipped)) << "first point " << rel[0].x << "," << rel[0].y
                                                << " width " << width;
    }
  }
}

TEST_F(FillPolyTest, PolygonCoveringTheWholeScreenFillsEveryPixel) {
  const PointType big[] = {{-100, -100}, {800, -100}, {800, 700}, {-100, 700}};
  SetFillStyle(SolidFill, kFill);
  SetColor(kOutline);
  FillPoly(4, big);
  Frame f = Snapshot();
  EXPECT_EQ(std::count(f.begin(), f.end(), kFill), static_cast<long>(f.size()));
}

TEST_F(FillPolyTest, DegeneratePolygons) {
  SetFillStyle(SolidFill, kFill);
  SetColor(kOutline);
  const PointType pts[] = {{30, 30}, {40, 35}, {50, 40}};  // collinear
  FillPoly(0, pts);
  Frame empty = Snapshot();
  EXPECT_EQ(std::count(empty.begin(), empty.end(), 0), static_cast<long>(empty.size()));

  FillPoly(3, pts);
  Frame collinear = Snapshot();
  ClearScreen();
  Line(30, 30, 50, 40);
  EXPECT_TRUE(SameFrame(Snapshot(), collinear)) << "collinear points give their line";

  ClearScreen();
  const PointType same[] = {{70, 70}, {70, 70}, {70, 70}, {70, 70}};
  FillPoly(4, same);
  Frame point = Snapshot();
  EXPECT_EQ(At(point, 70, 70), kOutline);
  EXPECT_EQ(std::count(point.begin(), point.end(), 0), static_cast<long>(point.size()) - 1);

  ClearScreen();
  const PointType offScreen[] = {{-30000, -30000}, {-29000, -30000}, {-29000, -29000}};
  FillPoly(3, offScreen);
  Frame off = Snapshot();
  EXPECT_EQ(std::count(off.begin(), off.end(), 0), static_cast<long>(off.size()));
}

TEST_F(FillPolyTest, ManyPointsBeyondTheLocalTables) {
  // A 40-gon approximating a circle of radius 100.
  std::vector<PointType> circle;
  for (int i = 0; i < 40; ++i) {
    const double a = i * 2 * M_PI / 40;
    circle.push_back({static_cast<std::int16_t>(std::lround(320 + 100 * std::cos(a))),
                      static_cast<std::int16_t>(std::lround(240 + 100 * std::sin(a)))});
  }
  CheckFillInsideOutline({"40-gon", circle});
  EXPECT_EQ(GetPixelAbs(320, 240), kFill);
  EXPECT_EQ(GetPixelAbs(320 + 95, 240), kFill);
  EXPECT_EQ(GetPixelAbs(320 + 105, 240), 0);
}

TEST_F(FillPolyTest, PatternFillShowsFillColourAndBackground) {
  SetFillStyle(HatchFill, kFill);
  SetColor(kOutline);
  const PointType sq[] = {{40, 40}, {120, 40}, {120, 120}, {40, 120}};
  FillPoly(4, sq);
  int fill = 0, background = 0;
  for (int y = 42; y < 118; ++y)
    for (int x = 42; x < 118; ++x) {
      fill += GetPixelAbs(x, y) == kFill;
      background += GetPixelAbs(x, y) == 0;
      // The pattern repeats every 8 pixels.
      EXPECT_EQ(GetPixelAbs(x, y), GetPixelAbs(x + 8 < 118 ? x + 8 : x - 8, y));
    }
  EXPECT_GT(fill, 0);
  EXPECT_GT(background, 0);
}

}  // namespace

namespace {

using namespace platform;
using namespace platform_test;

// Whether pixel (x, y) belongs to the fill of the closed polygon p: on the rows from an edge's
// upper end down to, not including, its lower end, the even-odd rule with a point on a crossing
// counting as inside. Worked out in integers, apart from any drawing code.
bool InFill(const std::vector<PointType>& p, int x, int y) {
  int before = 0, on = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    PointType a = p[i], b = p[(i + 1) % p.size()];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    if (y < a.y || y >= b.y) continue;
    // The crossing lies at x = a.x + (y - a.y)(b.x - a.x) / (b.y - a.y); compare without dividing.
    const long long side = static_cast<long long>(x - a.x) * (b.y - a.y) - static_cast<long long>(y - a.y) * (b.x - a.x);
    before += side > 0;
    on += side == 0;
  }
  return before % 2 == 1 || on > 0;
}

// The picture FillPoly must give on a clear screen: the fill by InFill, the outline drawn over
// it by Line, both inside the clip rectangle only.
Frame ExpectedPicture(const std::vector<PointType>& poly, const ViewPortType& clip) {
  std::vector<PointType> p = poly;
  if (p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
  ClearScreen();
  SetColor(kOutline);
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const PointType& b = poly[(i + 1) % poly.size()];
    Line(poly[i].x, poly[i].y, b.x, b.y);
  }
  Frame f = Snapshot();
  const auto [x1, y1, x2, y2] = BoxOnScreen(p);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (f[static_cast<std::size_t>(y * kScreenWidth + x)] != kOutline && InFill(p, x, y))
        f[static_cast<std::size_t>(y * kScreenWidth + x)] = kFill;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) f[static_cast<std::size_t>(y * kScreenWidth + x)] = 0;
  return f;
}

struct SmallCase {
  const char* name;
  int cornersMin, cornersMax;  // how many corners the random polygons have
  bool closedByRepeat;         // the first point repeated at the end, as the cubes give it
  bool inBottomRightCorner;    // reaching the screen's last column and row
};

// Small random polygons of three to six corners, convex or not, some with crossing edges, some
// reaching the screen's last column and row, all drawn whole on the screen and then each again with a view port that cuts through it: both
// pictures must be exactly the fill by the even-odd rule with the chain of lines over it.
class SmallPolygonTest : public ScreenTest, public ::testing::WithParamInterface<SmallCase> {};

TEST_P(SmallPolygonTest, PictureIsTheRuleFillWithTheLinesOverIt) {
  const SmallCase& c = GetParam();
  std::mt19937 rng(1993u + static_cast<unsigned>(c.cornersMin * 7 + c.cornersMax + (c.closedByRepeat ? 100 : 0) + (c.inBottomRightCorner ? 200 : 0)));
  std::uniform_int_distribution<int> corners(c.cornersMin, c.cornersMax), offset(-9, 9), spot(30, 420),
      cornerX(kScreenWidth - 20, kScreenWidth - 10), cornerY(kScreenHeight - 14, kScreenHeight - 10);
  constexpr ViewPortType kWhole{0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
  SetFillStyle(SolidFill, kFill);
  for (int round = 0; round < 300; ++round) {
    const int cx = c.inBottomRightCorner ? cornerX(rng) : spot(rng) + 100;
    const int cy = c.inBottomRightCorner ? cornerY(rng) : spot(rng);
    std::vector<PointType> poly;
    const int n = corners(rng);
    for (int i = 0; i < n; ++i)
      poly.push_back({static_cast<std::int16_t>(cx + offset(rng)), static_cast<std::int16_t>(cy + offset(rng))});
    if (c.closedByRepeat) poly.push_back(poly.front());

    ClearScreen();
    SetColor(kOutline);
    FillPoly(static_cast<std::uint16_t>(poly.size()), poly.data());
    const Frame whole = Snapshot();
    ASSERT_TRUE(SameFrame(ExpectedPicture(poly, kWhole), whole)) << c.name << ", round " << round;

    // A view port whose edge runs through the polygon's box, on a random side.
    const int cut = offset(rng) / 2;
    ViewPortType vp = kWhole;
    switch (round % 4) {
      case 0: vp.x1 = cx + cut; break;
      case 1: vp.x2 = cx + cut; break;
      case 2: vp.y1 = cy + cut; break;
      default: vp.y2 = cy + cut; break;
    }
    std::vector<PointType> rel = poly;
    for (PointType& q : rel) {
      q.x = static_cast<std::int16_t>(q.x - vp.x1);
      q.y = static_cast<std::int16_t>(q.y - vp.y1);
    }
    ClearScreen();
    SetViewPort(vp.x1, vp.y1, vp.x2, vp.y2, ClipOn);
    SetColor(kOutline);
    FillPoly(static_cast<std::uint16_t>(rel.size()), rel.data());
    const Frame clipped = Snapshot();
    ASSERT_TRUE(SameFrame(ExpectedPicture(poly, vp), clipped)) << c.name << ", round " << round << " clipped";
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, SmallPolygonTest,
                         ::testing::Values(SmallCase{"four corners closed by a repeat", 4, 4, true, false},
                                           SmallCase{"four corners", 4, 4, false, false},
                                           SmallCase{"three corners closed by a repeat", 3, 3, true, false},
                                           SmallCase{"three or four corners", 3, 4, false, false},
                                           SmallCase{"five or six corners", 5, 6, false, false},
                                           SmallCase{"four corners at the bottom right", 4, 4, true, true}),
                         [](const ::testing::TestParamInfo<SmallCase>& info) {
                           std::string s;
                           for (const char* q = info.param.name; *q; ++q)
                             if (std::isalnum(static_cast<unsigned char>(*q))) s += *q;
                           return s;
                         });

}  // namespace
