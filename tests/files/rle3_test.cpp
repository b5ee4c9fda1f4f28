// Golly's RLE3 on bytes alone: universes written and read back cell for cell, one of Golly's
// own patterns read, what a written pattern says besides its cells, and every malformed input
// refused with its reason and nothing written.
#include "files/rle3.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::unique_ptr<sim::Universe> Empty(std::uint8_t x, std::uint8_t y, std::uint8_t z) {
  auto u = std::make_unique<sim::Universe>();
  u->current.fill(sim::Dead);
  u->extents = {x, y, z};
  return u;
}

int Count(const files::DecodedImage& image) {
  int n = 0;
  for (sim::CellState s : image.cells) n += s != sim::Dead;
  return n;
}

// Tomas Rokicki's replicator as Golly's patterns hold it: a grid of 50, the pattern at z = 33.
const char* const kReplicator =
    "3D version=1 size=50 pos=4,4,33\n"
    "#N rokicki-replicator-rule.rle3\n"
    "#O Tomas Rokicki, March 2018\n"
    "#C This rule contains a simple 12-cell 1D replicator. It is possible\n"
    "#C   to add cells behind this replicator as to create lightspeed\n"
    "#C   spaceships.\n"
    "x=5 y=23 z=12 rule=3D4,7/5,8\n"
    "20$bbo/$4bo$3boo8$o3bo$ooboo$bbo6$boo$4bo$4bo/4bo$4bo$4bo$4bo6$4bo$\n"
    "bobbo$bb3o$ooboo5$bbo$4bo$4bo$4bo$boboo$bbo/4bo$4bo$4bo$4bo6$4bo$4b\n"
    "o$bobbo$o3bo6$bb3o$bobbo$4bo$4bo$bbo/$3boo$4bo8$4bo$4bo8$4bo$3boo4/\n"
    "$4bo$4bo/4bo$4bo$4bo$4bo/4bo$4bo$4bo$4bo/$4bo$4bo!\n";

// It does not fit where pos puts it in the universe's 28 cells, so it is centred: its 5 x 23 x 12
// cells from (12, 3, 9) on.
TEST(Rle3, ReadsGollysPattern) {
  files::DecodedImage image;
  const files::Rle3Refusal r = files::DecodeRle3(BytesOf(kReplicator), image);
  ASSERT_EQ(r.fault, files::Rle3Fault::None) << files::Rle3RefusalText(r);
  EXPECT_EQ(image.extents.x, 28);
  EXPECT_EQ(image.extents.y, 28);
  EXPECT_EQ(image.extents.z, 28);
  EXPECT_EQ(Count(image), 75);
  // The first run, 20$bbo: row 20 of plane 0, cell 2; then /$4bo: plane 1, row 1, cell 4.
  EXPECT_EQ(image.cells[sim::SlotIndex(14, 23, 9)], sim::Blue);
  EXPECT_EQ(image.cells[sim::SlotIndex(16, 4, 10)], sim::Blue);
  EXPECT_EQ(image.cells[sim::SlotIndex(15, 4, 10)], sim::Dead);
  // The last, /$4bo$4bo!: plane 11, rows 1 and 2, cell 4.
  EXPECT_EQ(image.cells[sim::SlotIndex(16, 4, 20)], sim::Blue);
  EXPECT_EQ(image.cells[sim::SlotIndex(16, 5, 20)], sim::Blue);
  for (int x = 1; x <= 28; ++x)
    for (int y = 1; y <= 28; ++y)
      for (int z = 1; z <= 28; ++z)
        if (x < 12 || x > 16 || y < 3 || y > 25 || z < 9 || z > 20) {
          EXPECT_EQ(image.cells[sim::SlotIndex(x, y, z)], sim::Dead) << x << "," << y << "," << z;
        }
}

