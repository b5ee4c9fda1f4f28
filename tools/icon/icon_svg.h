// The icon picture as SVG, pixel for pixel: each colour one path of the rectangles its pixels
// form (runs of a row, joined with the same run of the rows below), so that a renderer paints
// exactly the program's pixels at any size.
#pragma once

#include <string>

#include "icon/icon_picture.h"

namespace icon {

std::string Svg(const Picture& picture);

}  // namespace icon
