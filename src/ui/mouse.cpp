/*
 * Wraps the mouse driver and remembers in two flags whether the pointer is shown and whether the
 * hand shape is installed. ShowMouse, UseHandPointer and UseCrossPointer check these flags and
 * call the driver only when something changes, so loops can call them freely. Polling, positioning
 * and the range go straight to the driver. The flags stay true to the screen only while visibility
 * and shape are changed through these functions alone.
 */
#include "ui/mouse.h"

#include "platform/console.h"
#include "platform/graph.h"

namespace ui {

MouseState mouse{};

const platform::PointerShape handPointerShape{
    {0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE000, 0xE000, 0xE000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
     0x0000, 0x0000, 0x0000},
    {0x1E00, 0x1200, 0x1200, 0x1200, 0x1200, 0x13FF, 0x1249, 0x1249, 0xF249, 0x9049, 0x9001, 0x8001, 0x8001,
     0x8001, 0x8001, 0xFFFF},
    5,
    0};

const platform::PointerShape crossPointerShape{
    {0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0x0001, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF,
     0xFEFF, 0xFEFF, 0xFEFF},
    {0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0xFFFE, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100,
     0x0100, 0x0100, 0x0100},
    7,
    7};

namespace {
bool mouseVisible = false;
// Also false before any shape is installed, so the cross-hair is never put over the driver's own
// default pointer.
bool handPointerActive = false;
}  // namespace

// Resets the bookkeeping without calling the driver, so it suits only a hidden pointer: with the
// pointer shown, the next ShowMouse(false) would do nothing.
void InitMouseState() {
  mouse = {};
  mouseVisible = false;
  handPointerActive = false;
}

void CheckMouseDriver() {
  if (!platform::MouseDriverInstalled()) {
    platform::WriteLine("Maus oder Maustreiber nicht gefunden!"_cp);
    platform::Halt(0);
  }
}

void PollMouse(std::int16_t& x, std::int16_t& y, std::int16_t& buttons) { platform::MouseGetState(x, y, buttons); }

void SetMousePosition(std::int16_t x, std::int16_t y) { platform::MouseSetPosition(x, y); }

void ShowMouse(bool show) {
  // The driver keeps a show count; calling it only on a change keeps that count at shown/hidden.
  if (show && !mouseVisible) {
    platform::MouseShowPointer();
    mouseVisible = true;
  } else if (!show && mouseVisible) {
    platform::MouseHidePointer();
    mouseVisible = false;
  }
}

void SetMouseRange(Rect range) {
  // The driver takes each range as a low and a high bound, hence the sorting.
  const Rect r = Ordered(range);
  platform::MouseSetHorizontalRange(r.x1, r.x2);
  platform::MouseSetVerticalRange(r.y1, r.y2);
}

void UseHandPointer() {
  if (!handPointerActive) {
    platform::MouseSetPointerShape(handPointerShape);
    handPointerActive = true;
  }
}

void UseCrossPointer() {
  if (handPointerActive) {
    platform::MouseSetPointerShape(crossPointerShape);
    handPointerActive = false;
  }
}

void SetupMouse() {
  SetMouseRange({0, 0, platform::GetMaxX(), platform::GetMaxY()});
  UseHandPointer();
  // Integer halving rounds down: a greatest x of 639 gives 319.
  SetMousePosition(static_cast<std::int16_t>(platform::GetMaxX() / 2),
                   static_cast<std::int16_t>(platform::GetMaxY() / 2));
}

}  // namespace ui
