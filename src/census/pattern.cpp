#include "census/pattern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "census/detail/cell_words.h"
#include "census/soup.h"

namespace census {

namespace {

using detail::ReadRow;
using detail::RowWords;
using detail::Word;

constexpr int kRowCells = kSoupUniverse;
constexpr int kRowRead = 32;
// A row's cells are moved as 32 bytes from its first in the box, wherever that lies.
static_assert(sim::SlotIndex(kSoupUniverse, kSoupUniverse, kSoupUniverse) + kRowRead <= sim::kGridSlots);

bool Holds(const sim::CellState* grid, int x, int y) {
  const RowWords r = ReadRow(grid, x, y);
  return (r.w[0] | r.w[1] | r.w[2] | r.w[3]) != 0;
}

}  // namespace

void TakeShape(const sim::Universe& universe, Pattern& pattern, const sim::GridBox& within) {
  const sim::CellState* grid = universe.current.data();
  pattern.population = {};
  // The planes and rows that hold a cell: the first and the last such planes are read whole, and
  // between them only the rows beyond those found so far, which alone can widen the box.
  int lowX = within.firstX, highX = within.lastX, lowY = within.lastY + 1, highY = within.firstY - 1;
  const auto widen = [&](int x, int fromY, int toY) {
    bool any = false;
    for (int y = fromY; y <= toY; ++y)
      if (Holds(grid, x, y)) {
        lowY = std::min(lowY, y);
        highY = std::max(highY, y);
        any = true;
      }
    return any;
  };
  while (lowX <= highX && !widen(lowX, within.firstY, within.lastY)) ++lowX;
  if (lowX > highX) {
    pattern.low = {};
    pattern.size = {};
    pattern.cells.clear();
    return;
  }
  while (highX > lowX && !widen(highX, within.firstY, within.lastY)) --highX;
  for (int x = lowX + 1; x < highX; ++x) {
    widen(x, within.firstY, lowY - 1);
    widen(x, highY + 1, within.lastY);
  }
  // Per z, whether a row holds a cell there, as bytes.
  std::uint64_t zSeen[4] = {};
  for (int x = lowX; x <= highX; ++x)
    for (int y = lowY; y <= highY; ++y) {
      const RowWords r = ReadRow(grid, x, y);
      for (int i = 0; i < 4; ++i) zSeen[i] |= r.w[i];
    }
  std::uint8_t seen[kRowRead];
  std::memcpy(seen, zSeen, sizeof seen);
  int lowZ = 1, highZ = kRowCells;
  while (seen[lowZ - 1] == 0) ++lowZ;
  while (seen[highZ - 1] == 0) --highZ;
  pattern.low = {lowX, lowY, lowZ};
  pattern.size = {highX - lowX + 1, highY - lowY + 1, highZ - lowZ + 1};
  const auto rowLength = static_cast<std::size_t>(pattern.size[2]);
  pattern.cells.resize(static_cast<std::size_t>(pattern.size[0]) * pattern.size[1] * rowLength);
  sim::CellState* out = pattern.cells.data();
  sim::CellState* const end = out + pattern.cells.size();
  // A row of at most 28 cells is moved as 32 bytes where the cells after it have room for the
  // rest, which the next rows overwrite.
  for (int x = lowX; x <= highX; ++x)
    for (int y = lowY; y <= highY; ++y, out += rowLength) {
      const sim::CellState* from = grid + sim::SlotIndex(x, y, lowZ);
      if (end - out >= kRowRead) std::memcpy(out, from, kRowRead);
      else std::memcpy(out, from, rowLength);
    }
}

void CountPopulation(Pattern& pattern) {
  // States 1, 2 and 3 are the bits 01, 10 and 11 of their bytes. Byte lanes sum the states, their
  // high bits, and both bits together, each word adding at most 3 to a lane, so the lanes are
  // emptied every 85 words.
  constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
  std::uint64_t states = 0, highs = 0, boths = 0;
  std::uint32_t sum = 0, high = 0, both = 0;
  const auto empty = [&] {
    const auto lanes = [](std::uint64_t w) {
      constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
      const std::uint64_t pairs = (w & kEvenBytes) + (w >> 8 & kEvenBytes);   // four lanes of 16 bits
      return static_cast<std::uint32_t>((pairs * 0x0001000100010001ull) >> 48);
    };
    sum += lanes(states);
    high += lanes(highs);
    both += lanes(boths);
    states = highs = boths = 0;
  };
  const sim::CellState* cells = pattern.cells.data();
  const std::size_t n = pattern.cells.size();
  std::size_t i = 0;
  for (int inLanes = 0; i + 8 <= n; i += 8) {
    const std::uint64_t w = Word(cells + i), h = w >> 1 & kLowBits;
    states += w;
    highs += h;
    boths += h & w;
    if (++inLanes == 85) {
      empty();
      inLanes = 0;
    }
  }
  empty();
  for (; i < n; ++i) {
    sum += cells[i];
    high += cells[i] >> 1;
    both += cells[i] == sim::Green;
  }
  // sum = blue + 2 red + 3 green, high = red + green, both = green.
  pattern.population = {sum - 2 * high - both, high - both, both};
}

void TakePattern(const sim::Universe& universe, Pattern& pattern, const sim::GridBox& within) {
  TakeShape(universe, pattern, within);
  CountPopulation(pattern);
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
  // Four words at a time into four hashes, so that their multiplications overlap.
  if (n >= 32) {
    std::array<std::uint64_t, 4> lanes{h, h + 1, h + 2, h + 3};
    for (; i + 32 <= n; i += 32)
      for (std::size_t k = 0; k < 4; ++k) lanes[k] = mix(lanes[k], Word(pattern.cells.data() + i + 8 * k));
    for (const std::uint64_t lane : lanes) h = mix(h, lane);
  }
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
