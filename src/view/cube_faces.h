// The three faces a cube is drawn with, as closed polygons of its projected corners: the face on
// the y side, the high-x face and the horizontal face, in the order they are filled. The cube's
// painting and the visibility pass both take a cube's faces from here.
#pragma once

#include "platform/graph.h"
#include "view/cell_corners.h"

namespace view {

// Which faces the drawing order chose for a cube.
struct FaceChoice {
  bool bottom;  // the bottom face instead of the top
  bool lowY;    // the low-y face instead of the high-y one
};

// Each face's four corners with the first repeated at the end.
struct CubeFaces {
  static constexpr int kCount = 3;
  static constexpr int kPoints = 5;
  platform::PointType face[kCount][kPoints];
};

// Corner H is read only for the bottom or the low-y face.
inline CubeFaces FacesOfCube(const CellCornerPoints& corners, FaceChoice choice) {
  const platform::PointType* p = corners.at;
  auto closed = [](const platform::PointType& a, const platform::PointType& b, const platform::PointType& c,
                   const platform::PointType& d, platform::PointType* out) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
    out[4] = a;
  };
  CubeFaces f;
  if (choice.lowY)
    closed(p[CornerF], p[CornerH], p[CornerC], p[CornerA], f.face[0]);
  else
    closed(p[CornerE], p[CornerG], p[CornerB], p[CornerD], f.face[0]);
  closed(p[CornerA], p[CornerD], p[CornerE], p[CornerF], f.face[1]);
  if (choice.bottom)
    closed(p[CornerH], p[CornerF], p[CornerE], p[CornerG], f.face[2]);
  else
    closed(p[CornerC], p[CornerA], p[CornerD], p[CornerB], f.face[2]);
  return f;
}

}  // namespace view
