// The program's icon as the program draws it: a small universe of the three colours at the
// start-up view, drawn by the scene code on the screen that has no window and cut out as a
// square of palette indices.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace icon {

// Row by row; index 0, the view's background, is left transparent by every rendering.
struct Picture {
  int size = 0;  // width and height
  std::vector<std::uint8_t> indices;
  std::array<std::uint32_t, 16> colours{};  // 0x00RRGGBB of each index as the program shows it
  std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y) * size + x]; }
};

// What the view area holds, as a square around every pixel drawn, with a margin of 1/32 of
// the side on each side. Runs the program's start-up on the headless screen.
Picture DrawIconPicture();

// The square cut of a framebuffer-sized array of indices (width x height, row by row) around its
// pixels of an index other than 0 inside (left, top)-(width - 1, height - 1); outside the array
// it is transparent. Size 0 when no pixel is drawn.
Picture CutSquare(const std::uint8_t* indices, int width, int height, int left, int top);

}  // namespace icon
