#include "ui/menu.h"

#include "platform/graph.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/saved_area.h"
#include "ui/widgets.h"

namespace ui {

namespace {

// One menu is open at a time; its saved screen area lives here while it is open.
SavedArea menuArea;

std::int16_t Add(std::int16_t v, int d) { return static_cast<std::int16_t>(v + d); }

// Entries are 18 pixels high on a pitch of 20, inside the groove.
Rect EntryRectangle(Rect box, int i) {
  return {Add(box.x1, 6), Add(box.y1, 6 + 20 * i), Add(box.x2, -7), Add(box.y1, 23 + 20 * i)};
}

}  // namespace

MenuEntries::MenuEntries(std::initializer_list<platform::ShortText> list) {
  for (const platform::ShortText& t : list) {
    if (count == kMaxMenuEntries) break;
    text[count++] = t;
  }
}

void SaveMenuArea(Rect box) { SaveArea(menuArea, box); }

void DrawMenuFrame(Rect box) {
  using platform::Line;
  const auto [x1, y1, x2, y2] = box;
  // A raised two-pixel bevel outside and, three pixels in, a sunken one: a groove round the entries.
  platform::SetColor(15);
  Line(x1, y1, x2, y1);
  Line(Add(x1, 1), Add(y1, 1), Add(x2, -1), Add(y1, 1));
  Line(x1, y1, x1, y2);
  Line(Add(x1, 1), Add(y1, 1), Add(x1, 1), Add(y2, -1));
  Line(Add(x2, -3), Add(y1, 3), Add(x2, -3), Add(y2, -3));
  Line(Add(x2, -4), Add(y1, 4), Add(x2, -4), Add(y2, -4));
  Line(Add(x1, 3), Add(y2, -3), Add(x2, -3), Add(y2, -3));
  Line(Add(x1, 4), Add(y2, -4), Add(x2, -4), Add(y2, -4));
  platform::SetColor(13);
  Line(x2, y1, x2, y2);
  Line(Add(x2, -1), Add(y1, 1), Add(x2, -1), Add(y2, -1));
  Line(x1, y2, x2, y2);
  Line(Add(x1, 1), Add(y2, -1), Add(x2, -1), Add(y2, -1));
  Line(Add(x1, 3), Add(y1, 3), Add(x2, -3), Add(y1, 3));
  Line(Add(x1, 4), Add(y1, 4), Add(x2, -4), Add(y1, 4));
  Line(Add(x1, 3), Add(y1, 3), Add(x1, 3), Add(y2, -3));
  Line(Add(x1, 4), Add(y1, 4), Add(x1, 4), Add(y2, -4));
}

void RestoreMenuArea() { RestoreArea(menuArea); }
void ForgetMenuArea() { DiscardArea(menuArea); }

void RunDropDownMenu(Rect corners, const MenuEntries& entries, std::uint8_t& choice) {
  const Rect box = Ordered(corners);
  const int n = entries.count;
  // The menu works on its own copy of the entries: a table of buttons made at the opening.
  Button buttons[kMaxMenuEntries]{};
  for (int i = 0; i < n; ++i) buttons[i] = {EntryRectangle(box, i), entries.text[i]};

  {
    const HiddenPointer hidden;
    SaveMenuArea(box);
    platform::SetFillStyle(platform::SolidFill, 14);
    platform::SetColor(14);
    FastBar(box.x1, box.y1, box.x2, box.y2);
    DrawMenuFrame(box);
    for (int i = 0; i < n; ++i) DrawButton(buttons[i]);
  }

  // The menu's own sample: the shared MouseState is left as the caller polled it.
  std::int16_t mx = 0, my = 0, mb = 0;
  std::uint8_t clicked[kMaxMenuEntries] = {};
  bool closing = false;
  while (!closing) {
    PollMouse(mx, my, mb);
    // Any button held outside the box closes the menu; the press is left for the caller.
    if (mb != 0 && PointerOutsideRect(box, mx, my)) closing = true;
    for (int i = 0; i < n; ++i) TrackButton(buttons[i], 1, mx, my, mb, clicked[i]);
    for (int i = 0; i < n; ++i) {
      if (clicked[i]) {
        choice = static_cast<std::uint8_t>(i + 1);
        closing = true;
      }
    }
  }

  const HiddenPointer hidden;
  RestoreMenuArea();
}

}  // namespace ui
