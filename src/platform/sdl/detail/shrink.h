// The screen drawn smaller than 640 x 480 without losing pixels: every picture pixel is the
// average of the screen area it covers, so one-pixel lines, colons and bevels stay visible as
// lighter or darker strokes instead of vanishing with the rows and columns a nearest-pixel
// picture drops. Free of SDL, so it can be checked on numbers alone.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::sdl {

class Shrink {
 public:
  // The screen (kScreenWidth x kScreenHeight pixels 0x00RRGGBB) into width x height pixels
  // (1..kScreenWidth, 1..kScreenHeight) at out, rows pitch pixels apart.
  void Apply(const std::uint32_t* screen, int width, int height, std::uint32_t* out, int pitch);

 private:
  // One axis: for each picture pixel, the screen pixels it covers and by how much, in units of
  // 1 / (picture size) of a screen pixel, so that the weights of one picture pixel add up to the
  // screen size.
  struct Axis {
    int size = 0;
    std::vector<int> first;   // per picture pixel: index of its first entry in taps
    std::vector<int> source;  // screen pixel of each entry
    std::vector<int> weight;
    void Build(int screenSize, int pictureSize);
  };
  Axis across_, down_;
  std::vector<std::uint32_t> rows_;  // the screen's rows shrunk across, three channels a pixel
};

}  // namespace platform::sdl
