#include "dialogs/file_notices.h"

#include "files/file_formats.h"
#include "sim/model.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/saved_area.h"
#include "view/view_settings.h"

namespace dialogs {

namespace {

using platform::ShortText;

// The pointer goes to the screen centre after every error box of the file operations.
void ShowFileError(const ShortText& text) {
  ui::ShowMouse(false);
  ui::ShowNotice("FEHLER"_cp, text, 1);
  ui::SetMousePosition(320, 240);
}

void ShowPleaseWait(const ShortText& title) {
  ui::ShowMouse(false);
  ui::ShowNotice(title, "BITTE WARTEN"_cp, 9);
}

// An existing file of the kind is never replaced without the question, listed or not: past the
// listing's limit the listing no longer holds every such file.
bool OfTheKind(const ShortText& name, bool isImage) {
  const ShortText extension = files::KindExtension(isImage);
  if (name.length < extension.length) return false;
  return name.Bytes().substr(name.length - extension.length) == extension.Bytes();
}

}  // namespace

void LoadFromFile(const ShortText& name, bool isImage, bool& failed) {
  const ui::HiddenPointer hidden;
  static files::DecodedImage image;
  sim::RuleTable rules{};
  const files::FileResult r = isImage ? files::LoadImage(name, image) : files::LoadConfiguration(name, rules);
  if (!r.ok()) {
    failed = true;
    ShowFileError(files::FaultNotice(r.fault));
  } else {
    ShowPleaseWait("Laden..."_cp);
    if (isImage) {
      files::ApplyImage(image);
      view::ComputeViewTransform();
    } else {
      files::ApplyConfiguration(rules);
    }
    failed = false;
  }
}

void SaveToFile(const ShortText& name, bool isImage, const ShortText* listed, std::uint8_t listedCount,
                bool& failed) {
  bool isListed = false;
  for (std::uint8_t i = 0; i < listedCount && !isListed; ++i) isListed = listed[i] == name;

  if ((isListed || OfTheKind(name, isImage)) && files::FileExists(name)) {
    ui::SetMousePosition(320, 240);
    ui::ShowMouse(false);
    std::uint8_t answer = 0;
    ui::AskYesNo("WARNUNG"_cp, "DATEI EXISTIERT. ÜBERSCHREIBEN?"_cp, answer);
    ui::ShowMouse(false);
    if (!answer) return;
  }
  if (!files::CanCreateFile(name)) {
    // A listed name that cannot be a file (a directory) is passed over without a word.
    if (isListed) return;
    failed = true;
    ShowFileError(files::FaultNotice(files::Fault::CannotCreate));
    return;
  }
  ui::SavedArea waiting;
  ui::ShowMouse(false);
  ui::ShowNotice("Speichern..."_cp, "BITTE WARTEN"_cp, waiting);
  const files::FileResult r = files::SaveProgramFile(name, isImage);
  if (!r.ok()) {
    // The dialog is to look as it did before the attempt.
    ui::RestoreArea(waiting);
    failed = true;
    ShowFileError(files::FaultNotice(r.fault));
    return;
  }
  // The waiting box stands until the file selector puts back the screen beneath itself.
  ui::DiscardArea(waiting);
  failed = false;
}

}  // namespace dialogs
