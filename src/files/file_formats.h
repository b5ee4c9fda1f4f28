// Loading and saving the two kinds of file (files/file_decode.h), raw bytes in the current
// directory, with the notices the user sees. Load and save report through one flag: set for
// every failure shown to the user, cleared on success, left alone when the user keeps an
// existing file or a listed name cannot be created.
#pragma once

#include <array>
#include <cstdint>

#include "files/file_decode.h"
#include "platform/short_text.h"

namespace files {

// The extension of a kind of file: "BLD" for images, "KFG" for configurations.
platform::ShortText KindExtension(bool isImage);

// True when name is not empty and the file can be opened for reading.
bool FileExists(const platform::ShortText& name);
// True when name is not empty and a file of that name could be written. Nothing on the disk
// changes: an existing file keeps its contents.
bool CanCreateFile(const platform::ShortText& name);

// Loads a universe image (isImage) or a rule configuration. A file is read whole and decoded
// before anything changes, so a refused file leaves every state as it was.
void LoadFromFile(const platform::ShortText& name, bool isImage, bool& failed);
// What an accepted file does to the program: an image replaces both grids and the extents, sets
// the generation counter to 0 and recomputes the view transform; a configuration replaces the
// rule table with its cell values.
void ApplyImage(const DecodedImage& image);
void ApplyConfiguration(const sim::RuleTable& rules);
// The bytes of the two files: the universe as sim::universe.current holds it inside its extents
// (the image's length is returned), and a rule table's kConfigurationSize bytes.
std::uint16_t EncodeImage(std::array<std::uint8_t, kMaxImageSize>& out);
void EncodeConfiguration(const sim::RuleTable& rules, std::uint8_t* out);
// Saves the universe image or the rule configuration. listed/listedCount: the names the file
// selector lists at this moment; only for one of them is the user asked before a file is
// replaced. The old file is replaced only by a complete new one.
void SaveToFile(const platform::ShortText& name, bool isImage, const platform::ShortText* listed,
                std::uint8_t listedCount, bool& failed);

}  // namespace files
