#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "icon/icon_picture.h"
#include "icon/icon_raster.h"
#include "icon/icon_svg.h"

namespace {

icon::Picture FromRows(const std::vector<std::string>& rows) {
  icon::Picture p;
  p.size = static_cast<int>(rows.size());
  for (const std::string& row : rows)
    for (char c : row) p.indices.push_back(static_cast<std::uint8_t>(c == '.' ? 0 : c - '0'));
  p.colours[1] = 0x0000aa;
  p.colours[2] = 0xaa0000;
  p.colours[3] = 0x00ff00;
  return p;
}

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
void PrintTo(const Rgba& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }

Rgba PixelAt(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(IconCut, TheDrawnPixelsCentredInASquareWithAMargin) {
  // A 20 x 12 screen whose area starts at (2, 1); the pixel at (0, 5) lies left of it.
  std::vector<std::uint8_t> screen(20 * 12, 0);
  screen[5 * 20 + 0] = 7;
  for (int y = 3; y <= 4; ++y)
    for (int x = 5; x <= 10; ++x) screen[static_cast<std::size_t>(y) * 20 + x] = 2;
  screen[4 * 20 + 10] = 9;
  const icon::Picture p = icon::CutSquare(screen.data(), 20, 12, 2, 1);
  // 6 x 2 drawn; a margin of 1 (6/32 rounded up) on each side; the 2 rows centred in 6.
  ASSERT_EQ(p.size, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      const bool drawn = x >= 1 && x <= 6 && y >= 3 && y <= 4;
      EXPECT_EQ(p.At(x, y), !drawn ? 0 : (x == 6 && y == 4) ? 9 : 2);
    }
}

TEST(IconCut, ASquareReachingPastTheScreenIsTransparentThereAndNothingDrawnIsEmpty) {
  std::vector<std::uint8_t> screen(10 * 10, 0);
  EXPECT_EQ(icon::CutSquare(screen.data(), 10, 10, 0, 0).size, 0);
  // A column at the right edge: the square reaches past it.
  for (int y = 2; y <= 5; ++y) screen[static_cast<std::size_t>(y) * 10 + 9] = 4;
  const icon::Picture p = icon::CutSquare(screen.data(), 10, 10, 0, 0);
  ASSERT_EQ(p.size, 6);
  int drawn = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) drawn += p.At(x, y) == 4;
  EXPECT_EQ(drawn, 4);
  EXPECT_EQ(p.At(2, 1), 4);
  EXPECT_EQ(p.At(3, 1), 0);
}

TEST(IconScale, EachPixelAveragesWhatItCoversWithoutDarkeningAtTransparentEdges) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int size;
    std::vector<Rgba> expected;  // row by row
  };
  const Case cases[] = {
      {"the same size", {"12", ".3"}, 2, {{0, 0, 170, 255}, {170, 0, 0, 255}, {0, 0, 0, 0}, {0, 255, 0, 255}}},
      {"one colour, halved", {"1111", "1111", "1111", "1111"}, 2,
       {{0, 0, 170, 255}, {0, 0, 170, 255}, {0, 0, 170, 255}, {0, 0, 170, 255}}},
      {"half covered keeps its colour", {"1.", "1."}, 1, {{0, 0, 170, 128}}},
      {"two colours mix", {"12", "12"}, 1, {{85, 0, 85, 255}}},
      // 3 -> 2: the first pixel takes source 0 whole and half of source 1.
      {"a third of a step", {"1.3", "1.3", "1.3"}, 2,
       {{0, 0, 170, 170}, {0, 255, 0, 170}, {0, 0, 170, 170}, {0, 255, 0, 170}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> rgba = icon::Scale(FromRows(c.rows), c.size);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(c.size * c.size * 4));
    for (int i = 0; i < c.size * c.size; ++i) EXPECT_EQ(PixelAt(rgba, c.size, i % c.size, i / c.size), c.expected[i]) << i;
  }
}

