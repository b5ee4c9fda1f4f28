// The plane grid's arithmetic: which cells a plane shows where, how large a grid cell is, and
// where the pointer paints.
#include "dialogs/detail/plane_geometry.h"

#include <gtest/gtest.h>

namespace {

using dialogs::CellPosition;
using dialogs::PlaneShape;

struct ShapeCase {
  sim::UniverseExtents extents;
  std::uint8_t orientation;
  int columns, rows;
  std::int16_t cellSize;
  std::int16_t right, bottom;  // the last pixel of the paint area
};

TEST(PlaneGeometry, ShapeAndCellSizeFollowTheExtents) {
  const ShapeCase cases[] = {
      // The largest extent sets the cell size in every orientation.
      {{28, 10, 5}, 1, 10, 28, 14, 147, 424},
      {{28, 10, 5}, 2, 28, 5, 14, 399, 102},
      {{28, 10, 5}, 3, 10, 5, 14, 147, 102},
      // 15 cells of 26 pixels: the grid runs from x = 8 to its last line at 398.
      {{15, 15, 15}, 1, 15, 15, 26, 397, 422},
      {{4, 4, 4}, 2, 4, 4, 100, 407, 432},
      {{4, 28, 4}, 1, 28, 4, 14, 399, 88},
      {{5, 6, 7}, 3, 6, 7, 57, 349, 431},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "extents " << int(c.extents.x) << "," << int(c.extents.y) << ","
                                    << int(c.extents.z) << " orientation " << int(c.orientation));
    const PlaneShape shape = dialogs::ShapeOfPlane(c.orientation, c.extents);
    EXPECT_EQ(shape.columns, c.columns);
    EXPECT_EQ(shape.rows, c.rows);
    const std::int16_t size = dialogs::CellSizeFor(c.extents);
    EXPECT_EQ(size, c.cellSize);
    const ui::Rect area = dialogs::PaintArea(shape, size);
    EXPECT_EQ(area.x1, 8);
    EXPECT_EQ(area.y1, 33);
    EXPECT_EQ(area.x2, c.right);
    EXPECT_EQ(area.y2, c.bottom);
  }
}

TEST(PlaneGeometry, PlaneCountIsTheFixedAxis) {
  const sim::UniverseExtents e{5, 6, 7};
  EXPECT_EQ(dialogs::PlaneCount(1, e), 7);
  EXPECT_EQ(dialogs::PlaneCount(2, e), 6);
  EXPECT_EQ(dialogs::PlaneCount(3, e), 5);
}

struct CellCase {
  std::uint8_t orientation, plane;
  int column, row;
  CellPosition cell;
};

TEST(PlaneGeometry, CellsOfAPlaneInEachOrientation) {
  const sim::UniverseExtents e{5, 6, 7};
  const CellCase cases[] = {
      // Orientation 1: y rises to the right, x downward, z fixed.
      {1, 4, 0, 0, {1, 1, 4}},
      {1, 4, 5, 0, {1, 6, 4}},
      {1, 4, 0, 4, {5, 1, 4}},
      {1, 7, 2, 3, {4, 3, 7}},
      // Orientation 2: the top-left cell is (X, plane, Z); x falls to the right, z downward.
      {2, 3, 0, 0, {5, 3, 7}},
      {2, 3, 4, 0, {1, 3, 7}},
      {2, 3, 0, 6, {5, 3, 1}},
      {2, 6, 4, 6, {1, 6, 1}},
      // Orientation 3: the bottom-left cell is (plane, 1, 1); y rises to the right, z falls downward.
      {3, 7, 0, 6, {7, 1, 1}},
      {3, 2, 0, 0, {2, 1, 7}},
      {3, 2, 5, 0, {2, 6, 7}},
      {3, 5, 5, 6, {5, 6, 1}},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << int(c.orientation) << " plane " << int(c.plane) << " column "
                                    << c.column << " row " << c.row);
    const CellPosition cell = dialogs::PlaneCell(c.orientation, c.plane, e, c.column, c.row);
    EXPECT_EQ(cell.x, c.cell.x);
    EXPECT_EQ(cell.y, c.cell.y);
    EXPECT_EQ(cell.z, c.cell.z);
  }
}

TEST(PlaneGeometry, EveryCellOfAPlaneOnceAndOnlyThePlane) {
  const sim::UniverseExtents e{28, 10, 5};
  for (std::uint8_t o = 1; o <= 3; ++o) {
    const PlaneShape shape = dialogs::ShapeOfPlane(o, e);
    const std::uint8_t plane = 2;
    bool seen[29][29][29] = {};
    for (int r = 0; r < shape.rows; ++r)
      for (int c = 0; c < shape.columns; ++c) {
        const CellPosition p = dialogs::PlaneCell(o, plane, e, c, r);
        ASSERT_TRUE(p.x >= 1 && p.x <= e.x && p.y >= 1 && p.y <= e.y && p.z >= 1 && p.z <= e.z);
        EXPECT_EQ(o == 1 ? p.z : o == 2 ? p.y : p.x, plane);
        EXPECT_FALSE(seen[p.x][p.y][p.z]);
        seen[p.x][p.y][p.z] = true;
      }
  }
}

TEST(PlaneGeometry, PaintAreaEndsBeforeTheClosingGridLines) {
  const std::int16_t size = 14;
  const PlaneShape shape{28, 5};
  const ui::Rect area = dialogs::PaintArea(shape, size);
  // The line at x = 8 + 28 * 14 and the one at y = 33 + 5 * 14 lie outside; the lines before are
  // inside and belong to the cell after them.
  EXPECT_EQ(area.x2, 8 + 28 * 14 - 1);
  EXPECT_EQ(area.y2, 33 + 5 * 14 - 1);
  EXPECT_EQ(dialogs::ColumnAt(8, size), 0);
  EXPECT_EQ(dialogs::ColumnAt(21, size), 0);
  EXPECT_EQ(dialogs::ColumnAt(22, size), 1);
  EXPECT_EQ(dialogs::ColumnAt(area.x2, size), 27);
  EXPECT_EQ(dialogs::RowAt(33, size), 0);
  EXPECT_EQ(dialogs::RowAt(area.y2, size), 4);
}

TEST(PlaneGeometry, CellBoxLiesOnePixelInsideItsGridLines) {
  const ui::Rect first = dialogs::CellBox(0, 0, 26);
  EXPECT_EQ(first.x1, 9);
  EXPECT_EQ(first.y1, 34);
  EXPECT_EQ(first.x2, 33);
  EXPECT_EQ(first.y2, 58);
  const ui::Rect later = dialogs::CellBox(3, 2, 14);
  EXPECT_EQ(later.x1, 9 + 3 * 14);
  EXPECT_EQ(later.y1, 34 + 2 * 14);
  EXPECT_EQ(later.x2, 7 + 4 * 14);
  EXPECT_EQ(later.y2, 32 + 3 * 14);
}

}  // namespace
