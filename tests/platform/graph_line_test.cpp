// Lines: end points and their order, nearness to the true line, widths, styles, clipping.
#include <cmath>
#include <cstdlib>

#include "platform/graph.h"
#include "platform_fixture.h"

namespace {

using namespace platform;
using namespace platform_test;

struct Segment {
  std::int16_t x1, y1, x2, y2;
};

// Every octant, both kinds of tie (a minor step exactly half way), a point, long and short.
constexpr Segment kSegments[] = {
    {100, 100, 140, 100}, {100, 100, 100, 160}, {100, 100, 150, 150}, {150, 100, 100, 150},
    {100, 100, 104, 101}, {100, 100, 101, 104}, {100, 100, 107, 103}, {100, 100, 103, 107},
    {200, 200, 193, 203}, {200, 200, 197, 193}, {200, 200, 230, 187}, {200, 200, 187, 230},
    {300, 300, 300, 300}, {20, 40, 621, 39},   {10, 470, 630, 12},  {320, 10, 322, 470},
    {50, 60, 58, 64},     {50, 60, 42, 56},
};

Frame DrawnLine(const Segment& s) {
  ClearScreen();
  Line(s.x1, s.y1, s.x2, s.y2);
  return Snapshot();
}

class LineTest : public ScreenTest {};

TEST_F(LineTest, PixelsDoNotDependOnTheOrderOfTheEndPoints) {
  for (std::uint16_t width : {NormWidth, std::uint16_t{2}, ThickWidth}) {
    SetLineStyle(SolidLn, 0, width);
    for (const Segment& s : kSegments) {
      Frame forward = DrawnLine(s);
      Frame backward = DrawnLine({s.x2, s.y2, s.x1, s.y1});
      EXPECT_TRUE(SameFrame(forward, backward))
          << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") width " << width;
    }
  }
}

// One pixel on every column (or row, for steep lines) between the ends, each within half a
// pixel of the true line, and nothing else.
TEST_F(LineTest, ThinLineHasOnePixelPerStepNearTheTrueLine) {
  SetColor(9);
  for (const Segment& s : kSegments) {
    Frame f = DrawnLine(s);
    const int dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = xMajor ? std::abs(dx) : std::abs(dy);
    EXPECT_EQ(At(f, s.x1, s.y1), 9);
    EXPECT_EQ(At(f, s.x2, s.y2), 9);
    int lit = 0;
    for (std::uint8_t p : f) lit += p != 0;
    EXPECT_EQ(lit, steps + 1) << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
    for (int i = 0; i <= steps; ++i) {
      const int major = (xMajor ? s.x1 : s.y1) + (xMajor ? (dx >= 0 ? i : -i) : (dy >= 0 ? i : -i));
      int found = 0, minor = 0;
      for (int k = 0; k < (xMajor ? kScreenHeight : kScreenWidth); ++k) {
        if ((xMajor ? At(f, major, k) : At(f, k, major)) != 0) {
          ++found;
          minor = k;
        }
      }
      ASSERT_EQ(found, 1) << "step " << i;
      const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
      const double ideal = xMajor ? s.y1 + t * dy : s.x1 + t * dx;
      EXPECT_LE(std::fabs(minor - ideal), 0.5) << "step " << i;
    }
  }
}

// Every slope of a short line, both ways along the major axis: the pixel of step i is at minor
// offset floor((2 i m + M) / 2M), the Bresenham rule with ties taken away from the start.
TEST_F(LineTest, ShortLinesFollowTheBresenhamRuleAtEverySlope) {
  SetColor(9);
  for (int M = 1; M <= 260; ++M)
    for (int m = 0; m <= M; ++m) {
      for (int steep = 0; steep < 2; ++steep) {
        const int x0 = 10, y0 = 10;
        const int x1 = steep ? x0 + m : x0 + M, y1 = steep ? y0 + M : y0 + m;
        SetFillStyle(SolidFill, 0);
        Bar(static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0), static_cast<std::int16_t>(x1),
            static_cast<std::int16_t>(y1));
        Line(static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0), static_cast<std::int16_t>(x1),
             static_cast<std::int16_t>(y1));
        for (int i = 0; i <= M; ++i) {
          const int minor = (2 * i * m + M) / (2 * M);
          const int x = steep ? x0 + minor : x0 + i, y = steep ? y0 + i : y0 + minor;
          ASSERT_EQ(GetPixelAbs(x, y), 9) << "M " << M << " m " << m << (steep ? " steep" : "") << " step " << i;
        }
      }
    }
}

