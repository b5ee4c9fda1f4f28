#include "ui/message_box.h"

#include "platform/graph.h"
#include "ui/fast_draw.h"
#include "ui/helpers.h"
#include "ui/mouse.h"
#include "ui/saved_area.h"
#include "ui/view_port.h"
#include "ui/widgets.h"

namespace ui {

namespace {

constexpr std::int16_t kCentreX = 320;
constexpr std::int16_t kTop = 200;
constexpr std::int16_t kNoticeBottom = 254;
constexpr std::int16_t kQuestionBottom = 280;
// The buttons keep their places whatever the width of the box.
const Button kYes{{270, 250, 310, 270}, "JA"_cp};
const Button kNo{{330, 250, 370, 270}, "NEIN"_cp};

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
    savedLeft = kYes.rect.x1 < savedLeft ? kYes.rect.x1 : savedLeft;
    savedRight = kNo.rect.x2 > savedRight ? kNo.rect.x2 : savedRight;
  }
  b.savedLeft = static_cast<std::int16_t>(savedLeft);
  b.savedRight = static_cast<std::int16_t>(savedRight);
  return b;
}

void DrawBox(const BoxLayout& b, const platform::ShortText& title, const platform::ShortText& text, bool question) {
  const std::int16_t l4 = static_cast<std::int16_t>(b.left + 4), r4 = static_cast<std::int16_t>(b.right - 4);
  DrawPanel({b.left, kTop, b.right, b.bottom}, RaisedPanel);
  DrawPanel({l4, 204, r4, 220}, SunkenPanel);
  DrawPanel({l4, 224, r4, static_cast<std::int16_t>(b.bottom - 4)}, SunkenPanel);
  if (question) {
    DrawButton(kYes);
    DrawButton(kNo);
  }
  ShadowText(b.titleX, 208, title, 6, 0);
  ShadowText(static_cast<std::int16_t>(b.left + 20), 233, text, 15, 0);
}

}  // namespace

void ShowNotice(const platform::ShortText& title, const platform::ShortText& text, SavedArea& beneath) {
  SelectWholeScreen();
  const BoxLayout b = LayoutFor(title, text, false);
  SaveArea(beneath, {b.savedLeft, kTop, b.savedRight, b.bottom});
  DrawBox(b, title, text, false);
}

void ShowNotice(const platform::ShortText& title, const platform::ShortText& text, std::uint16_t waitFor) {
  SavedArea area;
  ShowNotice(title, text, area);
  // A progress message stays on the screen until the caller draws over it.
  if (waitFor == 9) {
    DiscardArea(area);
    return;
  }
  do {
    PollMouse(mouse.x, mouse.y, mouse.buttons);
  } while (mouse.buttons != waitFor);
  RestoreArea(area);
}

void SwitchWithNotice(const platform::ShortText& title, std::uint8_t& flag) {
  flag = Toggled(flag);
  ShowNotice(title, flag ? "AKTIVIERT"_cp : "DEAKTIVIERT"_cp, 0);
}

void AskYesNo(const platform::ShortText& title, const platform::ShortText& text, std::uint8_t& answer) {
  SelectWholeScreen();
  const BoxLayout b = LayoutFor(title, text, true);
  SavedArea area;
  SaveArea(area, {b.savedLeft, kTop, b.savedRight, b.bottom});
  DrawBox(b, title, text, true);
  std::uint8_t yes = 0, no = 0;
  UseHandPointer();
  ShowMouse(true);
  do {
    PollMouse(mouse.x, mouse.y, mouse.buttons);
    TrackButton(kYes, 1, mouse.x, mouse.y, mouse.buttons, yes);
    TrackButton(kNo, 1, mouse.x, mouse.y, mouse.buttons, no);
  } while (!yes && !no);
  ShowMouse(false);
  answer = yes;
  RestoreArea(area);
}

}  // namespace ui
