// The formats written for other programs, read back by parsers of their own: MagicaVoxel's .vox
// holds one voxel per living cell in the program's colours, the PLY mesh exactly the faces between
// living and dead cells, turned outward, and the numpy array every generation's cells; each
// file's size follows from what it holds.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "files/npy.h"
#include "files/ply.h"
#include "files/vox.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Cell = std::array<int, 3>;

std::uint32_t Read32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

files::Palette TestPalette() {
  files::Palette p{};
  for (int i = 0; i < 16; ++i)
    p[i] = {static_cast<std::uint8_t>(i * 15), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7)};
  return p;
}

struct Universe {
  const char* name;
  std::unique_ptr<sim::Universe> u;
};

// Living cells of every colour; a dead universe; cells on the borders; a solid block.
std::vector<Universe> Universes() {
  std::vector<Universe> all;
  const auto make = [&](const char* name, std::uint8_t x, std::uint8_t y, std::uint8_t z) -> sim::Universe& {
    all.push_back({name, std::make_unique<sim::Universe>()});
    all.back().u->current.fill(sim::Dead);
    all.back().u->extents = {x, y, z};
    return *all.back().u;
  };
  make("dead", 15, 15, 15);
  make("one cell", 4, 4, 4).current[sim::SlotIndex(2, 3, 4)] = sim::Red;
  sim::Universe& pair = make("two touching cells", 5, 5, 5);
  pair.current[sim::SlotIndex(2, 2, 2)] = sim::Blue;
  pair.current[sim::SlotIndex(2, 3, 2)] = sim::Green;
  sim::Universe& block = make("a full block", 3, 4, 5);
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 4; ++y)
      for (int z = 1; z <= 5; ++z) block.current[sim::SlotIndex(x, y, z)] = sim::Blue;
  sim::Universe& soup = make("a soup of every colour", 28, 17, 9);
  std::mt19937 random(3);
  for (int x = 1; x <= 28; ++x)
    for (int y = 1; y <= 17; ++y)
      for (int z = 1; z <= 9; ++z)
        if (random() % 3 == 0) soup.current[sim::SlotIndex(x, y, z)] = static_cast<sim::CellState>(1 + random() % 3);
  // Cells beyond the extents are no part of the universe.
  soup.current[sim::SlotIndex(29, 1, 1)] = sim::Blue;
  soup.current[sim::SlotIndex(1, 18, 1)] = sim::Blue;
  return all;
}

std::map<Cell, sim::CellState> LivingCells(const sim::Universe& u) {
  std::map<Cell, sim::CellState> cells;
  for (int x = 1; x <= u.extents.x; ++x)
    for (int y = 1; y <= u.extents.y; ++y)
      for (int z = 1; z <= u.extents.z; ++z)
        if (const sim::CellState s = u.current[sim::SlotIndex(x, y, z)]; s != sim::Dead) cells[{x, y, z}] = s;
  return cells;
}

TEST(Vox, HoldsOneVoxelPerLivingCellInTheProgramsColours) {
  const files::Palette palette = TestPalette();
  for (const Universe& c : Universes()) {
    SCOPED_TRACE(c.name);
    const std::map<Cell, sim::CellState> living = LivingCells(*c.u);
    const Bytes b = files::EncodeVox(*c.u, palette);
    ASSERT_EQ(b.size(), 1096 + 4 * living.size());
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "VOX ");
    EXPECT_EQ(Read32(b, 4), 150u);
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "MAIN");
    EXPECT_EQ(Read32(b, 12), 0u);
    EXPECT_EQ(Read32(b, 16), b.size() - 20);
    std::map<std::string, Bytes> chunks;
    for (std::size_t at = 20; at < b.size();) {
      ASSERT_LE(at + 12, b.size());
      const std::string name(b.begin() + at, b.begin() + at + 4);
      const std::uint32_t size = Read32(b, at + 4);
      EXPECT_EQ(Read32(b, at + 8), 0u) << name;
      ASSERT_LE(at + 12 + size, b.size()) << name;
      chunks[name] = Bytes(b.begin() + at + 12, b.begin() + at + 12 + size);
      at += 12 + size;
    }
    ASSERT_EQ(chunks.size(), 3u);
    const Bytes& size = chunks["SIZE"];
    ASSERT_EQ(size.size(), 12u);
    EXPECT_EQ(Read32(size, 0), 28u);
    EXPECT_EQ(Read32(size, 4), 28u);
    EXPECT_EQ(Read32(size, 8), 28u);
    const Bytes& xyzi = chunks["XYZI"];
    ASSERT_EQ(Read32(xyzi, 0), living.size());
    std::map<Cell, sim::CellState> read;
    for (std::size_t i = 0; i < living.size(); ++i) {
      const std::uint8_t* r = &xyzi[4 + 4 * i];
      const int colour = r[3];
      ASSERT_TRUE(colour == 3 || colour == 6 || colour == 9) << colour;
      EXPECT_TRUE(read.emplace(Cell{r[0] + 1, r[1] + 1, r[2] + 1}, static_cast<sim::CellState>(colour / 3)).second);
    }
    EXPECT_EQ(read, living);
    // Colour index i is the (i - 1)-th of the 256.
    const Bytes& rgba = chunks["RGBA"];
    ASSERT_EQ(rgba.size(), 1024u);
    for (int i = 1; i < 16; ++i) {
      EXPECT_EQ(rgba[4 * (i - 1)], palette[i].r) << i;
      EXPECT_EQ(rgba[4 * (i - 1) + 1], palette[i].g) << i;
      EXPECT_EQ(rgba[4 * (i - 1) + 2], palette[i].b) << i;
      EXPECT_EQ(rgba[4 * (i - 1) + 3], 255) << i;
    }
  }
}

