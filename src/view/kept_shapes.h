// The pixels of small cubes as the visibility gathered them, kept with the cubes' corners from
// one picture to the next while the corners stay the same (the corner cache forgets both at
// once). They are stored one after the other in the order they were gathered, which is the
// order in which the next picture of the same view asks for them again: a picture reads them as
// one stream, where a table by cell would cost a scattered read for every cube that shows.
#pragma once

#include <cstdint>

#include "view/cell_corners.h"
#include "view/cube_faces.h"

namespace view {

// The rows of the cube's box that one face's pixels lie on.
struct FaceRows {
  std::uint8_t first, count;
};

// Each of the three faces' pixels (FacesOfCube's order) apart.
struct KeptShape {
  static constexpr int kColumns = 32;
  static constexpr int kMaxRows = 64;
  CellCornerPoints corners;
  FaceChoice faces;
  std::uint8_t height;  // of the box
  FaceRows face[3];
  // Bit i of row k of a face is the pixel i to the right of the box's left column, on the box's
  // row face[f].first + k; the faces' rows follow one another.
  const std::uint32_t* rows;
};

// What is kept for the cell with these faces, or nullptr.
const KeptShape* FindKeptShape(std::uint16_t cell, FaceChoice faces);
// Keeps the cell's shape in place of what it had; returns where its rows go, the faces' rows one
// after the other as in KeptShape, for the caller to write now. When the store is full,
// everything kept so far is forgotten first.
std::uint32_t* KeepShape(std::uint16_t cell, const CellCornerPoints& corners, FaceChoice faces, int height,
                         const FaceRows (&face)[3]);
void ForgetKeptShapes();

}  // namespace view
