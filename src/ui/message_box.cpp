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
constexpr std::int16_t kNoticeBottom = 254;
constexpr std::int16_t kQuestionBottom = 280;
constexpr std::int16_t kYesX1 = 270, kYesX2 = 310, kNoX1 = 330, kNoX2 = 370;
constexpr std::int16_t kButtonY1 = 250, kButtonY2 = 270;

struct BoxLayout {
  std::int16_t left, right, bottom;  // the box, sized by the text line
  std::int16_t titleX;
  std::int16_t savedLeft, savedRight;  // everything the box draws
};

BoxLayout LayoutFor(const platform::ShortText& title, const platform::ShortText& text, bool question) {
  BoxLayout b{};
  // The box grows with the text line, 20 pixels either side of it, centred on the screen.
  const int half = platform::TextWidth(text) / 2;
  b.left = static_cast<std::int16_t>(kCentreX - half - 20);
  b.right = static_cast<std::int16_t>(kCentreX + half + 20);
  b.bottom = question ? kQuestionBottom : kNoticeBottom;
  const int titleWidth = platform::TextWidth(title);
  b.titleX = static_cast<std::int16_t>(kCentreX - titleWidth / 2);
  // A title wider than the text line and the buttons of a short question reach past the box;
  // the screen beneath them is put back with the rest.
  int savedLeft = b.left, savedRight = b.right;
  if (titleWidth > 0) {
    savedLeft = b.titleX < savedLeft ? b.titleX : savedLeft;
    const int titleRight = b.titleX + titleWidth;  // the shadow lies one pixel right
    savedRight = titleRight > savedRight ? titleRight : savedRight;
  }
  if (question) {
    savedLeft = kYesX1 < savedLeft ? kYesX1 : savedLeft;
    savedRight = kNoX2 > savedRight ? kNoX2 : savedRight;
  }
  b.savedLeft = static_cast<std::int16_t>(savedLeft);
  b.savedRight = static_cast<std::int16_t>(savedRight);
  return b;
}

void SelectWholeScreen() { platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), platform::ClipOn); }

void DrawBox(const BoxLayout& b, const platform::ShortText& title, const platform::ShortText& text, bool question) {
  const std::int16_t l4 = static_cast<std::int16_t>(b.left + 4), r4 = static_cast<std::int16_t>(b.right - 4);
  DrawPanel(b.left, kTop, b.right, b.bottom, RaisedPanel);
  DrawPanel(l4, 204, r4, 220, SunkenPanel);
  DrawPanel(l4, 224, r4, static_cast<std::int16_t>(b.bottom - 4), SunkenPanel);
  // The buttons keep their places whatever the width of the box.
  if (question) {
    DrawButton(kYesX1, kButtonY1, kYesX2, kButtonY2, "JA"_cp);
    DrawButton(kNoX1, kButtonY1, kNoX2, kButtonY2, "NEIN"_cp);
  }
  ShadowText(b.titleX, 208, title, 6, 0);
  ShadowText(static_cast<std::int16_t>(b.left + 20), 233, text, 15, 0);
}

}  // namespace

void ShowNotice(const platform::ShortText& title, const platform::ShortText& text, std::uint16_t waitFor) {
  SelectWholeScreen();
  const BoxLayout b = LayoutFor(title, text, false);
  SavedArea area;
  SaveArea(area, b.savedLeft, kTop, b.savedRight, b.bottom);
  DrawBox(b, title, text, false);
  // A progress message stays on the screen until the caller draws over it.
  if (waitFor == 9) {
    DiscardArea(area);
    return;
  }
  do {
    PollMouse(mouse.x, mouse.y, mouse.buttons);
  } while (mouse.buttons != waitFor);
  RestoreArea(area, b.savedLeft, kTop);
}

void AskYesNo(const platform::ShortText& title, const platform::ShortText& text, std::uint8_t& answer) {
  SelectWholeScreen();
  const BoxLayout b = LayoutFor(title, text, true);
  SavedArea area;
  SaveArea(area, b.savedLeft, kTop, b.savedRight, b.bottom);
  DrawBox(b, title, text, true);
  std::uint8_t yes = 0, no = 0;
  UseHandPointer();
  ShowMouse(true);
  do {
    PollMouse(mouse.x, mouse.y, mouse.buttons);
    TrackButton(kYesX1, kButtonY1, kYesX2, kButtonY2, 1, mouse.x, mouse.y, mouse.buttons, "JA"_cp, yes);
    TrackButton(kNoX1, kButtonY1, kNoX2, kButtonY2, 1, mouse.x, mouse.y, mouse.buttons, "NEIN"_cp, no);
  } while (!yes && !no);
  ShowMouse(false);
  answer = yes;
  RestoreArea(area, b.savedLeft, kTop);
}

}  // namespace ui
