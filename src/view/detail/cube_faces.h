// The three faces a cube is drawn with, as closed polygons of its projected corners: the face on
// the y side, the high-x face and the horizontal face, in the order they are filled. The cube's
// painting and the visibility pass both take a cube's faces from here.
#pragma once

#include "platform/graph.h"
#include "view/detail/cell_corners.h"

namespace view {

// Which faces the drawing order chose for a cube.
struct FaceChoice {
  bool bottom;  // the bottom face instead of the top
  bool lowY;    // the low-y face instead of the high-y one
};

// What a cube's corners say about its faces: whether it shows its bottom, and whether it shows
// its low-y face while the drawing order still takes top faces and once it takes bottom faces.
struct FaceTests {
  bool bottom, lowYWhileTop, lowYWhileBottom;
};

inline FaceTests TestFaces(const CellCornerPoints& corners) {
  const platform::PointType& C = corners.at[CornerC];
  const platform::PointType& D = corners.at[CornerD];
  const platform::PointType& B = corners.at[CornerB];
  const platform::PointType& E = corners.at[CornerE];
  const platform::PointType& G = corners.at[CornerG];
  const std::int16_t maxX = platform::GetMaxX();
  const bool someLeftOfEdge = D.x < maxX || G.x < maxX || E.x < maxX || B.x < maxX;
  return {D.y < C.y, someLeftOfEdge && D.x > G.x, someLeftOfEdge && E.x > B.x};
}

// The corners of the three faces in the order each face's outline runs.
struct FaceCorners {
  CellCorner at[3][4];
};

constexpr FaceCorners FaceCornersOf(FaceChoice choice) {
  FaceCorners f{};
  constexpr CellCorner kHighY[4] = {CornerE, CornerG, CornerB, CornerD};
  constexpr CellCorner kLowY[4] = {CornerF, CornerH, CornerC, CornerA};
  constexpr CellCorner kHighX[4] = {CornerA, CornerD, CornerE, CornerF};
  constexpr CellCorner kTop[4] = {CornerC, CornerA, CornerD, CornerB};
  constexpr CellCorner kBottom[4] = {CornerH, CornerF, CornerE, CornerG};
  for (int i = 0; i < 4; ++i) {
    f.at[0][i] = choice.lowY ? kLowY[i] : kHighY[i];
    f.at[1][i] = kHighX[i];
    f.at[2][i] = choice.bottom ? kBottom[i] : kTop[i];
  }
  return f;
}

// Each face's four corners with the first repeated at the end.
struct CubeFaces {
  static constexpr int kCount = 3;
  static constexpr int kPoints = 5;
  platform::PointType face[kCount][kPoints];
};

// By bottom * 2 + lowY.
inline constexpr FaceCorners kFaceCorners[4] = {FaceCornersOf({false, false}), FaceCornersOf({false, true}),
                                                FaceCornersOf({true, false}), FaceCornersOf({true, true})};

// Corner H is read only for the bottom or the low-y face.
inline CubeFaces FacesOfCube(const CellCornerPoints& corners, FaceChoice choice) {
  const FaceCorners& fc = kFaceCorners[choice.bottom * 2 + choice.lowY];
  CubeFaces f;
  for (int n = 0; n < CubeFaces::kCount; ++n) {
    for (int i = 0; i < 4; ++i) f.face[n][i] = corners.at[fc.at[n][i]];
    f.face[n][4] = f.face[n][0];
  }
  return f;
}

}  // namespace view
