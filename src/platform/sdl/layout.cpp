#include "platform/sdl/detail/layout.h"

#include <algorithm>

#include "platform/graph.h"

namespace platform::sdl {

Rect PresentationRect(int windowWidth, int windowHeight) {
  // A zero or negative size counts as 1, so the picture is at least one pixel each way.
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight, 1);
  int scale = std::min(windowWidth / kScreenWidth, windowHeight / kScreenHeight);
  int w, h;
  if (scale >= 1) {
    // Whole multiples keep every pixel the same size.
    w = kScreenWidth * scale;
    h = kScreenHeight * scale;
  } else if (windowWidth * kScreenHeight <= windowHeight * kScreenWidth) {
    // Width is the tighter side: a 320 x 400 window gives a 320 x 240 picture at y = 80.
    w = windowWidth;
    h = std::max(1, windowWidth * kScreenHeight / kScreenWidth);
  } else {
    h = windowHeight;
    w = std::max(1, windowHeight * kScreenWidth / kScreenHeight);
  }
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

void WindowToScreen(const Rect& picture, int windowX, int windowY, int& screenX, int& screenY) {
  // Floor division, so positions left of or above the picture stay outside before clamping.
  auto map = [](int offset, int size, int screen) {
    long long scaled = static_cast<long long>(offset) * screen;
    long long q = scaled >= 0 ? scaled / size : -((-scaled + size - 1) / size);
    return static_cast<int>(std::clamp<long long>(q, 0, screen - 1));
  };
  screenX = map(windowX - picture.x, std::max(picture.w, 1), kScreenWidth);
  screenY = map(windowY - picture.y, std::max(picture.h, 1), kScreenHeight);
}

int InitialScale(int usableWidth, int usableHeight) {
  // Where not even one screen fits, the division gives 0 and the result is still 1.
  return std::max(1, std::min(usableWidth / kScreenWidth, usableHeight / kScreenHeight));
}

}  // namespace platform::sdl
