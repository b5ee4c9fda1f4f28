// One press behaviour for every control of the program: a press of exactly the wanted buttons
// on a rectangle, followed from the caller's poll to its end, acting at the press or at the
// release inside; and the one wait for the release of every button.
#pragma once

#include <cstdint>

#include "ui/mouse.h"
#include "ui/rect.h"
#include "ui/widgets.h"

namespace ui {

// Polls until no button is down, wherever the pointer goes; returns the last state polled.
MouseState WaitForRelease();

enum class PressActs : std::uint8_t {
  AtPress,          // toggles, tabs, check boxes: the press is the act; then the release is awaited
  AtReleaseInside,  // push buttons: a click is a press and a release inside
};

namespace detail {
// Polls while a button is down and the pointer stays inside r; returns the last state polled.
MouseState FollowPressInside(Rect r);
inline void NoLook() {}
}  // namespace detail

// Tracks a press that the caller's poll `polled` may start on r and says whether the control
// acts. `pressed` draws the control's look (and for AtPress does its act) at the press, and
// `released` draws the look after the press; each runs with the pointer hidden and is left
// shown. Poll by poll:
//
//   poll                                       AtPress              AtReleaseInside
//   the caller's: buttons not exactly `want`   -     returns false  -     returns false
//   the caller's: `want`, pointer outside r    -     returns false  -     returns false
//   the caller's: `want`, pointer inside r     pressed()            pressed()
//   a later one: a button down, inside r       waits                waits
//   a later one: a button down, outside r      waits                released(), returns false
//   a later one: no button down, inside r      returns true         released(), returns true
//   a later one: no button down, outside r     returns true         released(), returns false
//
// So an act at the press waits for the release wherever the pointer goes, and a push button
// lets go the moment the pointer leaves it: back inside with the button still held, the
// caller's next poll presses it again.
template <typename Pressed, typename Released = void (*)()>
bool TrackPress(Rect r, std::int16_t want, MouseState polled, PressActs acts, Pressed pressed,
                Released released = &detail::NoLook) {
  if (polled.buttons != want || !PointerInRect(r, polled.x, polled.y)) return false;
  {
    const HiddenPointer hidden;
    pressed();
  }
  if (acts == PressActs::AtPress) {
    WaitForRelease();
    return true;
  }
  const MouseState last = detail::FollowPressInside(r);
  {
    const HiddenPointer hidden;
    released();
  }
  return PointerInRect(r, last.x, last.y);
}

}  // namespace ui