// A pattern that fits where pos puts it stays there, at 0,0,0 without pos; one that does not is
// centred.
TEST(Rle3, PlacesAPatternWherePosPutsItOrInTheMiddle) {
  struct Case {
    const char* text;
    int extent;
    int x, y, z;  // the one living cell
  } cases[] = {
      {"3D version=1 size=10 pos=7,0,2\nx=1 y=1 z=1\no!", 10, 8, 1, 3},
      {"3D version=1 size=10\nx=1 y=1 z=1\no!", 10, 1, 1, 1},
      {"3D version=1 size=10 pos=9,9,9\nx=2 y=1 z=1\nbo!", 10, 6, 5, 5},
      {"3D version=1 size=40 pos=27,27,27\nx=1 y=1 z=1\no!", 28, 28, 28, 28},
      {"3D version=1 size=40 pos=28,0,0\nx=1 y=1 z=1\no!", 28, 14, 14, 14},
      {"3D version=1 size=3 gen=12 pos=0,0,0\n#C spaces, commas, CRLF\r\nx = 3, y = 3, z = 3, rule = 3D4,7/5,8\r\n"
       "$\r\n$2b\r\no !\r\n", 3, 3, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    files::DecodedImage image;
    const files::Rle3Refusal r = files::DecodeRle3(BytesOf(c.text), image);
    ASSERT_EQ(r.fault, files::Rle3Fault::None) << files::Rle3RefusalText(r);
    EXPECT_EQ(image.extents.x, c.extent);
    EXPECT_EQ(image.extents.z, c.extent);
    EXPECT_EQ(Count(image), 1);
    EXPECT_EQ(image.cells[sim::SlotIndex(c.x, c.y, c.z)], sim::Blue);
  }
}

// Written and read back, a universe of one state's cells comes back cell for cell, as blue cells,
// in a universe of its largest extent.
TEST(Rle3, UniversesComeBackCellForCell) {
  std::mt19937 random(26);
  struct Case {
    const char* name;
    std::uint8_t x, y, z;
    int percent;
    sim::CellState state;
  } cases[] = {
      {"a soup", 12, 12, 12, 30, sim::Blue},  {"a dense soup", 28, 28, 28, 90, sim::Blue},
      {"a thin soup", 20, 7, 13, 3, sim::Blue}, {"full", 5, 5, 5, 100, sim::Blue},
      {"an oblong filled to its faces", 12, 10, 9, 100, sim::Blue},
      {"empty", 9, 9, 9, 0, sim::Blue},         {"red cells", 15, 15, 15, 25, sim::Red},
      {"one cell", 4, 4, 4, -1, sim::Blue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto u = Empty(c.x, c.y, c.z);
    for (int x = 1; x <= c.x; ++x)
      for (int y = 1; y <= c.y; ++y)
        for (int z = 1; z <= c.z; ++z)
          if (static_cast<int>(random() % 100) < c.percent)
            u->current[sim::SlotIndex(x, y, z)] = static_cast<sim::CellState>(1 + random() % 3);
    if (c.percent < 0) u->current[sim::SlotIndex(4, 1, 4)] = c.state;
    const std::string text = files::EncodeRle3(*u, c.state, {});
    files::DecodedImage image;
    const files::Rle3Refusal r = files::DecodeRle3(BytesOf(text), image);
    ASSERT_EQ(r.fault, files::Rle3Fault::None) << files::Rle3RefusalText(r) << "\n" << text;
    const std::uint8_t largest = std::max({c.x, c.y, c.z});
    EXPECT_EQ(image.extents.x, largest);
    EXPECT_EQ(image.extents.y, largest);
    EXPECT_EQ(image.extents.z, largest);
    for (int x = 1; x <= largest; ++x)
      for (int y = 1; y <= largest; ++y)
        for (int z = 1; z <= largest; ++z) {
          const bool inside = x <= c.x && y <= c.y && z <= c.z;
          const bool held = inside && u->current[sim::SlotIndex(x, y, z)] == c.state;
          ASSERT_EQ(image.cells[sim::SlotIndex(x, y, z)], held ? sim::Blue : sim::Dead) << x << "," << y << "," << z;
        }
  }
}

TEST(Rle3, WritesTheRuleOrSaysTheRulesAreTheProgramsOwn) {
  auto u = Empty(6, 6, 6);
  u->current[sim::SlotIndex(2, 3, 4)] = sim::Blue;
  u->current[sim::SlotIndex(5, 3, 4)] = sim::Blue;
  u->current[sim::SlotIndex(2, 4, 6)] = sim::Blue;
  EXPECT_EQ(files::EncodeRle3(*u, sim::Blue, {"3D4,5/5", 40, {"made by a test"}}),
            "3D version=1 size=6 pos=1,2,3 gen=40\n#C made by a test\nx=4 y=2 z=3 rule=3D4,5/5\no2bo2/$o!\n");
  EXPECT_EQ(files::EncodeRle3(*u, sim::Green, {}),
            "3D version=1 size=6\n#C The rules are Vexa 3D's own and have no name in Golly.\nx=0 y=0 z=0\n!\n");
  // Long patterns are broken into lines of at most 70 characters.
  auto wide = Empty(28, 28, 1);
  for (int x = 1; x <= 28; x += 2)
    for (int y = 1; y <= 28; ++y) wide->current[sim::SlotIndex(x, y, 1)] = sim::Blue;
  const std::string text = files::EncodeRle3(*wide, sim::Blue, {});
  std::size_t longest = 0, lines = 0;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1, ++lines)
    longest = std::max(longest, end - at);
  EXPECT_LE(longest, 70u);
  EXPECT_GT(lines, 10u);
}

TEST(Rle3, RefusesMalformedPatternsAndWritesNothing) {
  const std::string head = "3D version=1 size=10\n";
  struct Case {
    std::string text;
    files::Rle3Fault fault;
    std::string why;
  } cases[] = {
      {"", files::Rle3Fault::NoHeader, "it does not begin with Golly's line 3D version=1 size=N"},
      {"x=1 y=1 z=1\no!", files::Rle3Fault::NoHeader, "it does not begin with Golly's line 3D version=1 size=N"},
      {"3Dversion=1 size=3\nx=1 y=1 z=1\no!", files::Rle3Fault::NoHeader,
       "it does not begin with Golly's line 3D version=1 size=N"},
      {"3D version=1\nx=1 y=1 z=1\no!", files::Rle3Fault::NoHeader,
       "it does not begin with Golly's line 3D version=1 size=N"},
      {"3D version=2 size=3\nx=1 y=1 z=1\no!", files::Rle3Fault::HeaderValue,
       "line 1: 'version=2' is none of the header's version=1, size=N, pos=X,Y,Z and gen=G"},
      {"3D version=1 size=0\nx=1 y=1 z=1\no!", files::Rle3Fault::HeaderValue,
       "line 1: 'size=0' is none of the header's version=1, size=N, pos=X,Y,Z and gen=G"},
      {"3D version=1 size=5 pos=1,2\nx=1 y=1 z=1\no!", files::Rle3Fault::HeaderValue,
       "line 1: 'pos=1,2' is none of the header's version=1, size=N, pos=X,Y,Z and gen=G"},
      {"3D version=1 size=5 colour=red\nx=1 y=1 z=1\no!", files::Rle3Fault::HeaderValue,
       "line 1: 'colour=red' is none of the header's version=1, size=N, pos=X,Y,Z and gen=G"},
      {head + "#C only comments\n", files::Rle3Fault::NoSizeLine,
       "it ends before the line x=W y=H z=D that gives the pattern's size"},
      {head + "x=1 y=1\no!", files::Rle3Fault::NoSizeLine,
       "line 2: 'x=1 y=1' is not the line x=W y=H z=D that gives the pattern's size"},
      {head + "x=1 y=1 z=1 w=2\no!", files::Rle3Fault::NoSizeLine,
       "line 2: 'x=1 y=1 z=1 w=2' is not the line x=W y=H z=D that gives the pattern's size"},
      {head + "x=1 y=one z=1\no!", files::Rle3Fault::SizeValue, "line 2: 'y=one' is no size of a pattern"},
      {head + "x=1 y=-1 z=1\no!", files::Rle3Fault::SizeValue, "line 2: 'y=-1' is no size of a pattern"},
      {head + "x=29 y=3 z=4\no!", files::Rle3Fault::TooLarge,
       "the pattern is 29 x 3 x 4 cells, and the universe holds at most 28 on each axis"},
      {head + "x=3 y=3 z=40\no!", files::Rle3Fault::TooLarge,
       "the pattern is 3 x 3 x 40 cells, and the universe holds at most 28 on each axis"},
      {head + "x=3 y=3 z=3\n2o\nq!", files::Rle3Fault::UnknownLetter,
       "line 4: 'q' is none of b (dead), o (alive), $ (next row), / (next plane) and ! (end)"},
      {head + "x=3 y=3 z=3\n2o.o!", files::Rle3Fault::UnknownLetter,
       "line 3: '.' is none of b (dead), o (alive), $ (next row), / (next plane) and ! (end)"},
      {head + "x=3 y=3 z=3\n0o!", files::Rle3Fault::BadCount, "line 3: '0' is no count of cells, rows or planes"},
      {head + "x=3 y=3 z=3\no1234567$o!", files::Rle3Fault::BadCount,
       "line 3: '1234567' is no count of cells, rows or planes"},
      {head + "x=3 y=3 z=3\no3!", files::Rle3Fault::BadCount, "line 3: '3' is no count of cells, rows or planes"},
      {head + "x=3 y=3 z=3\n4o!", files::Rle3Fault::CellOutside,
       "line 3: the cells run beyond the pattern's size, 3 x 3 x 3"},
      {head + "x=3 y=3 z=3\nb3o!", files::Rle3Fault::CellOutside,
       "line 3: the cells run beyond the pattern's size, 3 x 3 x 3"},
      {head + "x=3 y=3 z=3\no4$o!", files::Rle3Fault::CellOutside,
       "line 3: the cells run beyond the pattern's size, 3 x 3 x 3"},
      {head + "x=3 y=3 z=3\no$$$o!", files::Rle3Fault::CellOutside,
       "line 3: the cells run beyond the pattern's size, 3 x 3 x 3"},
      {head + "x=3 y=3 z=3\no//\n/o!", files::Rle3Fault::CellOutside,
       "line 4: the cells run beyond the pattern's size, 3 x 3 x 3"},
      {head + "x=0 y=0 z=0\no!", files::Rle3Fault::CellOutside,
       "line 3: the cells run beyond the pattern's size, 0 x 0 x 0"},
      {head + "x=3 y=3 z=3\n3o$3o/", files::Rle3Fault::CutShort, "it ends before the ! that closes the pattern"},
      {head + "x=3 y=3 z=3\n", files::Rle3Fault::CutShort, "it ends before the ! that closes the pattern"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    files::DecodedImage image;
    image.extents = {7, 7, 7};
    image.cells[5] = 3;
    const files::Rle3Refusal r = files::DecodeRle3(BytesOf(c.text), image);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(files::Rle3RefusalText(r), c.why);
    EXPECT_EQ(image.extents.x, 7);
    EXPECT_EQ(image.cells[5], 3);
  }
}

}  // namespace
