// The program's load and save of its two kinds of file as the user sees them: the file layer
// (files/file_formats.h) reads, decodes, encodes and writes, and these put the notices around
// it. Load and save report through one flag: set for every failure shown to the user, cleared on
// success, left alone when the user keeps an existing file or a listed name cannot be created.
#pragma once

#include <cstdint>

#include "platform/short_text.h"

namespace dialogs {

// Loads a universe image (isImage) or a rule configuration. A refused file leaves every state
// as it was; an accepted image also sets the view transform for its extents.
void LoadFromFile(const platform::ShortText& name, bool isImage, bool& failed);
// Saves the universe image or the rule configuration. listed/listedCount: the names the file
// selector lists at this moment; only for one of them is the user asked before a file is
// replaced. The old file is replaced only by a complete new one.
void SaveToFile(const platform::ShortText& name, bool isImage, const platform::ShortText* listed,
                std::uint8_t listedCount, bool& failed);

}  // namespace dialogs