// A face as the cell it bounds and the way it faces: axis 0..2, side -1 or +1.
using Face = std::tuple<Cell, int, int>;

TEST(Ply, HoldsExactlyTheFacesBetweenLivingAndDeadCellsTurnedOutward) {
  const files::Palette palette = TestPalette();
  for (const Universe& c : Universes()) {
    SCOPED_TRACE(c.name);
    const std::map<Cell, sim::CellState> living = LivingCells(*c.u);
    std::map<Face, sim::CellState> expected;
    for (const auto& [cell, state] : living)
      for (int axis = 0; axis < 3; ++axis)
        for (int side : {-1, 1}) {
          Cell n = cell;
          n[axis] += side;
          if (!living.count(n)) expected[{cell, axis, side}] = state;
        }

    const Bytes b = files::EncodePly(*c.u, palette);
    const std::string text(b.begin(), b.end());
    const std::size_t end = text.find("end_header\n");
    ASSERT_NE(end, std::string::npos);
    const std::size_t body = end + 11;
    const std::string faces = std::to_string(expected.size()), vertices = std::to_string(4 * expected.size());
    EXPECT_EQ(text.substr(0, body),
              "ply\nformat binary_little_endian 1.0\ncomment Vexa 3D: the outer faces of the living cells\n"
              "element vertex " + vertices +
                  "\nproperty float x\nproperty float y\nproperty float z\nproperty uchar red\n"
                  "property uchar green\nproperty uchar blue\nelement face " + faces +
                  "\nproperty list uchar int vertex_indices\nend_header\n");
    ASSERT_EQ(b.size(), body + 77 * expected.size());

    struct Vertex {
      std::array<float, 3> p;
      files::Colour colour;
    };
    std::vector<Vertex> v(4 * expected.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::size_t at = body + 15 * i;
      for (int k = 0; k < 3; ++k) v[i].p[k] = std::bit_cast<float>(Read32(b, at + 4 * k));
      v[i].colour = {b[at + 12], b[at + 13], b[at + 14]};
    }
    std::map<Face, sim::CellState> read;
    for (std::size_t f = 0; f < expected.size(); ++f) {
      const std::size_t at = body + 15 * v.size() + 17 * f;
      ASSERT_EQ(b[at], 4);
      std::array<Vertex, 4> q;
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t index = Read32(b, at + 1 + 4 * k);
        ASSERT_LT(index, v.size());
        q[k] = v[index];
      }
      // A unit square: its normal by the winding, the axis it faces, and the cell behind it.
      std::array<float, 3> e1, e2, n;
      for (int k = 0; k < 3; ++k) {
        e1[k] = q[1].p[k] - q[0].p[k];
        e2[k] = q[2].p[k] - q[0].p[k];
      }
      n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
      int axis = -1, side = 0;
      for (int k = 0; k < 3; ++k)
        if (n[k] != 0) {
          ASSERT_EQ(axis, -1) << "a face that stands askew";
          ASSERT_EQ(std::abs(n[k]), 1.0f);
          axis = k;
          side = n[k] > 0 ? 1 : -1;
        }
      ASSERT_NE(axis, -1);
      Cell cell;
      for (int k = 0; k < 3; ++k) {
        float low = q[0].p[k];
        for (const Vertex& corner : q) low = std::min(low, corner.p[k]);
        cell[k] = static_cast<int>(low) + 1;
      }
      if (side > 0) cell[axis] -= 1;  // the square lies on the cell's high side
      ASSERT_TRUE(living.count(cell)) << "a face of no living cell";
      const sim::CellState s = living.at(cell);
      const int shade = axis == 0 ? 3 * s - 1 : axis == 1 ? 3 * s : 3 * s - 2;
      for (const Vertex& corner : q) {
        EXPECT_EQ(corner.colour.r, palette[shade].r);
        EXPECT_EQ(corner.colour.g, palette[shade].g);
        EXPECT_EQ(corner.colour.b, palette[shade].b);
      }
      EXPECT_TRUE(read.emplace(Face{cell, axis, side}, s).second) << "a face twice";
    }
    EXPECT_EQ(read, expected);
  }
}

