// The store of small cubes' faces: what is found for a cell is what was last kept for it with
// those faces, row for row, also after the store has filled up and started over; it is never a
// shape kept for other faces, for another cell, or before the store was forgotten.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "view/detail/corner_cache.h"
#include "view/detail/kept_shapes.h"

namespace {

// A row no other (pass, cell, row) shares.
std::uint32_t RowOf(int pass, int cell, int k) {
  return static_cast<std::uint32_t>(pass) << 28 | static_cast<std::uint32_t>(cell) << 8 | static_cast<std::uint32_t>(k);
}

struct Kept {
  bool any = false;
  view::FaceChoice faces{};
  int pass = 0;
};

// 20 rows of three faces a cube: the store fills up about every 17,500 cubes, so the passes
// below start it over several times, in the middle of a pass.
constexpr int kHeight = 20;

void ExpectFound(std::uint16_t cell, const Kept& kept) {
  const view::KeptShape* shape = view::FindKeptShape(cell, kept.faces);
  // The store may have started over since.
  if (shape == nullptr) return;
  ASSERT_TRUE(kept.any) << "cell " << cell;
  EXPECT_EQ(shape->corners.at[view::CornerC].x, static_cast<std::int16_t>(cell)) << "cell " << cell;
  for (int k = 0; k < 3 * kHeight; ++k) ASSERT_EQ(shape->rows[k], RowOf(kept.pass, cell, k)) << "cell " << cell << " row " << k;
  const view::FaceChoice other{kept.faces.bottom, !kept.faces.lowY};
  EXPECT_EQ(view::FindKeptShape(cell, other), nullptr) << "cell " << cell;
}

TEST(KeptShapes, AFoundShapeIsTheOneLastKeptForTheCellAndItsFaces) {
  view::ForgetKeptShapes();
  std::vector<Kept> kept(view::kMaxCells);
  for (int pass = 1; pass <= 4; ++pass) {
    for (int n = 0; n < view::kMaxCells; ++n) {
      const auto cell = static_cast<std::uint16_t>((n * 7919 + pass) % view::kMaxCells);
      view::CellCornerPoints corners{};
      corners.at[view::CornerC].x = static_cast<std::int16_t>(cell);
      const view::FaceChoice faces{(pass & 1) != 0, ((n + pass) & 2) != 0};
      std::uint32_t* rows = view::KeepShape(cell, corners, faces, kHeight);
      for (int k = 0; k < 3 * kHeight; ++k) rows[k] = RowOf(pass, cell, k);
      kept[cell] = {true, faces, pass};
      ExpectFound(cell, kept[cell]);
      ASSERT_NE(view::FindKeptShape(cell, faces), nullptr) << "just kept, cell " << cell;
    }
    for (int cell = 0; cell < view::kMaxCells; ++cell) ExpectFound(static_cast<std::uint16_t>(cell), kept[cell]);
    if (HasFatalFailure()) return;
  }
  view::ForgetKeptShapes();
  for (int cell = 0; cell < view::kMaxCells; ++cell)
    EXPECT_EQ(view::FindKeptShape(static_cast<std::uint16_t>(cell), kept[cell].faces), nullptr) << "cell " << cell;
}

}  // namespace