// A wide line is the thin line repeated beside itself across the major axis: width 2 once
// towards larger coordinates, width 3 once to each side.
TEST_F(LineTest, WideLinesAreTheThinLineWidenedAcrossTheMajorAxis) {
  struct Case {
    std::uint16_t width;
    int lo, hi;
  };
  for (const Case& c : {Case{2, 0, 1}, Case{ThickWidth, -1, 1}}) {
    for (const Segment& s : kSegments) {
      SetLineStyle(SolidLn, 0, NormWidth);
      Frame thin = DrawnLine(s);
      SetLineStyle(SolidLn, 0, c.width);
      Frame wide = DrawnLine(s);
      const bool xMajor = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
      Frame expected(thin.size(), 0);
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
          if (At(thin, x, y))
            for (int k = c.lo; k <= c.hi; ++k) {
              const int ex = xMajor ? x : x + k, ey = xMajor ? y + k : y;
              expected[ey * kScreenWidth + ex] = At(thin, x, y);
            }
      EXPECT_TRUE(SameFrame(expected, wide))
          << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") width " << c.width;
    }
  }
}

TEST_F(LineTest, ThickHorizontalAndVerticalLinesCoverThreeRowsOrColumns) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(10, 20, 30, 20);
  Line(50, 10, 50, 40);
  for (int x = 10; x <= 30; ++x) {
    EXPECT_EQ(GetPixelAbs(x, 18), 0);
    for (int y = 19; y <= 21; ++y) EXPECT_EQ(GetPixelAbs(x, y), 15) << x << "," << y;
    EXPECT_EQ(GetPixelAbs(x, 22), 0);
  }
  EXPECT_EQ(GetPixelAbs(9, 20), 0);
  EXPECT_EQ(GetPixelAbs(31, 20), 0);
  for (int y = 10; y <= 40; ++y) {
    EXPECT_EQ(GetPixelAbs(48, y), 0);
    for (int x = 49; x <= 51; ++x) EXPECT_EQ(GetPixelAbs(x, y), 15) << x << "," << y;
    EXPECT_EQ(GetPixelAbs(52, y), 0);
  }
}

// The user pattern's bit 15 belongs to the first end point as given, so the same pattern runs
// from the other end when the ends are exchanged.
TEST_F(LineTest, UserPatternRunsFromTheFirstEndPoint) {
  constexpr std::uint16_t kPattern = 0xA5F1;
  SetLineStyle(UserBitLn, kPattern, NormWidth);
  for (bool backwards : {false, true}) {
    ClearScreen();
    if (backwards)
      Line(80, 7, 10, 7);
    else
      Line(10, 7, 80, 7);
    for (int i = 0; i <= 70; ++i) {
      const int x = backwards ? 80 - i : 10 + i;
      const bool on = (kPattern >> (15 - i % 16)) & 1;
      EXPECT_EQ(GetPixelAbs(x, 7), on ? 15 : 0) << "pixel " << i << (backwards ? " backwards" : "");
    }
  }
}

TEST_F(LineTest, PatternCoversTheWholeWidthOfAThickLine) {
  SetLineStyle(UserBitLn, 0xF0F0, ThickWidth);
  LineSettingsType ls{};
  GetLineSettings(ls);
  EXPECT_EQ(ls.lineStyle, UserBitLn);
  EXPECT_EQ(ls.pattern, 0xF0F0);
  EXPECT_EQ(ls.thickness, ThickWidth);
  Line(100, 100, 100, 163);
  for (int y = 100; y <= 163; ++y) {
    const std::uint8_t expected = ((0xF0F0 >> (15 - (y - 100) % 16)) & 1) ? 15 : 0;
    for (int x = 99; x <= 101; ++x) EXPECT_EQ(GetPixelAbs(x, y), expected) << x << "," << y;
  }
}

TEST_F(LineTest, PredefinedStylesLeaveGapsAndSolidNone) {
  for (std::uint16_t style : {SolidLn, DottedLn, CenterLn, DashedLn}) {
    SetLineStyle(style, 0, NormWidth);
    ClearScreen();
    Line(0, 5, 63, 5);
    int lit = 0;
    for (int x = 0; x <= 63; ++x) lit += GetPixelAbs(x, 5) != 0;
    if (style == SolidLn)
      EXPECT_EQ(lit, 64);
    else
      EXPECT_TRUE(lit > 0 && lit < 64) << "style " << style << " lit " << lit;
  }
}

