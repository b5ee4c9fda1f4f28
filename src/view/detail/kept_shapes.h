// The pixels of small cubes as the visibility gathered them, kept with the cubes' corners from
// one picture to the next while the corners stay the same (the corner cache forgets both at
// once). They are stored one after the other in the order they were gathered, which is the
// order in which the next picture of the same view asks for them again: a picture reads them as
// one stream, where a table by cell would cost a scattered read for every cube that shows.
#pragma once

#include <cstdint>

#include "view/detail/cell_corners.h"
#include "view/detail/cube_faces.h"

namespace view {

// A small cube's pixels, each of its three faces (FacesOfCube's order) apart.
struct KeptShape {
  static constexpr int kColumns = 32;
  static constexpr int kMaxRows = 64;
  CellCornerPoints corners;
  FaceChoice faces;
  std::uint8_t height;  // rows of the box of the corners the faces use
  // Three words a row of that box, one a face: bit i of word 3 k + f is face f's pixel i to the
  // right of the box's left column, k below its top.
  const std::uint32_t* rows;
};

// What is kept for the cell with these faces, or nullptr.
const KeptShape* FindKeptShape(std::uint16_t cell, FaceChoice faces);
// Keeps the cell's shape in place of what it had; returns where its rows go, as in KeptShape,
// for the caller to write now. When the store is full, everything kept so far is forgotten
// first.
std::uint32_t* KeepShape(std::uint16_t cell, const CellCornerPoints& corners, FaceChoice faces, int height);
void ForgetKeptShapes();

}  // namespace view