// The SVG read back: every rectangle of each path painted into a picture of indices, which must
// be the original, with no pixel painted twice.
TEST(IconSvg, PaintsExactlyThePicturesPixels) {
  const icon::Picture p = FromRows({
      "..11..",
      ".1111.",
      "122221",
      "122221",
      "3.33.3",
      "333333",
  });
  const std::string svg = icon::Svg(p);
  EXPECT_NE(svg.find("viewBox=\"0 0 6 6\""), std::string::npos) << svg;
  std::vector<int> painted(36, 0);
  std::vector<std::uint8_t> indices(36, 0);
  std::set<std::string> fills;
  const std::string open = "<path fill=\"#";
  for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
    const std::string fill = svg.substr(at + open.size(), 6);
    const std::size_t d0 = at + open.size() + 6, d1 = svg.find("\"/>", d0);
    ASSERT_EQ(svg.compare(d0, 5, "\" d=\""), 0) << svg.substr(at, 40);
    ASSERT_NE(d1, std::string::npos);
    const unsigned colour = static_cast<unsigned>(std::stoul(fill, nullptr, 16));
    EXPECT_TRUE(fills.insert(fill).second) << "two paths of one colour";
    int index = 0;
    for (int i = 1; i < 16; ++i)
      if (p.colours[i] == colour) index = i;
    ASSERT_NE(index, 0) << fill;
    const std::string d = svg.substr(d0 + 5, d1 - d0 - 5);
    // Rectangles only, each "MX YhWvHh-Wz", one after the other.
    for (std::size_t r = 0; r < d.size();) {
      int x = 0, y = 0, w = 0, h = 0, back = 0, used = 0;
      ASSERT_EQ(std::sscanf(d.c_str() + r, "M%d %dh%dv%dh-%dz%n", &x, &y, &w, &h, &back, &used), 5)
          << "a path holds something else than rectangles: " << d.substr(r);
      ASSERT_GT(used, 0);
      EXPECT_EQ(back, w);
      for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
          ASSERT_TRUE(xx >= 0 && xx < 6 && yy >= 0 && yy < 6) << d;
          ++painted[static_cast<std::size_t>(yy) * 6 + xx];
          indices[static_cast<std::size_t>(yy) * 6 + xx] = static_cast<std::uint8_t>(index);
        }
      r += static_cast<std::size_t>(used);
    }
  }
  EXPECT_EQ(fills.size(), 3u);
  for (int i = 0; i < 36; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(indices[static_cast<std::size_t>(i)], p.indices[static_cast<std::size_t>(i)]);
    EXPECT_EQ(painted[static_cast<std::size_t>(i)], p.indices[static_cast<std::size_t>(i)] != 0 ? 1 : 0);
  }
}

// The program's own picture: every shade of the three colours shows (each colour's cubes show
// all three of their faces), in the colours the program shows, inside a transparent margin.
TEST(IconPicture, ShowsEachShadeOfTheThreeColoursInsideATransparentMargin) {
  const icon::Picture p = icon::DrawIconPicture();
  ASSERT_GT(p.size, 100);
  std::set<int> shown;
  for (std::uint8_t i : p.indices) shown.insert(i);
  for (int shade = 1; shade <= 9; ++shade) EXPECT_TRUE(shown.count(shade)) << "colour index " << shade;
  const int margin = p.size / 33;
  for (int k = 0; k < p.size; ++k)
    for (int m = 0; m < margin; ++m) {
      EXPECT_EQ(p.At(k, m), 0);
      EXPECT_EQ(p.At(m, k), 0);
      EXPECT_EQ(p.At(k, p.size - 1 - m), 0);
      EXPECT_EQ(p.At(p.size - 1 - m, k), 0);
    }
  // The start-up palette: the brightest blue, red and green as the program shows them.
  EXPECT_EQ(p.colours[3] & 0xff, p.colours[3]);
  EXPECT_GT(p.colours[3], 0u);
  EXPECT_EQ(p.colours[6] & 0xff0000, p.colours[6]);
  EXPECT_EQ(p.colours[9] & 0x00ff00, p.colours[9]);
}

}  // namespace
