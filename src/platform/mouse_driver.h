// The mouse driver: one pointer with a position inside a range, buttons, a show/hide count and a
// 16 x 16 graphics shape. The backends feed it; the program reaches it only through its functions.
#pragma once

#include <cstdint>

namespace platform {

struct PointerShape {
  std::uint16_t screenMask[16];   // row r = word r, bit 15 leftmost
  std::uint16_t pointerMask[16];
  std::int16_t hotX, hotY;
};

// Presence test: false when no driver is installed (the headless backend can pretend none is).
bool MouseDriverInstalled();

// The driver's functions as the program calls them.
void MouseShowPointer();                                             // function 1
void MouseHidePointer();                                             // function 2
void MouseGetState(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);  // function 3
void MouseSetPosition(std::int16_t x, std::int16_t y);               // function 4
void MouseSetHorizontalRange(std::int16_t min, std::int16_t max);   // function 7
void MouseSetVerticalRange(std::int16_t min, std::int16_t max);     // function 8
void MouseSetPointerShape(const PointerShape& shape);                // function 9

// ---- For backends and tests ----

// Where the user moved the pointer (screen pixels); the driver clamps it to its range.
void MouseMovedTo(int x, int y);
void MouseButtonsChanged(std::int16_t buttons);
// Whether the backend's poll under way was made by a read of the state (function 3), which
// returns what the poll leaves in the driver.
bool MouseReadUnderWay();
// Driver calls seen so far by function number (1..9), so tests can tell whether a call was made.
std::uint32_t MouseFunctionCalls(int function);
bool MousePointerShown();        // show count has reached 0
int MouseShowCount();            // 0 shown, negative hidden (the driver starts at -1)
const PointerShape& MouseCurrentShape();
bool MouseShapeInstalled();      // false while the driver's own default pointer is in use
void MouseRange(std::int16_t& minX, std::int16_t& minY, std::int16_t& maxX, std::int16_t& maxY);
// Back to the state of a freshly loaded driver (position centre of the screen, hidden).
void MouseResetDriver();
// Composites the pointer over a frame of palette indices by the AND/XOR rule, clipped at the
// screen edges; nothing while the pointer is hidden.
void CompositePointer(std::uint8_t* indices);

}  // namespace platform
