// The icon picture at the sizes of the icon theme: each pixel of the result the average of the
// part of the picture it covers, transparency included, so that edges stay smooth and a colour
// never darkens towards the transparent background.
#pragma once

#include <cstdint>
#include <vector>

#include "icon/icon_picture.h"

namespace icon {

// size x size pixels, row by row, 4 bytes each: red, green, blue, alpha (not premultiplied).
std::vector<std::uint8_t> Scale(const Picture& picture, int size);

}  // namespace icon
