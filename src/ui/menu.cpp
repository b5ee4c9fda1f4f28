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

struct EntryRect {
  std::int16_t x1, y1, x2, y2;
};

// Entries are 18 pixels high on a pitch of 20, inside the groove.
EntryRect EntryRectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, int i) {
  return {Add(x1, 6), Add(y1, 6 + 20 * i), Add(x2, -7), Add(y1, 23 + 20 * i)};
}

}  // namespace

MenuEntries::MenuEntries(std::initializer_list<platform::ShortText> list) {
  for (const platform::ShortText& t : list) {
    if (count == kMaxMenuEntries) break;
    text[count++] = t;
  }
}

void SaveMenuArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  SaveArea(menuArea, x1, y1, x2, y2);
}

void DrawMenuFrame(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  using platform::Line;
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

void RestoreMenuArea(std::int16_t x1, std::int16_t y1) { RestoreArea(menuArea, x1, y1); }

void RunDropDownMenu(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     const MenuEntries& entries, std::uint8_t& choice) {
  // The menu works on its own copy of the entries.
  const MenuEntries own = entries;
  if (x1 > x2) SwapValues(x1, x2);
  if (y1 > y2) SwapValues(y1, y2);
  const int n = own.count;

  ShowMouse(false);
  SaveMenuArea(x1, y1, x2, y2);
  platform::SetFillStyle(platform::SolidFill, 14);
  platform::SetColor(14);
  FastBar(x1, y1, x2, y2);
  DrawMenuFrame(x1, y1, x2, y2);
  for (int i = 0; i < n; ++i) {
    const EntryRect r = EntryRectangle(x1, y1, x2, i);
    DrawButton(r.x1, r.y1, r.x2, r.y2, own.text[i]);
  }
  ShowMouse(true);

  // The menu's own sample: the shared MouseState is left as the caller polled it.
  std::int16_t mx = 0, my = 0, mb = 0;
  std::uint8_t clicked[kMaxMenuEntries] = {};
  bool closing = false;
  while (!closing) {
    PollMouse(mx, my, mb);
    // Any button held outside the box closes the menu; the press is left for the caller.
    if (mb != 0 && PointerOutsideRect(x1, y1, x2, y2, mx, my)) closing = true;
    for (int i = 0; i < n; ++i) {
      const EntryRect r = EntryRectangle(x1, y1, x2, i);
      TrackButton(r.x1, r.y1, r.x2, r.y2, 1, mx, my, mb, own.text[i], clicked[i]);
    }
    for (int i = 0; i < n; ++i) {
      if (clicked[i]) {
        choice = static_cast<std::uint8_t>(i + 1);
        closing = true;
      }
    }
  }

  ShowMouse(false);
  RestoreMenuArea(x1, y1);
  ShowMouse(true);
}

}  // namespace ui
