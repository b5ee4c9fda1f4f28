#include "ui/widgets.h"

#include "platform/graph.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/press.h"

namespace ui {

namespace {

// Label offsets are worked out in 32-bit signed arithmetic; a label wider than its button gives a
// negative offset that truncates toward zero.
std::int32_t LabelOffset(std::int16_t low, std::int16_t high, std::uint16_t extent) {
  return low + (static_cast<std::int32_t>(high - low) - static_cast<std::int32_t>(extent)) / 2;
}

void DrawButtonFace(Rect r, std::uint8_t topLeft, std::uint8_t bottomRight) {
  platform::SetFillStyle(platform::SolidFill, 14);
  FastBar(r.x1, r.y1, r.x2, r.y2);
  platform::SetColor(topLeft);
  platform::Line(r.x1, r.y1, r.x2, r.y1);
  platform::Line(r.x1, r.y1, r.x1, r.y2);
  // Drawn last, so the corners (x2, y1) and (x1, y2) take this colour.
  platform::SetColor(bottomRight);
  platform::Line(r.x2, r.y1, r.x2, r.y2);
  platform::Line(r.x1, r.y2, r.x2, r.y2);
}

void DrawLabel(Rect r, const platform::ShortText& label, int shift, std::uint8_t under, std::uint8_t over) {
  const std::int32_t tx = LabelOffset(r.x1, r.x2, platform::TextWidth(label));
  const std::int32_t ty = LabelOffset(r.y1, r.y2, platform::TextHeight(label));
  platform::SetColor(under);
  FastTextAt(static_cast<std::int16_t>(tx + shift + 1), static_cast<std::int16_t>(ty + shift + 1), label);
  platform::SetColor(over);
  FastTextAt(static_cast<std::int16_t>(tx + shift), static_cast<std::int16_t>(ty + shift), label);
}

}  // namespace

void ShadowText(std::int16_t x, std::int16_t y, const platform::ShortText& text, std::uint8_t colour,
                std::uint8_t shadowColour) {
  platform::SetColor(shadowColour);
  FastTextAt(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1), text);
  platform::SetColor(colour);
  FastTextAt(x, y, text);
}

bool PointerInRect(Rect r, std::int16_t x, std::int16_t y) {
  const Rect o = Ordered(r);
  return o.x1 <= x && x <= o.x2 && o.y1 <= y && y <= o.y2;
}

bool PointerOutsideRect(Rect r, std::int16_t x, std::int16_t y) { return !PointerInRect(r, x, y); }

void DrawPanel(Rect r, std::uint8_t light, std::uint8_t fill, std::uint8_t dark) {
  const auto [x1, y1, x2, y2] = Ordered(r);
  platform::SetFillStyle(platform::SolidFill, fill);
  FastBar(x1, y1, x2, y2);
  const auto in1 = [](std::int16_t v) { return static_cast<std::int16_t>(v + 1); };
  const auto out1 = [](std::int16_t v) { return static_cast<std::int16_t>(v - 1); };
  platform::SetColor(light);
  platform::Line(x1, y1, x2, y1);
  platform::Line(in1(x1), in1(y1), out1(x2), in1(y1));
  platform::Line(x1, y1, x1, y2);
  platform::Line(in1(x1), in1(y1), in1(x1), out1(y2));
  // The dark bevel goes on last: the corners where both bevels meet end up dark.
  platform::SetColor(dark);
  platform::Line(x2, y1, x2, y2);
  platform::Line(out1(x2), in1(y1), out1(x2), out1(y2));
  platform::Line(x1, y2, x2, y2);
  platform::Line(in1(x1), out1(y2), out1(x2), out1(y2));
}

void DrawPanel(Rect r, const PanelStyle& style) { DrawPanel(r, style.light, style.fill, style.dark); }

void DrawButton(Rect r, const platform::ShortText& label) {
  DrawButtonFace(r, 15, 13);
  DrawLabel(r, label, 0, 0, 15);
}

void DrawButtonPressed(Rect r, const platform::ShortText& label) {
  DrawButtonFace(r, 13, 15);
  // The label moves one pixel down-right, its light copy below-right of it.
  DrawLabel(r, label, 1, 15, 0);
}

void TrackButton(Rect r, std::int16_t want, std::int16_t mx, std::int16_t my, std::int16_t mb,
                 const platform::ShortText& label, std::uint8_t& clicked) {
  // Without a press the flag keeps what an earlier pass left in it.
  bool pressed = false;
  const bool inside = TrackPress(
      r, want, {mx, my, mb}, PressActs::AtReleaseInside,
      [&] {
        pressed = true;
        DrawButtonPressed(r, label);
      },
      [&] { DrawButton(r, label); });
  if (pressed) clicked = inside ? 1 : 0;
}

void TrackToggle(Rect r, std::int16_t want, std::int16_t mx, std::int16_t my, std::int16_t mb,
                 const platform::ShortText& labelOn, const platform::ShortText& labelOff, std::uint8_t& state,
                 std::uint8_t& clicked) {
  TrackPress(r, want, {mx, my, mb}, PressActs::AtPress, [&] {
    state = Toggled(state);
    // The face lies one pixel inside; the ring around it belongs to the caller's frame.
    const Rect face = Inset(r, 1);
    if (state)
      DrawButtonPressed(face, labelOn);
    else
      DrawButton(face, labelOff);
    clicked = 1;
  });
}

void DrawButton(const Button& button) { DrawButton(button.rect, button.label); }

void TrackButton(const Button& button, std::int16_t want, std::int16_t mx, std::int16_t my, std::int16_t mb,
                 std::uint8_t& clicked) {
  TrackButton(button.rect, want, mx, my, mb, button.label, clicked);
}

}  // namespace ui
