#include "files/file_formats.h"

#include <array>
#include <cstring>

#include "platform/dos.h"
#include "sim/model.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "ui/saved_area.h"
#include "view/view_settings.h"

namespace files {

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
  const ShortText extension = KindExtension(isImage);
  if (name.length < extension.length) return false;
  return name.Bytes().substr(name.length - extension.length) == extension.Bytes();
}

// The file's first bytes, at most `capacity`. A read that fails part way gives the bytes before
// the failure, which is all a decode of them may go by.
std::uint16_t ReadUpTo(platform::DosFile& file, std::uint8_t* bytes, std::uint16_t capacity) {
  std::uint16_t done = 0;
  platform::BlockRead(file, bytes, capacity, done);
  platform::IOResult();
  return done;
}

void LoadImage(platform::DosFile& file, bool& failed) {
  static std::array<std::uint8_t, kMaxImageSize> bytes;
  static DecodedImage image;
  const std::uint16_t size = ReadUpTo(file, bytes.data(), kMaxImageSize);
  if (DecodeImage({bytes.data(), size}, image) != FormatFault::None) {
    failed = true;
    ShowFileError("FALSCHES DATEIFORMAT"_cp);
    return;
  }
  ShowPleaseWait("Laden..."_cp);
  ApplyImage(image);
  failed = false;
}

void LoadConfiguration(platform::DosFile& file, bool& failed) {
  std::array<std::uint8_t, kConfigurationSize> bytes{};
  sim::RuleTable rules{};
  const std::uint16_t size = ReadUpTo(file, bytes.data(), kConfigurationSize);
  if (DecodeConfiguration({bytes.data(), size}, rules) != FormatFault::None) {
    failed = true;
    ShowFileError("FALSCHES DATEIFORMAT"_cp);
    return;
  }
  ShowPleaseWait("Laden..."_cp);
  ApplyConfiguration(rules);
  failed = false;
}

}  // namespace

ShortText KindExtension(bool isImage) { return isImage ? "BLD"_cp : "KFG"_cp; }

bool FileExists(const ShortText& name) {
  if (name.empty()) return false;
  platform::DosFile file;
  platform::OpenForReading(file, name);
  if (platform::IOResult() != 0) return false;
  platform::Close(file);
  platform::IOResult();
  return true;
}

bool CanCreateFile(const ShortText& name) {
  if (name.empty()) return false;
  // A replacement that is made and thrown away proves the file could be written without
  // cutting the one that is there.
  platform::DosFile file;
  platform::CreateReplacing(file, name);
  if (platform::IOResult() != 0) return false;
  platform::Discard(file);
  platform::IOResult();
  return true;
}

void ApplyImage(const DecodedImage& image) {
  sim::generationCounter = 0;
  sim::universe.extents = image.extents;
  sim::universe.current = image.cells;
  sim::universe.next = image.cells;
  view::ComputeViewTransform();
}

void ApplyConfiguration(const sim::RuleTable& rules) { sim::ruleTable = rules; }

std::uint16_t EncodeImage(std::array<std::uint8_t, kMaxImageSize>& out) {
  const sim::UniverseExtents& e = sim::universe.extents;
  std::size_t at = 0;
  out[at++] = kImageMarker;
  out[at++] = e.x;
  out[at++] = e.y;
  out[at++] = e.z;
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z) out[at++] = sim::universe.current[sim::SlotIndex(x, y, z)];
  return static_cast<std::uint16_t>(at);
}

void EncodeConfiguration(const sim::RuleTable& rules, std::uint8_t* out) {
  std::memcpy(out, &rules, kConfigurationSize);
}

void LoadFromFile(const ShortText& name, bool isImage, bool& failed) {
  ui::ShowMouse(false);
  platform::DosFile file;
  if (FileExists(name)) platform::OpenForReading(file, name);
  if (file.handle < 0) {
    platform::IOResult();
    failed = true;
    ShowFileError("DATEI NICHT GEFUNDEN"_cp);
  } else {
    if (isImage) {
      LoadImage(file, failed);
    } else {
      LoadConfiguration(file, failed);
    }
    platform::Close(file);
    platform::IOResult();
  }
  ui::ShowMouse(true);
}

void SaveToFile(const ShortText& name, bool isImage, const ShortText* listed, std::uint8_t listedCount,
                bool& failed) {
  bool isListed = false;
  for (std::uint8_t i = 0; i < listedCount && !isListed; ++i) isListed = listed[i] == name;

  if ((isListed || OfTheKind(name, isImage)) && FileExists(name)) {
    ui::SetMousePosition(320, 240);
    ui::ShowMouse(false);
    std::uint8_t answer = 0;
    ui::AskYesNo("WARNUNG"_cp, "DATEI EXISTIERT. ÜBERSCHREIBEN?"_cp, answer);
    ui::ShowMouse(false);
    if (!answer) return;
  }
  if (!CanCreateFile(name)) {
    // A listed name that cannot be a file (a directory) is passed over without a word.
    if (isListed) return;
    failed = true;
    ShowFileError("DATEI KANN NICHT ERSTELLT WERDEN"_cp);
    return;
  }
  ui::SavedArea waiting;
  ui::ShowMouse(false);
  ui::ShowNotice("Speichern..."_cp, "BITTE WARTEN"_cp, waiting);

  static std::array<std::uint8_t, kMaxImageSize> bytes;
  std::uint16_t count = 0;
  if (isImage) {
    count = EncodeImage(bytes);
  } else {
    EncodeConfiguration(sim::ruleTable, bytes.data());
    count = kConfigurationSize;
  }
  platform::DosFile file;
  platform::CreateReplacing(file, name);
  bool written = platform::IOResult() == 0;
  if (written) {
    std::uint16_t done = 0;
    platform::BlockWrite(file, bytes.data(), count, done);
    platform::IOResult();
    // The old file gives way only to a complete new one.
    platform::Close(file);
    written = platform::IOResult() == 0;
  }
  if (!written) {
    // The dialog is to look as it did before the attempt.
    ui::RestoreArea(waiting);
    failed = true;
    ShowFileError("DATEI KANN NICHT ERSTELLT WERDEN"_cp);
    return;
  }
  // The waiting box stands until the file selector puts back the screen beneath itself.
  ui::DiscardArea(waiting);
  failed = false;
}

}  // namespace files