// The header a numpy array of version 1.0 begins with: its dictionary, read as numpy reads it.
struct NpyHeaderRead {
  std::string descr, fortran;
  std::vector<std::uint64_t> shape;
  std::size_t dataAt = 0;
};

bool ReadNpyHeader(const Bytes& b, NpyHeaderRead& h) {
  if (b.size() < 10 || std::memcmp(b.data(), "\x93NUMPY\x01\x00", 8) != 0) return false;
  const std::size_t length = b[8] | b[9] << 8;
  h.dataAt = 10 + length;
  if (h.dataAt % 64 != 0 || b.size() < h.dataAt || b[h.dataAt - 1] != '\n') return false;
  const std::string d(b.begin() + 10, b.begin() + static_cast<std::ptrdiff_t>(h.dataAt));
  const auto value = [&](const std::string& key) {
    const std::size_t at = d.find("'" + key + "': ");
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + key.size() + 4;
    const char close = d[from] == '(' ? ')' : d[from] == '\'' ? '\'' : ',';
    return d.substr(from, d.find(close, from + 1) - from + 1);
  };
  h.descr = value("descr");
  h.fortran = value("fortran_order");
  const std::string shape = value("shape");
  for (std::size_t at = 1; at < shape.size();) {
    std::size_t used = 0;
    h.shape.push_back(std::stoull(shape.substr(at), &used));
    at += used;
    while (at < shape.size() && (shape[at] == ',' || shape[at] == ' ' || shape[at] == ')')) ++at;
  }
  return true;
}

TEST(Npy, HoldsEveryGenerationsCells) {
  std::vector<Universe> universes = Universes();
  for (Universe& c : universes) {
    SCOPED_TRACE(c.name);
    // Three generations: the universe, then each cell turned one colour on twice.
    Bytes b = files::NpyHeader(3, c.u->extents);
    std::vector<std::map<Cell, sim::CellState>> generations;
    for (int g = 0; g < 3; ++g) {
      generations.push_back(LivingCells(*c.u));
      files::AppendNpyGeneration(*c.u, b);
      for (sim::CellState& s : c.u->current) s = static_cast<sim::CellState>((s + 1) % 4);
    }
    NpyHeaderRead h;
    ASSERT_TRUE(ReadNpyHeader(b, h));
    EXPECT_EQ(h.descr, "'|u1'");
    EXPECT_EQ(h.fortran, "False,");
    const sim::UniverseExtents e = c.u->extents;
    EXPECT_EQ(h.shape, (std::vector<std::uint64_t>{3, e.x, e.y, e.z}));
    const std::size_t cells = std::size_t{e.x} * e.y * e.z;
    ASSERT_EQ(b.size(), h.dataAt + 3 * cells);
    for (int g = 0; g < 3; ++g)
      for (int x = 1; x <= e.x; ++x)
        for (int y = 1; y <= e.y; ++y)
          for (int z = 1; z <= e.z; ++z) {
            const std::size_t at = h.dataAt + g * cells + ((x - 1) * e.y + (y - 1)) * std::size_t{e.z} + (z - 1);
            const auto found = generations[g].find({x, y, z});
            ASSERT_EQ(b[at], found == generations[g].end() ? sim::Dead : found->second)
                << "generation " << g << " " << x << "," << y << "," << z;
          }
  }
}

}  // namespace
