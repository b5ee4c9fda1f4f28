#include "icon/icon_svg.h"

#include <cstdio>
#include <map>
#include <vector>

namespace icon {

namespace {

struct Run {
  int x1, x2;  // inclusive
  std::uint8_t index;
  int top;     // the first row of the rectangle it continues
};

std::string Rectangle(int x, int y, int width, int height) {
  char text[64];
  std::snprintf(text, sizeof text, "M%d %dh%dv%dh-%dz", x, y, width, height, width);
  return text;
}

}  // namespace

std::string Svg(const Picture& picture) {
  const int n = picture.size;
  std::map<std::uint8_t, std::string> paths;
  std::vector<Run> open;  // the rectangles reaching the previous row
  const auto close = [&](const Run& r, int rowAfter) {
    paths[r.index] += Rectangle(r.x1, r.top, r.x2 - r.x1 + 1, rowAfter - r.top);
  };
  for (int y = 0; y <= n; ++y) {
    std::vector<Run> row;
    for (int x = 0; y < n && x < n;) {
      const std::uint8_t index = picture.At(x, y);
      int end = x;
      while (end + 1 < n && picture.At(end + 1, y) == index) ++end;
      if (index != 0) row.push_back({x, end, index, y});
      x = end + 1;
    }
    // A run the same as one of the row above continues its rectangle; the others close.
    std::size_t k = 0;
    for (const Run& above : open) {
      while (k < row.size() && row[k].x1 < above.x1) ++k;
      if (k < row.size() && row[k].x1 == above.x1 && row[k].x2 == above.x2 && row[k].index == above.index)
        row[k].top = above.top;
      else
        close(above, y);
    }
    open = std::move(row);
  }
  char head[256];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n", n, n,
                n, n);
  std::string svg = head;
  for (const auto& [index, d] : paths) {
    char fill[32];
    std::snprintf(fill, sizeof fill, "<path fill=\"#%06x\" d=\"", static_cast<unsigned>(picture.colours[index]));
    svg += fill + d + "\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace icon
