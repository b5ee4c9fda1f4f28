// An RGBA picture of any size as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

// rgba: width x height pixels, 4 bytes each, row by row. False when the file could not be
// written; no partial file is left.
bool WriteRgbaPng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace icon
