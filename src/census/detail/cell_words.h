// The census reads a universe's cells eight at a time, as words: a row's 28 cells as four words
// from its first cell, the last word's first four bytes (z 25 to 28) kept, since slots 29 to 32
// are the row's border slot and the next row's first three; and which of eight cells live as the
// eight bits of a byte. Internal to the census.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "sim/model.h"

namespace census::detail {

static_assert(std::endian::native == std::endian::little);
static_assert(sim::SlotIndex(sim::kMaxExtent, sim::kMaxExtent, 1) + 32 <= sim::kGridSlots);

// Cell i of the eight from `at` in byte i.
inline std::uint64_t Word(const sim::CellState* at) {
  std::uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

struct RowWords {
  std::uint64_t w[4];
};

inline RowWords ReadRow(const sim::CellState* grid, int x, int y) {
  const sim::CellState* row = grid + sim::SlotIndex(x, y, 1);
  return {{Word(row), Word(row + 8), Word(row + 16), Word(row + 24) & 0xFFFFFFFFull}};
}

// Bit i: byte i of the word is a living cell. Nonzero bytes become their lowest bit, eight of
// which one multiplication gathers into a byte.
inline std::uint64_t LivingBits(std::uint64_t w) {
  constexpr std::uint64_t kLowBits = 0x0101010101010101ull, kGather = 0x0102040810204080ull;
  return (((w | w >> 1) & kLowBits) * kGather) >> 56;
}

}  // namespace census::detail
