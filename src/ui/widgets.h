// Bevelled panels, push buttons and toggles with centred labels, shadowed texts, and the press
// tracking that turns polled mouse states into clicks. A button is only a rectangle and a label
// that its caller passes on every pass of its polling loop.
#pragma once

#include <cstdint>

#include "platform/short_text.h"
#include "ui/rect.h"

namespace ui {

// A panel's bevel and face colours: light top and left, dark bottom and right.
struct PanelStyle {
  std::uint8_t light, fill, dark;
};
inline constexpr PanelStyle RaisedPanel{15, 14, 13};
inline constexpr PanelStyle SunkenPanel{13, 14, 15};
inline constexpr PanelStyle BlueCellPanel{3, 2, 1};
inline constexpr PanelStyle RedCellPanel{6, 5, 4};
inline constexpr PanelStyle GreenCellPanel{9, 8, 7};
inline constexpr PanelStyle FlatPanel{14, 14, 14};

// The text in shadowColour one pixel down-right, then in colour; leaves the drawing colour at
// colour.
void ShadowText(std::int16_t x, std::int16_t y, const platform::ShortText& text, std::uint8_t colour,
                std::uint8_t shadowColour);

// Corners in any order; the edges belong to the rectangle.
bool PointerInRect(Rect r, std::int16_t x, std::int16_t y);
bool PointerOutsideRect(Rect r, std::int16_t x, std::int16_t y);

// A filled panel with a two-pixel bevel, corners in any order.
void DrawPanel(Rect r, std::uint8_t light, std::uint8_t fill, std::uint8_t dark);
void DrawPanel(Rect r, const PanelStyle& style);

// x1 <= x2 and y1 <= y2. The raised look leaves the drawing colour at 15, the pressed one at 0.
void DrawButton(Rect r, const platform::ShortText& label);
void DrawButtonPressed(Rect r, const platform::ShortText& label);

// Push button: when (mx, my, mb) is a press of exactly `want` inside the button, shows it pressed
// until the buttons are released or the pointer leaves, raises it, and sets clicked to whether
// the last polled position was inside. Otherwise clicked is left as it was.
void TrackButton(Rect r, std::int16_t want, std::int16_t mx, std::int16_t my, std::int16_t mb,
                 const platform::ShortText& label, std::uint8_t& clicked);
// Toggle: acts at the press (flips state, draws the face one pixel inside the rectangle, sets
// clicked), then waits until no button is down.
void TrackToggle(Rect r, std::int16_t want, std::int16_t mx, std::int16_t my, std::int16_t mb,
                 const platform::ShortText& labelOn, const platform::ShortText& labelOff, std::uint8_t& state,
                 std::uint8_t& clicked);

// A push button as a line of a dialog's constant table: a dialog draws its table in a loop and,
// on every pass of its polling loop, tracks it in a loop with one clicked flag per line.
struct Button {
  Rect rect;
  platform::ShortText label;
};
void DrawButton(const Button& button);
void TrackButton(const Button& button, std::int16_t want, std::int16_t mx, std::int16_t my, std::int16_t mb,
                 std::uint8_t& clicked);

}  // namespace ui
