#include "platform/sdl/detail/shrink.h"

#include <algorithm>

#include "platform/graph.h"

namespace platform::sdl {

void Shrink::Axis::Build(int screenSize, int pictureSize) {
  if (size == pictureSize) return;
  size = pictureSize;
  // Vectors keep their storage across sizes: a window resized again and again takes no more
  // memory than its largest picture.
  first.clear();
  source.clear();
  weight.clear();
  // Picture pixel i covers [i * screenSize, (i + 1) * screenSize), screen pixel j covers
  // [j * pictureSize, (j + 1) * pictureSize), both in the same units.
  for (int i = 0; i < pictureSize; ++i) {
    first.push_back(static_cast<int>(source.size()));
    const long long from = static_cast<long long>(i) * screenSize, to = from + screenSize;
    for (long long j = from / pictureSize; j < screenSize && j * pictureSize < to; ++j) {
      const long long overlap = std::min(to, (j + 1) * pictureSize) - std::max(from, j * pictureSize);
      source.push_back(static_cast<int>(j));
      weight.push_back(static_cast<int>(overlap));
    }
  }
  first.push_back(static_cast<int>(source.size()));
}

void Shrink::Apply(const std::uint32_t* screen, int width, int height, std::uint32_t* out, int pitch) {
  across_.Build(kScreenWidth, width);
  down_.Build(kScreenHeight, height);
  rows_.resize(static_cast<std::size_t>(kScreenHeight) * width * 3);
  // Across: sums of at most 640 * 255 per channel.
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint32_t* in = screen + static_cast<std::size_t>(y) * kScreenWidth;
    std::uint32_t* sums = &rows_[static_cast<std::size_t>(y) * width * 3];
    for (int i = 0; i < width; ++i) {
      std::uint32_t r = 0, g = 0, b = 0;
      for (int t = across_.first[i]; t < across_.first[i + 1]; ++t) {
        const std::uint32_t p = in[across_.source[t]], k = static_cast<std::uint32_t>(across_.weight[t]);
        r += ((p >> 16) & 0xFF) * k;
        g += ((p >> 8) & 0xFF) * k;
        b += (p & 0xFF) * k;
      }
      sums[i * 3 + 0] = r;
      sums[i * 3 + 1] = g;
      sums[i * 3 + 2] = b;
    }
  }
  // Down: at most 480 * 640 * 255 per channel, well inside 32 bits; divided by the whole area,
  // rounded to the nearest level.
  const std::uint32_t area = static_cast<std::uint32_t>(kScreenWidth) * kScreenHeight, half = area / 2;
  for (int j = 0; j < height; ++j) {
    std::uint32_t* row = out + static_cast<std::size_t>(j) * pitch;
    for (int i = 0; i < width; ++i) {
      std::uint32_t r = 0, g = 0, b = 0;
      for (int t = down_.first[j]; t < down_.first[j + 1]; ++t) {
        const std::uint32_t* s = &rows_[(static_cast<std::size_t>(down_.source[t]) * width + i) * 3];
        const std::uint32_t k = static_cast<std::uint32_t>(down_.weight[t]);
        r += s[0] * k;
        g += s[1] * k;
        b += s[2] * k;
      }
      row[i] = ((r + half) / area) << 16 | ((g + half) / area) << 8 | ((b + half) / area);
    }
  }
}

}  // namespace platform::sdl
