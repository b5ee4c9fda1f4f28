#include "dialogs/info_box.h"

#include <cstdint>

#include "platform/graph.h"
#include "platform/short_text.h"
#include "ui/mouse.h"
#include "ui/saved_area.h"
#include "ui/widgets.h"

namespace dialogs {

namespace {

using platform::ShortText;

struct Line {
  std::int16_t dy;  // below the top of the box
  ShortText text;
  std::uint8_t colour;
};

const Line kLines[] = {
    {8, "Info über Vexa 3D..."_cp, 6},
    {40, "VEXA 3D"_cp, 15},
    {60, "Version 1.1A"_cp, 15},
    {80, "Ein 3D-Zellularautomat"_cp, 15},
    {100, "Freie Software"_cp, 15},
};

ui::Button OkButton(ui::Rect box) {
  // Centres a button 40 pixels wide and 20 high near the lower edge: for the box (200, 160)-(440,
  // 320), m is 320 and the button is (300, 288)-(340, 308).
  const int m = (box.x1 + box.x2) / 2;
  return {{static_cast<std::int16_t>(m - 20), static_cast<std::int16_t>(box.y2 - 32), static_cast<std::int16_t>(m + 20),
           static_cast<std::int16_t>(box.y2 - 12)},
          "Ok"_cp};
}

void DrawBox(ui::Rect box, const ui::Button& ok) {
  ui::DrawPanel(box, ui::RaisedPanel);
  ui::DrawPanel({static_cast<std::int16_t>(box.x1 + 4), static_cast<std::int16_t>(box.y1 + 4),
                 static_cast<std::int16_t>(box.x2 - 4), static_cast<std::int16_t>(box.y1 + 20)},
                ui::SunkenPanel);
  ui::DrawPanel({static_cast<std::int16_t>(box.x1 + 4), static_cast<std::int16_t>(box.y1 + 24),
                 static_cast<std::int16_t>(box.x2 - 4), static_cast<std::int16_t>(box.y2 - 4)},
                ui::SunkenPanel);
  ui::DrawButton(ok);
  const int w = box.x2 - box.x1;
  for (const Line& line : kLines) {
    // Centres each line by its own width: in a box 240 wide at x1 = 200, a text of 100 pixels
    // starts at 270.
    const int x = box.x1 + (w - platform::TextWidth(line.text)) / 2;
    ui::ShadowText(static_cast<std::int16_t>(x), static_cast<std::int16_t>(box.y1 + line.dy), line.text, line.colour, 0);
  }
}

}  // namespace

void ShowInfoBox(ui::Rect box) {
  const ui::Button ok = OkButton(box);
  ui::SavedArea area;
  {
    const ui::HiddenPointer hidden;
    ui::SetMouseRange(box);
    ui::SaveArea(area, box);
    DrawBox(box, ok);
  }

  std::uint8_t closed = 0;
  ui::MouseState& m = ui::mouse;
  do {
    ui::PollMouse(m.x, m.y, m.buttons);
    ui::TrackButton(ok, 1, m.x, m.y, m.buttons, closed);
  } while (!closed);

  const ui::HiddenPointer hidden;
  ui::RestoreArea(area);
  ui::SetMouseRange({0, 0, platform::GetMaxX(), platform::GetMaxY()});
}

}  // namespace dialogs
