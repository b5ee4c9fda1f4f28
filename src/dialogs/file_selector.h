// The file selector: the modal dialog through which every universe image and rule configuration
// is loaded or saved. It lists the current directory's files of the kind together with its
// subdirectories, lets the user change directory by clicking or typing a path, pick a listed
// file or type a name, and loads or saves it. A directory change stays in force afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/short_text.h"

namespace dialogs {

// What the dialog is opened for.
enum class FileSelectorMode : std::uint8_t { LoadImage, SaveImage, LoadConfiguration, SaveConfiguration };

constexpr bool Loads(FileSelectorMode mode) {
  return mode == FileSelectorMode::LoadImage || mode == FileSelectorMode::LoadConfiguration;
}
constexpr bool OfImages(FileSelectorMode mode) {
  return mode == FileSelectorMode::LoadImage || mode == FileSelectorMode::SaveImage;
}

inline constexpr int kListingLimit = 240;
inline constexpr int kProposalEntry = 241;
inline constexpr int kEntriesPerPage = 24;
inline constexpr int kListedNameLength = 12;

// The dialog's state: made when it opens, handed by reference to its parts, gone when it closes.
struct FileSelectorState {
  bool isLoad = true;
  bool isImage = true;
  // Entry 1..240: the listed names; 241: the name proposed for saving. Index 0 is unused.
  std::array<platform::ShortText, kProposalEntry + 1> listing{};
  std::uint8_t entryCount = 0;
  std::uint8_t page = 0;
  std::uint8_t selected = 1;
  std::uint8_t highlighted = 1;
  std::int16_t highlightX = 170, highlightY = 214;
  // Code page 437, of any length: a deep directory's path may not fit a ShortText.
  std::string path;
  // The load or save's result flag: set from the opening, cleared only by a success.
  bool failed = true;
  std::uint8_t done = 0;
};

// Runs the dialog to its end; failed is false when a file was loaded or saved, true when the
// user left with "ABBRUCH".
void RunFileSelector(FileSelectorMode mode, bool& failed);
// The same run on a state the caller holds (the tests read it while the dialog waits); it starts
// afresh at the opening.
void RunFileSelector(FileSelectorState& selector, FileSelectorMode mode, bool& failed);

// The parts of the dialog.
void BuildListing(FileSelectorState& selector, const std::string& path);
void SortListing(FileSelectorState& selector);
// path := the current directory as the system reports it, then its sorted listing; "<Keine>"
// alone when its path cannot be read.
void ListCurrentDirectory(FileSelectorState& selector);
platform::ShortText ProposeFileNumber(const FileSelectorState& selector);
void DrawListPage(const FileSelectorState& selector, int first, int last);
void DrawScrollBar(const FileSelectorState& selector);
// The thumb's left edge for the current page and entry count.
std::int16_t ScrollThumbX(const FileSelectorState& selector);
void ShowNameField(const platform::ShortText& text);
// The path, its last 31 characters when it is longer, in the path field.
void ShowPathField(const std::string& path);
void HandleListClick(FileSelectorState& selector, std::int16_t x, std::int16_t y, std::int16_t buttons,
                     std::uint8_t& confirm);
void EditName(FileSelectorState& selector);
void EditPath(FileSelectorState& selector);
// Page 0 with entry 1 selected and highlighted at its place, as after a directory change.
void ResetToFirstEntry(FileSelectorState& selector);

}  // namespace dialogs
