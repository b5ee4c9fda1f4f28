// The two kinds of file the program keeps, raw bytes in the current directory:
//   universe image (BLD): 0xFF, the extents X, Y, Z, then the cells of the universe with x
//     slowest and z fastest, 4 + X*Y*Z bytes;
//   rule configuration (KFG): the 140 bytes of the rule table, group by group, rule by rule.
// Load and save report through one flag: set for every failure shown to the user, cleared on
// success, left alone when the user keeps an existing file or a listed name cannot be created.
#pragma once

#include <cstdint>

#include "platform/short_text.h"

namespace files {

inline constexpr std::uint8_t kImageMarker = 0xFF;
inline constexpr int kImageHeaderSize = 4;
inline constexpr int kConfigurationSize = 140;

// True when name is not empty and the file can be opened for reading.
bool FileExists(const platform::ShortText& name);
// True when name is not empty and a file of that name could be written. Nothing on the disk
// changes: an existing file keeps its contents.
bool CanCreateFile(const platform::ShortText& name);

// Loads a universe image (isImage) or a rule configuration. A file is read whole and checked
// before anything changes, so a refused file leaves every state as it was.
void LoadFromFile(const platform::ShortText& name, bool isImage, bool& failed);
// Saves the universe image or the rule configuration. listed/listedCount: the names the file
// selector lists at this moment; only for one of them is the user asked before a file is
// replaced. The old file is replaced only by a complete new one.
void SaveToFile(const platform::ShortText& name, bool isImage, const platform::ShortText* listed,
                std::uint8_t listedCount, bool& failed);

}  // namespace files
