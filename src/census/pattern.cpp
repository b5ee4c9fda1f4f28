#include "census/pattern.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "census/soup.h"

namespace census {

namespace {

// A z-row of the grid is read as the 32 slots from its slot 0 on: z = 0 and 29 are border slots,
// never written, and slots 30 and 31 are the next row's border slot and first cell, masked off.
constexpr int kRowRead = 32;
static_assert(sim::SlotIndex(kSoupUniverse, kSoupUniverse, 0) + kRowRead <= sim::kGridSlots);
// The mask of a row's last word keeps its first six bytes.
static_assert(std::endian::native == std::endian::little);

std::uint64_t Word(const sim::CellState* at) {
  std::uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

}  // namespace

void TakePattern(const sim::Universe& universe, Pattern& pattern, const sim::GridBox& within) {
  const sim::CellState* grid = universe.current.data();
  // Per z, whether a row holds a cell there, as bytes; per x and y, whether its rows hold any.
  std::uint64_t zSeen[4] = {};
  int lowX = kSoupUniverse + 1, highX = 0, lowY = kSoupUniverse + 1, highY = 0;
  // States 1, 2 and 3 are the bits 01, 10 and 11 of their bytes, counted in byte lanes as the
  // rows are read: each row adds at most 4 to a lane, so the lanes are summed every 63 rows.
  constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
  std::uint64_t lowLanes = 0, highLanes = 0, bothLanes = 0;
  std::uint32_t low = 0, high = 0, both = 0;
  int rowsInLanes = 0;
  const auto empty = [&] {
    const auto sum = [](std::uint64_t lanes) {
      constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
      const std::uint64_t pairs = (lanes & kEvenBytes) + (lanes >> 8 & kEvenBytes);   // four lanes of 16 bits
      return static_cast<std::uint32_t>((pairs * 0x0001000100010001ull) >> 48);
    };
    low += sum(lowLanes);
    high += sum(highLanes);
    both += sum(bothLanes);
    lowLanes = highLanes = bothLanes = 0;
    rowsInLanes = 0;
  };
  for (int x = within.firstX; x <= within.lastX; ++x) {
    for (int y = within.firstY; y <= within.lastY; ++y) {
      const sim::CellState* row = grid + sim::SlotIndex(x, y, 0);
      const std::uint64_t w[4] = {Word(row), Word(row + 8), Word(row + 16), Word(row + 24) & 0x0000FFFFFFFFFFFFull};
      if ((w[0] | w[1] | w[2] | w[3]) == 0) continue;
      for (int i = 0; i < 4; ++i) {
        zSeen[i] |= w[i];
        lowLanes += w[i] & kLowBits;
        highLanes += w[i] >> 1 & kLowBits;
        bothLanes += w[i] & w[i] >> 1 & kLowBits;
      }
      if (++rowsInLanes == 63) empty();
      lowX = std::min(lowX, x);
      highX = x;
      lowY = std::min(lowY, y);
      highY = std::max(highY, y);
    }
  }
  empty();
  pattern.population = {low - both, high - both, both};
  if (highX == 0) {
    pattern.low = {};
    pattern.size = {};
    pattern.cells.clear();
    return;
  }
  std::uint8_t seen[kRowRead];
  std::memcpy(seen, zSeen, sizeof seen);
  int lowZ = 1, highZ = kSoupUniverse;
  while (seen[lowZ] == 0) ++lowZ;
  while (seen[highZ] == 0) --highZ;
  pattern.low = {lowX, lowY, lowZ};
  pattern.size = {highX - lowX + 1, highY - lowY + 1, highZ - lowZ + 1};
  const auto rowLength = static_cast<std::size_t>(pattern.size[2]);
  pattern.cells.resize(static_cast<std::size_t>(pattern.size[0]) * pattern.size[1] * rowLength);
  sim::CellState* out = pattern.cells.data();
  for (int x = lowX; x <= highX; ++x)
    for (int y = lowY; y <= highY; ++y, out += rowLength)
      std::memcpy(out, grid + sim::SlotIndex(x, y, lowZ), rowLength);
}

bool SameShape(const Pattern& a, const Pattern& b) { return a.size == b.size && a.cells == b.cells; }

bool SameInPlace(const Pattern& a, const Pattern& b) { return a.low == b.low && SameShape(a, b); }

std::uint64_t ShapeHash(const Pattern& pattern, bool inPlace) {
  // Multiply-and-rotate over the cells eight at a time; the box's size (and place) first.
  constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
  auto mix = [](std::uint64_t h, std::uint64_t w) { return (std::rotl(h, 29) ^ w) * kOdd; };
  std::uint64_t h = mix(0, static_cast<std::uint64_t>(pattern.size[0]) | (std::uint64_t(pattern.size[1]) << 8) |
                               (std::uint64_t(pattern.size[2]) << 16));
  if (inPlace)
    h = mix(h, static_cast<std::uint64_t>(pattern.low[0]) | (std::uint64_t(pattern.low[1]) << 8) |
                   (std::uint64_t(pattern.low[2]) << 16));
  const std::size_t n = pattern.cells.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) h = mix(h, Word(pattern.cells.data() + i));
  std::uint64_t tail = 0;
  if (i < n) std::memcpy(&tail, pattern.cells.data() + i, n - i);
  h = mix(h, tail);
  return h ^ (h >> 31);
}

void PutPattern(const Pattern& pattern, const std::array<int, 3>& low, sim::Universe& universe) {
  universe.current.fill(sim::Dead);
  universe.extents = sim::UniverseExtents{kSoupUniverse, kSoupUniverse, kSoupUniverse};
  const sim::CellState* in = pattern.cells.data();
  const auto rowLength = static_cast<std::size_t>(pattern.size[2]);
  for (int x = 0; x < pattern.size[0]; ++x)
    for (int y = 0; y < pattern.size[1]; ++y, in += rowLength)
      std::memcpy(universe.current.data() + sim::SlotIndex(low[0] + x, low[1] + y, low[2]), in, rowLength);
  universe.next = universe.current;
}

}  // namespace census
