// The file selector's dialog: its layout, the list page with the scroll bar, the clicks in the
// list and the event loop.
#include "dialogs/file_selector.h"

#include "dialogs/file_notices.h"
#include "files/file_formats.h"
#include "dialogs/detail/file_selector_layout.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/press.h"
#include "ui/saved_area.h"
#include "ui/widgets.h"
#include "view/scroll_thumb.h"

namespace dialogs {

namespace {

using platform::ShortText;

using ui::Rect;
using selector_layout::kBody;
using selector_layout::kNameField;
using selector_layout::kPathField;
constexpr Rect kTitleBar{154, 99, 486, 114};
constexpr Rect kListPanel{160, 206, 390, 350};
constexpr Rect kListArea{170, 214, 388, 344};
constexpr Rect kScrollTrack{182, 351, 368, 371};
// The arrows are the screen font's left- and right-pointing triangles.
const ui::Button kScrollLeft{{160, 351, 180, 371}, "\x11"_cp};
const ui::Button kScrollRight{{370, 351, 390, 371}, "\x10"_cp};
const ui::Button kCancel{{400, 351, 480, 371}, "ABBRUCH"_cp};
// Its label says what the dialog does.
constexpr Rect kConfirm{400, 321, 480, 341};
constexpr std::uint8_t kPathShownChars = selector_layout::kPathEntry.cells;

ShortText Title(const FileSelectorState& selector) {
  return (selector.isImage ? "Bild"_cp : "Konfiguration"_cp) + (selector.isLoad ? " laden"_cp : " speichern"_cp);
}
ShortText ConfirmLabel(const FileSelectorState& selector) { return selector.isLoad ? "LADEN"_cp : "SPEICHERN"_cp; }

bool IsDirectoryEntry(const ShortText& entry) { return !entry.empty() && entry[entry.length - 1] == '\\'; }

std::int16_t EntryX(int k) { return static_cast<std::int16_t>(170 + 110 * (k / 12)); }
std::int16_t EntryY(int k) { return static_cast<std::int16_t>(214 + 11 * (k % 12)); }

void DrawEntryHighlighted(std::int16_t x, std::int16_t y, const ShortText& entry) { ui::ShadowText(x, y, entry, 15, 0); }
void DrawEntryPlain(std::int16_t x, std::int16_t y, const ShortText& entry) { ui::ShadowText(x, y, entry, 0, 14); }

bool HighlightedOnPage(const FileSelectorState& selector, int base) { return selector.highlighted >= base + 1 && selector.highlighted <= base + 24; }

void DrawLayout(const FileSelectorState& selector) {
  ui::DrawPanel(kBody, ui::RaisedPanel);
  ui::DrawPanel(kTitleBar, ui::SunkenPanel);
  ShortText title = Title(selector);
  ui::ShadowText(static_cast<std::int16_t>(150 + (340 - platform::TextWidth(title)) / 2), 103, title, 15, 0);
  ui::ShadowText(160, 131, "Name:"_cp, 15, 0);
  ui::ShadowText(160, 160, "Pfad:"_cp, 15, 0);
  ui::ShadowText(160, 189, "Dateien:"_cp, 15, 0);
  ui::DrawPanel(kNameField, ui::RaisedPanel);
  ui::DrawPanel(kPathField, ui::RaisedPanel);
  ui::DrawPanel(kListPanel, ui::RaisedPanel);
  ui::DrawButton(kScrollLeft);
  ui::DrawPanel(kScrollTrack, ui::SunkenPanel);
  ui::DrawButton(kScrollRight);
  ui::DrawButton(kCancel);
  ui::DrawButton(kConfirm, ConfirmLabel(selector));
}

void RunEventLoop(FileSelectorState& selector) {
  std::uint8_t scrollLeft = 0, scrollRight = 0, confirm = 0;
  while (!selector.done) {
    std::int16_t x = 0, y = 0, buttons = 0;
    ui::PollMouse(x, y, buttons);
    ui::TrackButton(kScrollLeft, 1, x, y, buttons, scrollLeft);
    ui::TrackButton(kScrollRight, 1, x, y, buttons, scrollRight);
    ui::TrackButton(kCancel, 1, x, y, buttons, selector.done);
    ui::TrackButton(kConfirm, 1, x, y, buttons, ConfirmLabel(selector), confirm);
    HandleListClick(selector, x, y, buttons, confirm);
    if (ui::PointerInRect(kListArea, x, y)) {
      ui::UseCrossPointer();
    } else {
      ui::UseHandPointer();
    }
    if (buttons == 1 && ui::PointerInRect(kPathField, x, y)) EditPath(selector);
    if (buttons == 1 && ui::PointerInRect(kNameField, x, y)) EditName(selector);
    if (scrollLeft) {
      scrollLeft = 0;
      if (selector.page > 0) {
        --selector.page;
        DrawListPage(selector, selector.page * 24 + 1, selector.page * 24 + 24);
      }
    }
    if (scrollRight) {
      scrollRight = 0;
      if (selector.page * 24 + 24 < selector.entryCount) {
        ++selector.page;
        DrawListPage(selector, selector.page * 24 + 1, selector.page * 24 + 24);
      }
    }
    if (confirm) {
      confirm = 0;
      const ShortText& name = selector.listing[selector.selected];
      if (selector.isLoad) {
        LoadFromFile(name, selector.isImage, selector.failed);
      } else {
        SaveToFile(name, selector.isImage, &selector.listing[1], selector.entryCount, selector.failed);
      }
      selector.done = !selector.failed;
      ui::ShowMouse(true);
    }
  }
}

}  // namespace

void ResetToFirstEntry(FileSelectorState& selector) {
  selector.page = 0;
  selector.selected = 1;
  selector.highlighted = 1;
  selector.highlightX = 170;
  selector.highlightY = 214;
}

void ShowPathField(const std::string& path) {
  const std::size_t from = path.size() > kPathShownChars ? path.size() - kPathShownChars : 0;
  const ShortText shown =
      ShortText::FromBytes(reinterpret_cast<const std::uint8_t*>(path.data()) + from, path.size() - from);
  platform::SetColor(0);
  ui::FastTextAt(selector_layout::kPathEntry.x, selector_layout::kPathEntry.y, shown);
}

void ShowNameField(const ShortText& text) {
  ui::ClearToGrey(selector_layout::kNameText);
  platform::SetColor(0);
  ui::FastTextAt(selector_layout::kNameText.x1, selector_layout::kNameText.y1, text);
}

std::int16_t ScrollThumbX(const FileSelectorState& selector) { return view::ScrollThumbX(selector.entryCount, selector.page); }

void DrawScrollBar(const FileSelectorState& selector) {
  ui::DrawPanel(kScrollTrack, ui::SunkenPanel);
  std::int16_t t = ScrollThumbX(selector);
  ui::DrawPanel({t, 353, static_cast<std::int16_t>(t + 16), 369}, ui::RaisedPanel);
}

void DrawListPage(const FileSelectorState& selector, int first, int last) {
  const ui::HiddenPointer hidden;
  ui::DrawPanel(kListPanel, ui::RaisedPanel);
  platform::SetColor(0);
  if (last > selector.entryCount) last = selector.entryCount;
  for (int i = first; i <= last; ++i) {
    int k = (i - 1) % 24;
    if (i == selector.selected) {
      DrawEntryHighlighted(EntryX(k), EntryY(k), selector.listing[i]);
    } else {
      platform::SetColor(0);
      ui::FastTextAt(EntryX(k), EntryY(k), selector.listing[i]);
    }
  }
  DrawScrollBar(selector);
}

void HandleListClick(FileSelectorState& selector, std::int16_t x, std::int16_t y, std::int16_t buttons,
                     std::uint8_t& confirm) {
  if (!ui::PointerInRect(kListArea, x, y) || (buttons != 1 && buttons != 2)) return;
  const int base = selector.page * 24;
  const std::uint8_t old = selector.selected;
  const int column = (x - 169) / 110;
  const int row = (y - 213) / 11;
  const int idx = base + row + column * 12 + 1;
  selector.selected = static_cast<std::uint8_t>(idx);
  const bool listed = idx <= selector.entryCount;
  const ShortText& entry = selector.listing[idx];
  confirm = listed && buttons == 2 && !IsDirectoryEntry(entry);
  const std::int16_t posX = static_cast<std::int16_t>(column * 110 + 170);
  const std::int16_t posY = static_cast<std::int16_t>(row * 11 + 214);

  if (listed && buttons == 2 && IsDirectoryEntry(entry)) {
    ui::ShowMouse(false);
    if (HighlightedOnPage(selector, base))
      DrawEntryPlain(selector.highlightX, selector.highlightY, selector.listing[selector.highlighted]);
    DrawEntryHighlighted(posX, posY, entry);
    ShowNameField(entry);

    std::string target = selector.path;
    if (target.empty() || target.back() != '\\') target.push_back('\\');
    target.append(entry.Bytes().substr(0, entry.length - 1u));
    // A directory that has vanished since it was listed leaves the current one; the listing
    // read again below no longer shows it.
    platform::ChDir(target);
    platform::IOResult();
    ListCurrentDirectory(selector);
    ResetToFirstEntry(selector);

    ui::WaitForRelease();
    {
      const ui::HiddenPointer hidden;
      ui::DrawPanel(kPathField, ui::RaisedPanel);
      ShowPathField(selector.path);
      ShowNameField(selector.listing[1]);
    }
    DrawListPage(selector, 1, 24);
    return;
  }
  if (idx == selector.highlighted || !listed) {
    selector.selected = old;
    return;
  }
  {
    const ui::HiddenPointer hidden;
    if (HighlightedOnPage(selector, base))
      DrawEntryPlain(selector.highlightX, selector.highlightY, selector.listing[selector.highlighted]);
    DrawEntryHighlighted(posX, posY, entry);
    ShowNameField(entry);
  }
  selector.highlighted = static_cast<std::uint8_t>(idx);
  selector.highlightX = posX;
  selector.highlightY = posY;
}

void RunFileSelector(FileSelectorMode mode, bool& failed) {
  FileSelectorState selector;
  RunFileSelector(selector, mode, failed);
}

void RunFileSelector(FileSelectorState& selector, FileSelectorMode mode, bool& failed) {
  const bool isLoad = Loads(mode), isImage = OfImages(mode);
  ui::SavedArea saved;
  {
    const ui::HiddenPointer hidden;
    ui::SaveArea(saved, kBody);

    selector = FileSelectorState{};
    selector.isLoad = isLoad;
    selector.isImage = isImage;
    DrawLayout(selector);
    ui::SetMouseRange(kBody);
    ResetToFirstEntry(selector);

    ListCurrentDirectory(selector);
    ShowPathField(selector.path);
    if (isLoad) {
      ShowNameField(selector.listing[1]);
    } else {
      selector.selected = kProposalEntry;
      selector.listing[kProposalEntry] =
          "VEXA"_cp + ProposeFileNumber(selector) + "."_cp + files::KindExtension(isImage);
      ShowNameField(selector.listing[kProposalEntry]);
    }
    DrawListPage(selector, 1, 24);
  }
  RunEventLoop(selector);
  ui::UseHandPointer();

  {
    const ui::HiddenPointer hidden;
    ui::RestoreArea(saved);
    ui::SetMouseRange({0, 0, 639, 479});
  }
  failed = selector.failed;
}

}  // namespace dialogs
