// The mouse driver: pointer position inside its range, buttons, the show count and the
// graphics pointer shape. Backends report movement and buttons; the program calls the driver's
// functions; the presenter composites the pointer over the frame.
#include "platform/mouse_driver.h"

#include <algorithm>
#include <array>

#include "platform/backend.h"
#include "platform/graph.h"

namespace platform {

namespace {

// The driver's own pointer until the program installs a shape: an arrow with its hot spot at
// the tip, black inside a white edge.
constexpr PointerShape kDefaultArrow = {
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
     0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
     0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000},
    0, 0};

struct Driver {
  int x = kScreenWidth / 2, y = kScreenHeight / 2;
  std::int16_t buttons = 0;
  int minX = 0, maxX = kScreenWidth - 1, minY = 0, maxY = kScreenHeight - 1;
  int showCount = -1;
  PointerShape shape = kDefaultArrow;
  bool shapeInstalled = false;
  std::array<std::uint32_t, 10> calls{};
  bool reading = false;
};

Driver driver;

// The pointer lives on the screen: a range reaching past it is cut to the screen.
void OrderedRange(std::int16_t a, std::int16_t b, int limit, int& lo, int& hi) {
  if (a > b) std::swap(a, b);
  lo = std::clamp<int>(a, 0, limit);
  hi = std::clamp<int>(b, 0, limit);
}

void ClampPosition() {
  driver.x = std::clamp(driver.x, driver.minX, driver.maxX);
  driver.y = std::clamp(driver.y, driver.minY, driver.maxY);
}

}  // namespace

bool MouseDriverInstalled() { return backend::MousePresent(); }

void MouseShowPointer() {
  ++driver.calls[1];
  if (driver.showCount < 0) ++driver.showCount;
  if (driver.showCount == 0) MarkScreenChanged();  // the presented picture gains the pointer
}

void MouseHidePointer() {
  ++driver.calls[2];
  if (driver.showCount == 0) MarkScreenChanged();
  if (driver.showCount > -32768) --driver.showCount;
}

void MouseGetState(std::int16_t& x, std::int16_t& y, std::int16_t& buttons) {
  ++driver.calls[3];
  // The poll may end the program (a second close request); the flag must not outlive it.
  struct Reading {
    Reading() { driver.reading = true; }
    ~Reading() { driver.reading = false; }
  } reading;
  backend::Poll();
  x = static_cast<std::int16_t>(driver.x);
  y = static_cast<std::int16_t>(driver.y);
  buttons = driver.buttons;
}

void MouseSetPosition(std::int16_t x, std::int16_t y) {
  ++driver.calls[4];
  driver.x = x;
  driver.y = y;
  ClampPosition();
  MarkScreenChanged();
}

void MouseSetHorizontalRange(std::int16_t min, std::int16_t max) {
  ++driver.calls[7];
  OrderedRange(min, max, kScreenWidth - 1, driver.minX, driver.maxX);
  ClampPosition();
}

void MouseSetVerticalRange(std::int16_t min, std::int16_t max) {
  ++driver.calls[8];
  OrderedRange(min, max, kScreenHeight - 1, driver.minY, driver.maxY);
  ClampPosition();
}

void MouseSetPointerShape(const PointerShape& shape) {
  ++driver.calls[9];
  driver.shape = shape;
  driver.shapeInstalled = true;
  MarkScreenChanged();
}

void MouseMovedTo(int x, int y) {
  driver.x = x;
  driver.y = y;
  ClampPosition();
}

void MouseButtonsChanged(std::int16_t buttons) { driver.buttons = buttons; }

bool MouseReadUnderWay() { return driver.reading; }

std::uint32_t MouseFunctionCalls(int function) {
  return function >= 1 && function <= 9 ? driver.calls[static_cast<std::size_t>(function)] : 0;
}

bool MousePointerShown() { return driver.showCount >= 0; }
int MouseShowCount() { return driver.showCount; }
const PointerShape& MouseCurrentShape() { return driver.shape; }
bool MouseShapeInstalled() { return driver.shapeInstalled; }

void MouseRange(std::int16_t& minX, std::int16_t& minY, std::int16_t& maxX, std::int16_t& maxY) {
  minX = static_cast<std::int16_t>(driver.minX);
  minY = static_cast<std::int16_t>(driver.minY);
  maxX = static_cast<std::int16_t>(driver.maxX);
  maxY = static_cast<std::int16_t>(driver.maxY);
}

void MouseResetDriver() { driver = Driver{}; }

void CompositePointer(std::uint8_t* indices) {
  if (!MousePointerShown()) return;
  const PointerShape& s = driver.shape;
  const int left = driver.x - s.hotX, top = driver.y - s.hotY;
  for (int r = 0; r < 16; ++r) {
    const int py = top + r;
    if (py < 0 || py >= kScreenHeight) continue;
    std::uint8_t* row = indices + py * kScreenWidth;
    for (int c = 0; c < 16; ++c) {
      const int px = left + c;
      if (px < 0 || px >= kScreenWidth) continue;
      // Each mask bit stands for all four colour bits of the pixel.
      const std::uint8_t keep = ((s.screenMask[r] >> (15 - c)) & 1) ? 0x0F : 0x00;
      const std::uint8_t flip = ((s.pointerMask[r] >> (15 - c)) & 1) ? 0x0F : 0x00;
      row[px] = static_cast<std::uint8_t>((row[px] & keep) ^ flip);
    }
  }
}

}  // namespace platform
