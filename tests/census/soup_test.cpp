// Soups from their definition: the density's threshold taken exactly from the digits, the states
// as listed, the box centred in the universe, and the stream the digests of "TEXT/INDEX/BLOCK".
// (That the stream's bytes are those of an independent implementation is shown by the command's
// test against a small Python program.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "census/sha256.h"
#include "census/soup.h"

namespace {

using census::ParseDensity;
using census::ParseStates;

TEST(SoupSettings, DensityThresholds) {
  struct Case {
    const char* text;
    int threshold;
  } cases[] = {
      {"0.3", 77},          // 76.8
      {"0", 0},    {"1", 256},       {"1.000", 256},  {".5", 128},   {"0.5", 128},
      {"0.001953125", 1},   // exactly 0.5: halves round up
      {"0.001953124", 0},   // just below the half
      {"0.998046875", 256}, // 255.5
      {"0.998046874", 255},
      {"00.25", 64},        {"0.000000000000001", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int threshold = -1;
    std::string why;
    ASSERT_TRUE(ParseDensity(c.text, threshold, why)) << why;
    EXPECT_EQ(threshold, c.threshold);
  }
}

TEST(SoupSettings, DensitiesRefused) {
  for (const char* text : {"", ".", "1.5", "2", "10", "-0.1", "0.3x", "0,3", "1e-1", " 0.3", "0.1234567890123456",
                           "1.0001"}) {
    SCOPED_TRACE(text);
    int threshold = -1;
    std::string why;
    EXPECT_FALSE(ParseDensity(text, threshold, why));
    EXPECT_EQ(threshold, -1);
    EXPECT_NE(why, "");
  }
}

TEST(SoupSettings, States) {
  struct Case {
    const char* text;
    bool accepted;
    std::vector<sim::CellState> states;
  } cases[] = {
      {"1", true, {1}},         {"123", true, {1, 2, 3}}, {"31", true, {3, 1}}, {"2", true, {2}},
      {"", false, {}},          {"0", false, {}},         {"4", false, {}},     {"11", false, {}},
      {"1,2", false, {}},       {"121", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<sim::CellState> states;
    std::string why;
    EXPECT_EQ(ParseStates(c.text, states, why), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(states, c.states);
      EXPECT_EQ(census::StatesText(states), c.text);
    } else {
      EXPECT_NE(why, "");
    }
  }
}

TEST(SoupStream, DigestsOfSeedIndexAndBlock) {
  census::SoupStream stream("vexa", 517);
  for (int block = 0; block < 3; ++block) {
    const census::Sha256Digest digest = census::Sha256Of("vexa/517/" + std::to_string(block));
    for (int i = 0; i < 32; ++i) ASSERT_EQ(stream.Next(), digest[static_cast<std::size_t>(i)]) << block << " " << i;
  }
}

// Digests come four at a time, side by side while the texts are short: a seed long enough that
// its texts outgrow one block from block 10 on, so that one group of four holds texts of both.
TEST(SoupStream, DigestsOfTextsOutgrowingABlock) {
  const std::string seed(54 - std::string("/3/").size(), 's');   // "sss.../3/9" is 55 bytes
  census::SoupStream stream(seed, 3);
  for (int block = 0; block < 24; ++block) {
    const census::Sha256Digest digest = census::Sha256Of(seed + "/3/" + std::to_string(block));
    for (int i = 0; i < 32; ++i) ASSERT_EQ(stream.Next(), digest[static_cast<std::size_t>(i)]) << block << " " << i;
  }
}

// Every cell of the soup by the rule, inside its box, and none outside; both grids alike.
TEST(Soup, CellsOfTheBoxFromTheStream) {
  struct Case {
    int box, threshold;
    std::vector<sim::CellState> states;
    std::uint64_t index;
  } cases[] = {{10, 77, {1}, 0}, {1, 256, {2}, 5}, {28, 128, {1, 2, 3}, 12345678901ull}, {7, 200, {3, 1}, 3},
               {2, 0, {1}, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.box) + ", soup " + std::to_string(c.index));
    census::SoupSettings settings;
    settings.seed = "Prüfung";
    settings.box = c.box;
    settings.threshold = c.threshold;
    settings.states = c.states;
    static sim::Universe universe;
    universe.current.fill(9);
    census::MakeSoup(settings, c.index, universe);
    EXPECT_EQ(universe.extents.x, 28);
    EXPECT_EQ(universe.extents.y, 28);
    EXPECT_EQ(universe.extents.z, 28);
    EXPECT_TRUE(universe.current == universe.next);

    census::SoupStream stream(settings.seed, c.index);
    const int low = (28 - c.box) / 2 + 1, high = low + c.box - 1;
    for (int x = 0; x < 30; ++x)
      for (int y = 0; y < 30; ++y)
        for (int z = 0; z < 30; ++z) {
          const bool inside = x >= low && x <= high && y >= low && y <= high && z >= low && z <= high;
          sim::CellState expected = sim::Dead;
          if (inside) {
            const int u = stream.Next(), v = stream.Next();
            if (u < c.threshold) expected = c.states[static_cast<std::size_t>(v) % c.states.size()];
          }
          ASSERT_EQ(universe.current[sim::SlotIndex(x, y, z)], expected) << x << "," << y << "," << z;
        }
  }
}

TEST(Soup, BoxCorner) {
  EXPECT_EQ(census::CentredCorner(10), 10);
  EXPECT_EQ(census::CentredCorner(28), 1);
  EXPECT_EQ(census::CentredCorner(1), 14);
  EXPECT_EQ(census::CentredCorner(9), 10);
}

}  // namespace
