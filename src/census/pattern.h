// The living cells of one generation as the census compares them: the bounding box of the cells
// and the states inside it, row by row in the image file's order (x outermost, z innermost).
// Unbounded, two generations are the same shape when their boxes have the same size and hold the
// same states, wherever they lie; the same in place when their boxes lie at the same place too.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/model.h"
#include "sim/world.h"

namespace census {

inline constexpr sim::GridBox kWholeUniverse{1, sim::kMaxExtent, 1, sim::kMaxExtent};

struct Pattern {
  std::array<int, 3> low{};    // the box's lowest cell, 1-based; 0s for no cells
  std::array<int, 3> size{};   // cells along x, y, z; 0s for no cells
  std::vector<sim::CellState> cells;   // size x * y * z states, z fastest
  std::array<std::uint32_t, 3> population{};   // blue, red, green

  bool Empty() const { return size[0] == 0; }
};

// The pattern of `current` inside the extents of the census universe (28 on each axis), whose
// living cells all lie in the planes and rows of `within`.
void TakePattern(const sim::Universe& universe, Pattern& pattern, const sim::GridBox& within = kWholeUniverse);
// The same but for the population, left at 0s: a run compares its generations by their box and
// cells and needs the counts of one generation only.
void TakeShape(const sim::Universe& universe, Pattern& pattern, const sim::GridBox& within = kWholeUniverse);
// The population of the pattern's cells.
void CountPopulation(Pattern& pattern);

bool SameShape(const Pattern& a, const Pattern& b);
bool SameInPlace(const Pattern& a, const Pattern& b);

// A hash of the shape, and with `inPlace` of its place too; equal patterns hash equally.
std::uint64_t ShapeHash(const Pattern& pattern, bool inPlace);

// The pattern's cells written into an empty universe of 28 on each axis, the box's lowest cell
// at `low`; `next` equal to `current`.
void PutPattern(const Pattern& pattern, const std::array<int, 3>& low, sim::Universe& universe);

}  // namespace census
