#include "shell/outside_files.h"

#include <filesystem>
#include <system_error>

#include "dialogs/file_notices.h"
#include "files/file_formats.h"
#include "platform/dos.h"
#include "screen/main_screen.h"
#include "shell/command_line.h"
#include "shell/detail/run_modes.h"
#include "sim/model.h"
#include "ui/mouse.h"
#include "ui/saved_area.h"
#include "ui/view_port.h"

namespace shell {

namespace {

// The name the DOS services know the host file by: relative to the current directory when it
// lies below it, so that a deep current directory leaves room for the name; empty when it cannot
// be named in a text's 255 characters.
platform::ShortText DosNameOf(const std::string& hostPath) {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  const std::filesystem::path path = (error ? std::filesystem::path(hostPath) : current / hostPath).lexically_normal();
  std::string name = platform::DosPathOf(path.string());
  if (!error) {
    std::string folder = platform::DosPathOf(current.string());
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    if (name.compare(0, folder.size(), folder) == 0) name.erase(0, folder.size());
  }
  if (name.size() > 255) return {};
  return platform::ShortText::FromBytes(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
}

}  // namespace

void OpenOutsideFile(const std::string& hostPath, bool isImage) {
  const ui::HiddenPointer hidden;
  ui::SelectWholeScreen();
  // The file selector's box lies under the load's notices and takes them away when it closes;
  // here the whole screen does.
  ui::SavedArea wholeScreen;
  ui::SaveArea(wholeScreen, {0, 0, screen::maxX, screen::maxY});
  bool failed = true;
  dialogs::LoadFromFile(DosNameOf(hostPath), isImage, failed);
  // The load shows the pointer when it ends.
  ui::ShowMouse(false);
  ui::RestoreArea(wholeScreen);
  if (isImage && !failed) {
    screen::DrawStatusPanelUnlessFullScreen();
    DrawUniverse();
  }
}

void OpenOutsideFile(const std::string& hostPath) { OpenOutsideFile(hostPath, !NamesConfiguration(hostPath)); }

void ApplyStartSettings(const StartSettings& settings) {
  if (!settings.image.empty()) OpenOutsideFile(settings.image, true);
  if (!settings.rules.empty()) OpenOutsideFile(settings.rules, false);
  if (settings.madeRules) files::ApplyConfiguration(*settings.madeRules);
  if (!settings.neighbours.empty())
    sim::SetNeighbourhoodCycle(settings.neighbours, sim::neighbourhoodTable, sim::neighbourhoodCycleLength);
  if (settings.wrap) sim::displayOptions.infiniteUniverse = 0;
}

}  // namespace shell
