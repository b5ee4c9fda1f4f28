// The corners of the cells' cubes, as ProjectCellCorners and ProjectPoint give them, kept from
// one picture to the next while the projection and the cell spacing stay the same: a run draws
// generation after generation in one view, and most of a picture's time would go into
// projecting the same corners again.
#pragma once

#include <cstdint>

#include "sim/model.h"
#include "view/detail/cell_corners.h"
#include "view/detail/cube_faces.h"

namespace view {

constexpr int kMaxCells = sim::kMaxExtent * sim::kMaxExtent * sim::kMaxExtent;

// The number of cell (x, y, z), 1-based, in the tables below: x varies fastest, as in the
// painter's rows.
constexpr std::uint16_t CellNumber(std::int16_t x, std::int16_t y, std::int16_t z) {
  return static_cast<std::uint16_t>(((z - 1) * sim::kMaxExtent + (y - 1)) * sim::kMaxExtent + (x - 1));
}

// A box of view-port pixels, both corners included.
struct CellBox {
  std::int16_t x1, y1, x2, y2;
};

// At the start of a picture: the corners kept so far, and the shapes kept with them
// (kept_shapes.h), are forgotten when the projection or the spacing changed since the last
// picture.
void BeginCornerCache();
// Cell (x, y, z)'s face tests; its corners but H are projected now unless kept.
inline FaceTests CachedFaceTests(std::int16_t x, std::int16_t y, std::int16_t z);
// Projects the cell's corner H too unless kept; its corners must be.
inline void CacheCornerH(std::int16_t x, std::int16_t y, std::int16_t z);

// What is kept, by cell number, for the cells asked for since BeginCornerCache.
struct KeptCells {
  const CellCornerPoints* corners;
  const CellBox* boxes;       // of the corners but H
  const CellBox* boxesWithH;  // of all eight, once H is asked for
};
KeptCells KeptCellTables();

// The tables behind the kept cells; a picture reads them through the functions above.
namespace corner_cache_detail {
// What is known of a cell, in one byte so that a picture's walk over the cells reads little.
enum Known : std::uint8_t {
  kCorners = 1,  // its corners but H are projected, its box and these tests found:
  kBottom = 2,
  kLowYWhileTop = 4,
  kLowYWhileBottom = 8,
  kCornerH = 16,  // its H is projected and its box with H found
};
extern std::uint8_t known[kMaxCells];
FaceTests ProjectCell(std::int16_t x, std::int16_t y, std::int16_t z);
void ProjectCornerH(std::int16_t x, std::int16_t y, std::int16_t z);
}  // namespace corner_cache_detail

inline FaceTests CachedFaceTests(std::int16_t x, std::int16_t y, std::int16_t z) {
  namespace d = corner_cache_detail;
  const std::uint8_t k = d::known[CellNumber(x, y, z)];
  if (!(k & d::kCorners)) return d::ProjectCell(x, y, z);
  return {(k & d::kBottom) != 0, (k & d::kLowYWhileTop) != 0, (k & d::kLowYWhileBottom) != 0};
}

inline void CacheCornerH(std::int16_t x, std::int16_t y, std::int16_t z) {
  namespace d = corner_cache_detail;
  if (!(d::known[CellNumber(x, y, z)] & d::kCornerH)) d::ProjectCornerH(x, y, z);
}

// Whether ProjectPoint may give other points than when this was last asked: the rotation, the
// scale or the settings it reads changed. Built per real type.
bool ProjectionChangedSinceAsked();

}  // namespace view
