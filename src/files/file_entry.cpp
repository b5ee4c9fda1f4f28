// Typing in the file selector: a file name, used at once, and a path, which the entry does not
// leave before it names an existing directory.
#include "files/file_formats.h"
#include "files/file_selector.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/widgets.h"

namespace files {

namespace {

using platform::ShortText;

std::uint8_t ReadUpperKey() {
  std::uint8_t c = platform::ReadKey();
  if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
  return c;
}

bool Typeable(std::uint8_t c) { return c != 0 && c != 8 && c != 13; }

void Cursor(std::int16_t x, std::int16_t y, std::uint16_t colour) {
  platform::SetColor(colour);
  platform::Line(x, y, static_cast<std::int16_t>(x + 8), y);
}

void ClearCell(std::int16_t x, std::int16_t top) {
  platform::SetFillStyle(platform::SolidFill, 14);
  ui::FastBar(static_cast<std::int16_t>(x - 8), top, x, static_cast<std::int16_t>(top + 8));
}

void Beep() {
  platform::Sound(3000);
  platform::Delay(3);
  platform::NoSound();
}

}  // namespace

void EditName() {
  const ShortText extension = KindExtension(selector.isImage);
  ui::ShowMouse(false);
  ShortText text;
  ui::DrawPanel({210, 125, 324, 145}, ui::SunkenPanel);
  ShortText saved = selector.listing[selector.selected];
  platform::SetColor(0);
  platform::OutTextXY(284, 131, "."_cp + extension);
  std::int16_t x = 220;
  std::uint8_t c = 0;
  do {
    Cursor(x, 139, 0);
    c = ReadUpperKey();
    Cursor(x, 139, 14);
    if (c == 8 && x >= 228) {
      ClearCell(x, 131);
      --text.length;
      x = static_cast<std::int16_t>(x - 8);
    } else if (Typeable(c) && x <= 278) {
      text.Append(c);
      ShortText one;
      one.Append(c);
      platform::SetColor(0);
      ui::FastTextAt(x, 131, one);
      x = static_cast<std::int16_t>(x + 8);
    }
  } while (c != 13);

  text.Append("."_cp + extension);
  if (selector.isLoad) {
    LoadFromFile(text, selector.isImage, *selector.failed);
  } else {
    SaveToFile(text, selector.isImage, &selector.listing[1], selector.entryCount, *selector.failed);
  }
  if (*selector.failed) {
    text = saved;
  } else {
    selector.done = 1;
  }
  ui::ShowMouse(false);
  ui::DrawPanel({210, 125, 324, 145}, ui::RaisedPanel);
  platform::SetColor(0);
  ui::FastTextAt(220, 131, text);
  ui::ShowMouse(true);
}

void EditPath() {
  ui::ShowMouse(false);
  ui::DrawPanel({210, 154, 480, 174}, ui::SunkenPanel);
  bool changed = false;
  do {
    platform::SetFillStyle(platform::SolidFill, 14);
    ui::FastBar(220, 160, 468, 168);
    ShowPathField();
    std::int16_t shownChars = selector.path.length > 31 ? 31 : selector.path.length;
    std::int16_t x = static_cast<std::int16_t>(220 + 8 * shownChars);
    std::uint8_t c = 0;
    do {
      Cursor(x, 168, 0);
      c = ReadUpperKey();
      Cursor(x, 168, 14);
      if (c == 8 && !selector.path.empty()) {
        --selector.path.length;
        if (x >= 228) {
          ClearCell(x, 160);
          x = static_cast<std::int16_t>(x - 8);
        }
      }
      if (c == 8 && selector.path.empty()) {
        Beep();
      } else if (Typeable(c) && x <= 464) {
        selector.path.Append(c);
        ShortText one;
        one.Append(c);
        platform::SetColor(0);
        platform::MoveTo(x, 160);
        ui::FastText(one);
        x = static_cast<std::int16_t>(x + 8);
      }
    } while (c != 13);
    platform::ChDir(selector.path);
    changed = platform::IOResult() == 0;
  } while (!changed || selector.path.empty());

  // A relative path is listed as the directory it led to, as a directory click shows it.
  selector.path = platform::GetDir();
  ui::DrawPanel({210, 154, 480, 174}, ui::RaisedPanel);
  ShowPathField();
  BuildListing(selector.path);
  SortListing();
  selector.page = 0;
  selector.selected = 1;
  selector.highlighted = 1;
  selector.highlightX = 170;
  selector.highlightY = 214;
  ShowNameField(selector.listing[1]);
  DrawListPage(1, 24);
  ui::ShowMouse(true);
}

}  // namespace files
