#include "view/detail/kept_shapes.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "view/detail/corner_cache.h"

namespace view {

namespace {

// Room for every cell's shape once, at 16 rows of three faces a cube: more than the largest
// universe at the main screen's nearest view needs; a view that needs more now and then starts
// over.
constexpr std::size_t kMaxShapes = kMaxCells;
constexpr std::size_t kMaxRows = 3 * 16 * static_cast<std::size_t>(kMaxCells);

KeptShape shapes[kMaxShapes];
std::uint32_t rowStore[kMaxRows];
// 1 + the index of the cell's shape in `shapes`; 0 for none.
std::uint32_t shapeOf[kMaxCells];
std::size_t shapeCount = 0, rowsUsed = 0;

bool SameFaces(FaceChoice a, FaceChoice b) { return a.bottom == b.bottom && a.lowY == b.lowY; }

}  // namespace

const KeptShape* FindKeptShape(std::uint16_t cell, FaceChoice faces) {
  const std::uint32_t n = shapeOf[cell];
  if (n == 0) return nullptr;
  const KeptShape& s = shapes[n - 1];
  return SameFaces(s.faces, faces) ? &s : nullptr;
}

std::uint32_t* KeepShape(std::uint16_t cell, const CellCornerPoints& corners, FaceChoice faces, int height) {
  const std::size_t count = 3 * static_cast<std::size_t>(height);
  if (shapeCount == kMaxShapes || kMaxRows - rowsUsed < count) ForgetKeptShapes();
  std::uint32_t* kept = rowStore + rowsUsed;
  rowsUsed += count;
  shapes[shapeCount] = {corners, faces, static_cast<std::uint8_t>(height), kept};
  shapeOf[cell] = static_cast<std::uint32_t>(++shapeCount);
  return kept;
}

void ForgetKeptShapes() {
  std::fill(std::begin(shapeOf), std::end(shapeOf), 0u);
  shapeCount = 0;
  rowsUsed = 0;
}

}  // namespace view
