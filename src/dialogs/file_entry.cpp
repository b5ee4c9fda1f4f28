// Typing in the file selector: a file name, used at once, and a path, which the entry does not
// leave before it names an existing directory.
#include "dialogs/file_notices.h"
#include "files/file_formats.h"
#include "dialogs/file_selector.h"
#include "dialogs/detail/file_selector_layout.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "ui/fast_draw.h"
#include "ui/mouse.h"
#include "ui/text_field.h"
#include "ui/widgets.h"

namespace dialogs {

using platform::ShortText;

void EditName(FileSelectorState& selector) {
  const ShortText extension = files::KindExtension(selector.isImage);
  const ui::HiddenPointer hidden;
  ShortText text;
  ui::DrawPanel(selector_layout::kNameField, ui::SunkenPanel);
  ShortText saved = selector.listing[selector.selected];
  platform::SetColor(0);
  platform::OutTextXY(selector_layout::kExtensionX, selector_layout::kNameEntry.y, "."_cp + extension);
  ui::EditText(selector_layout::kNameEntry, text);

  text.Append("."_cp + extension);
  if (selector.isLoad) {
    LoadFromFile(text, selector.isImage, selector.failed);
  } else {
    SaveToFile(text, selector.isImage, &selector.listing[1], selector.entryCount, selector.failed);
  }
  if (selector.failed) {
    text = saved;
  } else {
    selector.done = 1;
  }
  // The load or the save may have shown the pointer.
  ui::ShowMouse(false);
  ui::DrawPanel(selector_layout::kNameField, ui::RaisedPanel);
  platform::SetColor(0);
  ui::FastTextAt(selector_layout::kNameEntry.x, selector_layout::kNameEntry.y, text);
}

void EditPath(FileSelectorState& selector) {
  const ui::TextField& entry = selector_layout::kPathEntry;
  const ui::HiddenPointer hidden;
  ui::DrawPanel(selector_layout::kPathField, ui::SunkenPanel);
  bool changed = false;
  do {
    ui::ClearToGrey({entry.x, entry.y, static_cast<std::int16_t>(entry.x + 8 * entry.cells),
                     static_cast<std::int16_t>(entry.y + 8)});
    ShowPathField(selector.path);
    ui::EditText(entry, selector.path);
    platform::ChDir(selector.path);
    changed = platform::IOResult() == 0;
  } while (!changed || selector.path.empty());

  // A relative path is listed as the directory it led to, as a directory click shows it.
  ListCurrentDirectory(selector);
  ui::DrawPanel(selector_layout::kPathField, ui::RaisedPanel);
  ShowPathField(selector.path);
  ResetToFirstEntry(selector);
  ShowNameField(selector.listing[1]);
  DrawListPage(selector, 1, 24);
}

}  // namespace dialogs