TEST_F(LineTest, InvalidStyleOrWidthIsRefusedAndKeepsTheOldStyle) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetLineStyle(7, 0, NormWidth);
  EXPECT_EQ(GraphResult(), grError);
  SetLineStyle(SolidLn, 0, 4);
  EXPECT_EQ(GraphResult(), grError);
  LineSettingsType ls{};
  GetLineSettings(ls);
  EXPECT_EQ(ls.lineStyle, SolidLn);
  EXPECT_EQ(ls.pattern, 0xFFFF);
  EXPECT_EQ(ls.thickness, ThickWidth);
  Line(10, 10, 20, 10);
  EXPECT_EQ(GetPixelAbs(15, 9), 15);  // still thick
  EXPECT_EQ(GetPixelAbs(15, 11), 15);
}

// With clipping on, a line shows exactly the part of the same unclipped line that lies in the
// view port; with clipping off the view port only moves the origin.
TEST_F(LineTest, ClippedToTheViewPortExactlyWhereTheUnclippedLineRuns) {
  constexpr ViewPortType vp{100, 80, 219, 179, true};
  constexpr Segment kRelative[] = {
      {-50, 10, 300, 60},    {60, -40, 20, 200},   {-5000, -3000, 7000, 4000}, {10, 10, 100, 90},
      {-30000, 50, 30000, 51}, {119, -20, 119, 500}, {0, 0, 119, 99},          {-1, -1, 120, 100},
      {200, 200, 300, 300},  {-20000, -20000, 20000, 20000},
  };
  for (std::uint16_t width : {NormWidth, ThickWidth}) {
    SetLineStyle(SolidLn, 0, width);
    for (const Segment& s : kRelative) {
      ClearScreen();
      Line(static_cast<std::int16_t>(s.x1 + vp.x1), static_cast<std::int16_t>(s.y1 + vp.y1),
           static_cast<std::int16_t>(s.x2 + vp.x1), static_cast<std::int16_t>(s.y2 + vp.y1));
      Frame whole = Snapshot();

      ClearScreen();
      SetViewPort(vp.x1, vp.y1, vp.x2, vp.y2, ClipOn);
      Line(s.x1, s.y1, s.x2, s.y2);
      Frame clipped = Snapshot();
      Frame expected = whole;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
          if (x < vp.x1 || x > vp.x2 || y < vp.y1 || y > vp.y2) expected[y * kScreenWidth + x] = 0;
      EXPECT_TRUE(SameFrame(expected, clipped)) << "clip on, " << s.x1 << "," << s.y1 << " " << s.x2
                                                << "," << s.y2 << " width " << width;

      ClearScreen();
      SetViewPort(vp.x1, vp.y1, vp.x2, vp.y2, ClipOff);
      Line(s.x1, s.y1, s.x2, s.y2);
      EXPECT_TRUE(SameFrame(whole, Snapshot())) << "clip off, " << s.x1 << "," << s.y1;
    }
  }
}

// Lines reaching far beyond the screen are entered part way along; what shows must still be the
// true line.
TEST_F(LineTest, LongLinesEnteringFromFarOutsideStayOnTheTrueLine) {
  constexpr Segment kLong[] = {
      {-20000, -10000, 20000, 10010}, {30000, 400, -30000, 100}, {-32000, 479, 32000, 0},
      {300, -31000, 340, 31000},      {-31000, 31000, 31000, -31000},
  };
  for (const Segment& s : kLong) {
    ClearScreen();
    Line(s.x1, s.y1, s.x2, s.y2);
    Frame f = Snapshot();
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    int lit = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        if (!At(f, x, y)) continue;
        ++lit;
        const double ideal = xMajor ? s.y1 + (x - s.x1) * dy / dx : s.x1 + (y - s.y1) * dx / dy;
        EXPECT_LE(std::fabs((xMajor ? y : x) - ideal), 0.5) << x << "," << y;
      }
    EXPECT_GT(lit, 0);
  }
}

TEST_F(LineTest, DoesNotMoveTheCurrentPosition) {
  MoveTo(3, 4);
  Line(10, 10, 50, 60);
  EXPECT_EQ(GetX(), 3);
  EXPECT_EQ(GetY(), 4);
}

}  // namespace
