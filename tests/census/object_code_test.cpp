// Object codes as a census takes them: the turn whose cells come last, chosen by racing the turns
// cell by cell, against every turn built whole; and the codes taken straight from a universe
// against those of the objects found.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "census/objects.h"
#include "census/pattern.h"
#include "object_cells.h"

namespace {

using census::ObjectCell;
using censustest::Turned;
using censustest::UniverseOf;

// The code the plain way: each of the 48 turns and mirrors built whole as its cells in the image
// file's order, the last in byte order of those whose box is the sorted one, then written cell
// by cell.
std::string PlainCode(const std::vector<ObjectCell>& cells) {
  std::string best;
  std::array<int, 3> bestSize{};
  for (int turn = 0; turn < 48; ++turn) {
    const std::vector<ObjectCell> turned = Turned(cells, turn, {1, 1, 1});
    std::array<int, 3> size{};
    for (const ObjectCell& c : turned) size = {std::max(size[0], c.x), std::max(size[1], c.y), std::max(size[2], c.z)};
    if (!(size[0] <= size[1] && size[1] <= size[2])) continue;
    std::string dense(static_cast<std::size_t>(size[0] * size[1] * size[2]), '\0');
    for (const ObjectCell& c : turned)
      dense[static_cast<std::size_t>(((c.x - 1) * size[1] + c.y - 1) * size[2] + c.z - 1)] = static_cast<char>(c.state);
    if (dense > best) {
      best = dense;
      bestSize = size;
    }
  }
  std::string code = std::to_string(cells.size());
  for (int a = 0; a < 3; ++a) {
    code += a == 0 ? '-' : 'x';
    code += std::to_string(bestSize[static_cast<std::size_t>(a)]);
  }
  code += '-';
  int dead = 0;
  for (const char state : best) {
    if (state == 0) {
      ++dead;
      continue;
    }
    for (; dead > 27; dead -= 27) code += 'z';
    if (dead == 1) code += '0';
    if (dead > 1) code += static_cast<char>('a' + dead - 2);
    dead = 0;
    code += static_cast<char>('0' + state);
  }
  return code;
}

// Cell c under turn (an order of the axes and mirrors, as Turned) within a box of `side`.
ObjectCell Moved(const ObjectCell& c, int turn, const std::array<int, 3>& side) {
  std::array<int, 3> axes{0, 1, 2};
  for (int i = 0; i < turn / 8; ++i) std::next_permutation(axes.begin(), axes.end());
  const std::array<int, 3> at{c.x, c.y, c.z};
  std::array<int, 3> to{};
  for (int a = 0; a < 3; ++a) {
    const int from = axes[static_cast<std::size_t>(a)];
    to[a] = (turn >> a & 1) ? side[from] + 1 - at[from] : at[from];
  }
  return {to[0], to[1], to[2], c.state};
}

// The code's choice among the turns, raced cell by cell, against every turn built whole, over
// objects of every box up to the whole universe (sides all equal, two equal, all different),
// sparse to full, of one state or three, and made symmetric under groups of turns, where turns
// tie to the last cell.
TEST(ObjectCodes, SameAsEveryTurnBuiltWhole) {
  std::mt19937 random(48);
  struct Symmetry {
    const char* name;
    std::vector<int> turns;   // generators, by Moved's numbering
    int equalSides;           // that the generators keep the box: 1, none; 2, y and z; 3, all
  } symmetries[] = {
      {"none", {}, 1},
      {"a mirror", {1}, 1},
      {"two mirrors", {2, 4}, 1},
      {"y and z swapped", {8}, 2},
      {"a quarter turn about x", {12}, 2},
      {"the point mirror", {7}, 1},
      {"the axes in a cycle", {24}, 3},
      {"all 48", {1, 8, 16}, 3},
  };
  for (int round = 0; round < 96; ++round) {
    const Symmetry& symmetry = symmetries[round % 8];
    // Mostly small boxes; every twelfth up to the whole universe.
    std::uniform_int_distribution<int> sides(1, round % 12 == 0 ? 28 : 7);
    std::array<int, 3> side{sides(random), sides(random), sides(random)};
    if (round % 3 == 1 || symmetry.equalSides == 2) side[2] = side[1];
    if (round % 3 == 2 || symmetry.equalSides == 3) side[1] = side[2] = side[0];
    const int fill = std::array<int, 5>{1, 10, 40, 80, 100}[static_cast<std::size_t>(round / 8 % 5)];
    std::uniform_int_distribution<int> percent(0, 99), state(1, round % 2 == 0 ? 1 : 3);
    std::set<std::tuple<int, int, int>> taken;
    std::vector<ObjectCell> cells;
    for (int x = 1; x <= side[0]; ++x)
      for (int y = 1; y <= side[1]; ++y)
        for (int z = 1; z <= side[2]; ++z)
          if (percent(random) < fill) cells.push_back({x, y, z, static_cast<sim::CellState>(state(random))});
    if (cells.empty()) cells.push_back({1, 1, 1, sim::Blue});
    for (const ObjectCell& c : cells) taken.insert({c.x, c.y, c.z});
    // The closure under the generators: each image of each cell, with its state, until none is new.
    for (std::size_t i = 0; i < cells.size(); ++i)
      for (const int turn : symmetry.turns) {
        const ObjectCell image = Moved(cells[i], turn, side);
        if (taken.insert({image.x, image.y, image.z}).second) cells.push_back(image);
      }
    SCOPED_TRACE(testing::Message() << symmetry.name << ", box " << side[0] << " x " << side[1] << " x " << side[2]
                                    << ", " << cells.size() << " cells");
    const std::string plain = PlainCode(cells);
    EXPECT_EQ(census::ObjectCode(cells), plain);
    std::uniform_int_distribution<int> turn(0, 47);
    EXPECT_EQ(census::ObjectCode(Turned(cells, turn(random), {3, 2, 1})), plain);
  }
}

// The codes a census takes straight from a universe are those of the objects found, one by one,
// in the same order, wherever the objects lie and however many there are.
TEST(ObjectCodes, CodesOfTheObjectsFound) {
  std::mt19937 random(5);
  census::ObjectFinder finder;   // one for all, as a census keeps one
  for (int round = 0; round < 40; ++round) {
    const int side = 1 + round % 28, fill = 2 + round % 50;
    const int low = 1 + (28 - side) * (round % 3) / 2;   // at the low faces, the middle, the high faces
    std::uniform_int_distribution<int> percent(0, 99), state(1, 3);
    std::vector<ObjectCell> cells;
    for (int x = low; x < low + side; ++x)
      for (int y = low; y < low + side; ++y)
        for (int z = low; z < low + side; ++z)
          if (percent(random) < fill) cells.push_back({x, y, z, static_cast<sim::CellState>(state(random))});
    const sim::Universe& u = UniverseOf(cells);
    census::Pattern p;
    census::TakePattern(u, p);
    for (const bool wrapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << side << " cells a side from " << low << ", " << fill << " %"
                                      << (wrapped ? ", wrapped" : ""));
      std::vector<std::string> expected;
      for (const auto& object : finder.Find(u, p, wrapped)) expected.push_back(census::ObjectCode(object));
      std::vector<std::string> codes{"left over"};
      finder.Codes(u, p, wrapped, codes);
      EXPECT_EQ(codes, expected);
    }
  }
}

}  // namespace
