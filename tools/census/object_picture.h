// Pictures of objects as the program draws a universe: each object alone in a universe of its
// own box, drawn by the scene code at a small zoom on the screen that has no window and cut out
// as a square around what was drawn, as a palette PNG in the program's colours.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace censustool {

// The view's zoom for the pictures: half the edge an object's box is drawn at, in pixels.
inline constexpr std::int16_t kPictureZoom = 44;

// A PNG of each code's object; a text that is no code gets none. Runs the program's start-up on
// the headless screen.
std::map<std::string, std::vector<std::uint8_t>> ObjectPictures(const std::vector<std::string>& codes);

}  // namespace censustool
