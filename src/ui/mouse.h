// The program's whole access to the mouse driver: the presence test, the pointer's range,
// position, visibility and shape, and the polled pointer state. There are no mouse events: every
// loop polls and reacts to what it reads.
#pragma once

#include <cstdint>
#include <exception>

#include "platform/mouse_driver.h"
#include "ui/rect.h"

namespace ui {

// The pointer as last polled into it. Buttons: bit 0 left, bit 1 right, bit 2 middle; callers
// compare for equality (1 = left alone, 2 = right alone).
struct MouseState {
  std::int16_t x, y, buttons;
};
// The program's one shared record; only a PollMouse into it changes it.
extern MouseState mouse;

// The two pointer shapes: the hand is the pointer of the whole program, the cross-hair is used
// over cell and file areas.
extern const platform::PointerShape handPointerShape;
extern const platform::PointerShape crossPointerShape;

// Forgets the last polled state, which pointer is shown and which shape is installed; runs once
// at program start.
void InitMouseState();
// Writes "Maus oder Maustreiber nicht gefunden!" and ends the program (exit code 0) when no
// mouse driver is installed.
void CheckMouseDriver();
void PollMouse(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
void SetMousePosition(std::int16_t x, std::int16_t y);
// Calls the driver only when the visibility changes, so nested hide/show pairs are harmless.
void ShowMouse(bool show);
// ShowMouse(false) where it is made, ShowMouse(true) where its scope is left: the pair around a
// drawing. A Halt that unwinds through the scope leaves the pointer as it is, as it never reached
// the show of a written-out pair.
class HiddenPointer {
 public:
  HiddenPointer() : unwinding_(std::uncaught_exceptions()) { ShowMouse(false); }
  ~HiddenPointer() {
    if (std::uncaught_exceptions() == unwinding_) ShowMouse(true);
  }
  HiddenPointer(const HiddenPointer&) = delete;
  HiddenPointer& operator=(const HiddenPointer&) = delete;

 private:
  int unwinding_;
};
// Confines the pointer to the rectangle; corners in any order.
void SetMouseRange(Rect range);
// Install their shape only when the other one (or none, for the hand) is installed.
void UseHandPointer();
void UseCrossPointer();
// Whole screen as range, hand pointer, pointer at (319, 239); the pointer stays hidden.
void SetupMouse();

}  // namespace ui
