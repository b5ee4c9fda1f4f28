#include "ui/message_box.h"

#include "platform/graph.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/saved_area.h"
#include "ui/widgets.h"

namespace ui {

namespace {

constexpr std::int16_t kCentreX = 320;
constexpr std::int16_t kTop = 200;

struct BoxEdges {
  std::int16_t left, right;
};

// The box grows with the text line, 20 pixels either side of it, centred on the screen.
BoxEdges EdgesFor(const platform::ShortText& text) {
  const int half = platform::TextWidth(text) / 2;
  return {static_cast<std::int16_t>(kCentreX - half - 20), static_cast<std::int16_t>(kCentreX + half + 20)};
}

constexpr std::int16_t kYesX1 = 270, kNoX2 = 370;

void SelectWholeScreen() { platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), platform::ClipOn); }

void DrawBox(BoxEdges e, std::int16_t bottom, const platform::ShortText& title, const platform::ShortText& text,
             bool withButtons) {
  const std::int16_t l4 = static_cast<std::int16_t>(e.left + 4), r4 = static_cast<std::int16_t>(e.right - 4);
  DrawPanel(e.left, kTop, e.right, bottom, RaisedPanel);
  DrawPanel(l4, 204, r4, 220, SunkenPanel);
  DrawPanel(l4, 224, r4, static_cast<std::int16_t>(bottom - 4), SunkenPanel);
  // The buttons keep their places whatever the width of the box.
  if (withButtons) {
    DrawButton(kYesX1, 250, 310, 270, "JA"_cp);
    DrawButton(330, 250, kNoX2, 270, "NEIN"_cp);
  }
  ShadowText(static_cast<std::int16_t>(kCentreX - platform::TextWidth(title) / 2), 208, title, 6, 0);
  ShadowText(static_cast<std::int16_t>(e.left + 20), 233, text, 15, 0);
}

}  // namespace

void ShowNotice(const platform::ShortText& title, const platform::ShortText& text, std::uint16_t waitFor) {
  SelectWholeScreen();
  const BoxEdges e = EdgesFor(text);
  constexpr std::int16_t bottom = 254;
  SavedArea area;
  SaveArea(area, e.left, kTop, e.right, bottom);
  DrawBox(e, bottom, title, text, false);
  // A progress message stays on the screen until the caller draws over it.
  if (waitFor == 9) {
    DiscardArea(area);
    return;
  }
  do {
    PollMouse(mouse.x, mouse.y, mouse.buttons);
  } while (mouse.buttons != waitFor);
  RestoreArea(area, e.left, kTop);
}

void AskYesNo(const platform::ShortText& title, const platform::ShortText& text, std::uint8_t& answer) {
  SelectWholeScreen();
  const BoxEdges e = EdgesFor(text);
  constexpr std::int16_t bottom = 280;
  // A short question gives a box narrower than the row of buttons; what sticks out of the box
  // must be put back as well.
  const std::int16_t savedLeft = MinOf(e.left, kYesX1), savedRight = MaxOf(e.right, kNoX2);
  SavedArea area;
  SaveArea(area, savedLeft, kTop, savedRight, bottom);
  DrawBox(e, bottom, title, text, true);
  std::uint8_t yes = 0, no = 0;
  UseHandPointer();
  ShowMouse(true);
  do {
    PollMouse(mouse.x, mouse.y, mouse.buttons);
    TrackButton(kYesX1, 250, 310, 270, 1, mouse.x, mouse.y, mouse.buttons, "JA"_cp, yes);
    TrackButton(330, 250, kNoX2, 270, 1, mouse.x, mouse.y, mouse.buttons, "NEIN"_cp, no);
  } while (!yes && !no);
  ShowMouse(false);
  answer = yes;
  RestoreArea(area, savedLeft, kTop);
}

}  // namespace ui
