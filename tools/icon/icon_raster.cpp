#include "icon/icon_raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace icon {

namespace {

// How much of source pixel `s` (of `from`) the target pixel `t` (of `to`) covers, the target
// pixel's whole area being 1.
struct Cover {
  int first = 0;
  std::vector<double> weights;
};

std::vector<Cover> Covers(int from, int to) {
  std::vector<Cover> covers(static_cast<std::size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int t = 0; t < to; ++t) {
    const double begin = t * step, end = (t + 1) * step;
    Cover& c = covers[static_cast<std::size_t>(t)];
    c.first = static_cast<int>(std::floor(begin));
    for (int s = c.first; s < from && s < end; ++s)
      c.weights.push_back((std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s))) / step);
  }
  return covers;
}

// Premultiplied red, green, blue and alpha, 0..1.
using Sample = std::array<double, 4>;

}  // namespace

std::vector<std::uint8_t> Scale(const Picture& picture, int size) {
  const int n = picture.size;
  std::vector<Sample> source(static_cast<std::size_t>(n) * n, Sample{});
  for (int i = 0; i < n * n; ++i) {
    const std::uint8_t index = picture.indices[static_cast<std::size_t>(i)];
    if (index == 0) continue;
    const std::uint32_t c = picture.colours[index];
    source[static_cast<std::size_t>(i)] = {(c >> 16 & 255) / 255.0, (c >> 8 & 255) / 255.0, (c & 255) / 255.0, 1.0};
  }
  const std::vector<Cover> covers = Covers(n, size);
  // Across, then down.
  std::vector<Sample> across(static_cast<std::size_t>(size) * n, Sample{});
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < size; ++x) {
      const Cover& c = covers[static_cast<std::size_t>(x)];
      Sample& out = across[static_cast<std::size_t>(y) * size + x];
      for (std::size_t k = 0; k < c.weights.size(); ++k)
        for (int ch = 0; ch < 4; ++ch)
          out[ch] += c.weights[k] * source[static_cast<std::size_t>(y) * n + c.first + static_cast<int>(k)][ch];
    }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Cover& c = covers[static_cast<std::size_t>(y)];
      Sample s{};
      for (std::size_t k = 0; k < c.weights.size(); ++k)
        for (int ch = 0; ch < 4; ++ch)
          s[ch] += c.weights[k] * across[static_cast<std::size_t>(c.first + static_cast<int>(k)) * size + x][ch];
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const double alpha = std::clamp(s[3], 0.0, 1.0);
      for (int ch = 0; ch < 3; ++ch)
        out[ch] = alpha > 0 ? static_cast<std::uint8_t>(std::lround(std::clamp(s[ch] / alpha, 0.0, 1.0) * 255)) : 0;
      out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  return rgba;
}

}  // namespace icon
