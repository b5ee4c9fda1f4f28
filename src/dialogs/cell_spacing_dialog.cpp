#include "dialogs/cell_spacing_dialog.h"

#include <cstdint>

#include "dialogs/detail/cell_spacing_choice.h"
#include "platform/graph.h"
#include "platform/short_text.h"
#include "ui/mouse.h"
#include "ui/number_text.h"
#include "ui/rect.h"
#include "ui/saved_area.h"
#include "ui/widgets.h"
#include "view/view_settings.h"

namespace dialogs {

namespace {

using platform::ShortText;
using ui::Rect;

constexpr Rect kBox{250, 200, 390, 320};
constexpr Rect kTitleStrip{254, 204, 386, 219};
constexpr Rect kBody{254, 223, 386, 316};
constexpr Rect kValue{300, 241, 320, 263};

const ui::Button kUp{{260, 230, 280, 250}, "\x1e"_cp};
const ui::Button kDown{{260, 255, 280, 275}, "\x1f"_cp};
const ui::Button kOk{{270, 290, 370, 310}, "Ok"_cp};

const ShortText kTitle = "Zellabstand"_cp;
const ShortText kUnit = "Pixel"_cp;

void DrawValue() { ui::DrawButtonPressed(kValue, ui::RightAligned(view::viewSettings.cellSpacing, 1)); }

void DrawBox() {
  ui::DrawPanel(kBox, ui::RaisedPanel);
  ui::DrawPanel(kTitleStrip, ui::SunkenPanel);
  ui::DrawPanel(kBody, ui::SunkenPanel);
  // 140 is the width of kBox; a title 88 pixels wide would start at (140 - 88) / 2 + 250 = 276.
  const int titleX = (140 - platform::TextWidth(kTitle)) / 2 + kBox.x1;
  ui::ShadowText(static_cast<std::int16_t>(titleX), 208, kTitle, 15, 0);
  // The unit stands level with the middle of the two arrow buttons.
  const int unitY = (45 - platform::TextHeight(kUnit)) / 2 + kUp.rect.y1;
  ui::ShadowText(330, static_cast<std::int16_t>(unitY), kUnit, 0, 15);
  ui::DrawButton(kUp);
  ui::DrawButton(kDown);
  ui::DrawButton(kOk);
  DrawValue();
}

}  // namespace

void RunCellSpacingDialog() {
  ui::SavedArea area;
  {
    const ui::HiddenPointer hidden;
    ui::SaveArea(area, kBox);
    DrawBox();
    ui::SetMouseRange(kBox);
  }

  std::uint8_t up = 0, down = 0, ok = 0;
  ui::MouseState& m = ui::mouse;
  do {
    ui::PollMouse(m.x, m.y, m.buttons);
    ui::TrackButton(kUp, 1, m.x, m.y, m.buttons, up);
    ui::TrackButton(kDown, 1, m.x, m.y, m.buttons, down);
    ui::TrackButton(kOk, 1, m.x, m.y, m.buttons, ok);
    std::int8_t& spacing = view::viewSettings.cellSpacing;
    const std::int8_t after = SpacingAfter(spacing, up, down);
    up = down = 0;
    if (after != spacing) {
      spacing = after;
      const ui::HiddenPointer hidden;
      DrawValue();
    }
  } while (!ok);

  const ui::HiddenPointer hidden;
  ui::SetMouseRange({0, 0, platform::GetMaxX(), platform::GetMaxY()});
  ui::RestoreArea(area);
}

}  // namespace dialogs
