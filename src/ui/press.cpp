#include "ui/press.h"

namespace ui {

MouseState WaitForRelease() {
  MouseState m{};
  do {
    PollMouse(m.x, m.y, m.buttons);
  } while (m.buttons != 0);
  return m;
}

namespace detail {

MouseState FollowPressInside(Rect r) {
  MouseState m{};
  do {
    PollMouse(m.x, m.y, m.buttons);
  } while (m.buttons != 0 && PointerInRect(r, m.x, m.y));
  return m;
}

}  // namespace detail

}  // namespace ui
