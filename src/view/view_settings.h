// The numbers that choose the 3D picture, the scale derived from them, and the projection of a
// grid point to a pixel of the current view port. Nothing here depends on the real type: the
// rotation the projection computes with stays inside the view (view/detail/view_transform.h).
#pragma once

#include <cstdint>

#include "view/detail/cell_corners.h"

namespace view {

struct ViewSettings {
  std::uint16_t distance;  // of the eye from the world centre
  std::int16_t turnAngle;  // degrees, about the vertical axis
  std::int16_t tiltAngle;  // degrees, positive looks down from above
  std::int16_t zoom;       // half the edge the largest extent is scaled to
  std::int8_t cellSpacing;  // gap by which every cube shrinks on each side
  std::int16_t centreX;    // view-port pixel onto which the world centre projects
  std::int16_t centreY;
};

inline constexpr ViewSettings kInitialViewSettings{600, -30, 20, 140, 1, 270, 200};

// The ranges the main screen's view buttons and the cell spacing dialog keep the settings in;
// only within them is the scene drawn in the right order, so a view given from outside (the
// batch runner's, the Python module's) is held to them too.
struct SettingRange {
  int least, most;
};
inline constexpr SettingRange kDistanceRange{600, 1500}, kTurnRange{-50, 40}, kTiltRange{-60, 60},
    kZoomRange{50, 300}, kSpacingRange{0, 6};

extern ViewSettings viewSettings;

// Derived by ComputeViewTransform together with the rotation; ProjectPoint reads these (and
// distance, zoom, centreX, centreY) and nothing else, so they stay as they were until the next
// ComputeViewTransform.
extern std::uint8_t LargestExtent;
extern std::int16_t CellStep;

// From viewSettings and sim::universe.extents.
void ComputeViewTransform();
// The view as when the program is loaded: the initial settings, no transform computed yet, no
// run poll and the drawing order's flags at their start.
void ResetViewState();

// The screen point of grid point (i, j, k) moved by the world offsets (di, dj, dk).
void ProjectPoint(std::int16_t i, std::int16_t j, std::int16_t k, std::int8_t di, std::int8_t dj, std::int8_t dk,
                  std::int16_t& sx, std::int16_t& sy);

// The corners of cell (x, y, z), 1-based, moved into its cube by `spacing` along every axis
// (+spacing on the low grid side of each axis, -spacing on the high side; for Z the cell's upper
// layer is k = z and takes +spacing); each is the point ProjectPoint gives for its grid point
// and offsets. Corner H at least when `withH` is set.
void ProjectCellCorners(std::int16_t x, std::int16_t y, std::int16_t z, std::int8_t spacing, bool withH,
                        CellCornerPoints& out);

}  // namespace view
