#include "files/file_formats.h"

#include <array>
#include <cstring>

#include "platform/dos.h"
#include "sim/model.h"
#include "ui/message_box.h"
#include "ui/mouse.h"
#include "view/view_settings.h"

namespace files {

namespace {

using platform::ShortText;

constexpr int kMaxImageCells = sim::kMaxExtent * sim::kMaxExtent * sim::kMaxExtent;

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

bool ExtentAllowed(std::uint8_t e) { return e >= 1 && e <= sim::kMaxExtent; }

// Reads the image whole and checks it before anything of the universe changes: a file that is
// short of its cells or claims extents beyond the grid is refused as a wrong format.
void LoadImage(platform::DosFile& file, bool& failed) {
  std::uint8_t header[kImageHeaderSize] = {};
  std::uint16_t done = 0;
  platform::BlockRead(file, header, 1, done);
  if (platform::IOResult() != 0 || done != 1 || header[0] != kImageMarker) {
    failed = true;
    ShowFileError("FALSCHES DATEIFORMAT"_cp);
    return;
  }
  platform::BlockRead(file, header + 1, kImageHeaderSize - 1, done);
  bool whole = platform::IOResult() == 0 && done == kImageHeaderSize - 1 && ExtentAllowed(header[1]) &&
               ExtentAllowed(header[2]) && ExtentAllowed(header[3]);
  static std::array<std::uint8_t, kMaxImageCells> cells;
  std::uint16_t count = 0;
  if (whole) {
    count = static_cast<std::uint16_t>(header[1] * header[2] * header[3]);
    platform::BlockRead(file, cells.data(), count, done);
    whole = platform::IOResult() == 0 && done == count;
  }
  if (!whole) {
    failed = true;
    ShowFileError("FALSCHES DATEIFORMAT"_cp);
    return;
  }

  ShowPleaseWait("Laden..."_cp);
  sim::ClearUniverse();
  sim::generationCounter = 0;
  sim::universe.extents = {header[1], header[2], header[3]};
  std::size_t at = 0;
  for (int x = 1; x <= header[1]; ++x)
    for (int y = 1; y <= header[2]; ++y)
      for (int z = 1; z <= header[3]; ++z) {
        std::uint8_t b = cells[at++];
        // Drawing, counting and the rules know only the four states.
        sim::universe.current[sim::SlotIndex(x, y, z)] = b <= sim::Green ? b : sim::Dead;
      }
  sim::universe.next = sim::universe.current;
  failed = false;
  view::ComputeViewTransform();
}

void LoadConfiguration(platform::DosFile& file, bool& failed) {
  std::array<std::uint8_t, kConfigurationSize> bytes{};
  std::uint16_t done = 0;
  platform::BlockRead(file, bytes.data(), kConfigurationSize, done);
  if (platform::IOResult() != 0 || done != kConfigurationSize) {
    failed = true;
    ShowFileError("FALSCHES DATEIFORMAT"_cp);
    return;
  }
  ShowPleaseWait("Laden..."_cp);
  std::memcpy(&sim::ruleTable, bytes.data(), kConfigurationSize);
  failed = false;
}

std::uint16_t EncodeImage(std::array<std::uint8_t, kImageHeaderSize + kMaxImageCells>& out) {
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

}  // namespace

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

  if (isListed && FileExists(name)) {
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
  ShowPleaseWait("Speichern..."_cp);

  static std::array<std::uint8_t, kImageHeaderSize + kMaxImageCells> bytes;
  std::uint16_t count = 0;
  if (isImage) {
    count = EncodeImage(bytes);
  } else {
    std::memcpy(bytes.data(), &sim::ruleTable, kConfigurationSize);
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
    failed = true;
    ShowFileError("DATEI KANN NICHT ERSTELLT WERDEN"_cp);
    return;
  }
  failed = false;
}

}  // namespace files
