// The program's two kinds of file (files/file_decode.h) through the file layer: read no further
// than the format uses, decoded, encoded from the program's tables and written beside and put in
// place whole. Nothing here shows anything; the program's load and save put their notices around
// these (dialogs/file_notices.h), the tools print FaultLine.
//
// Two doors: the program's own names, which the DOS services resolve (names as listed or typed,
// relative to the current directory, regular files only), and host paths for the tools and
// front ends, where streams are read too (files/file_input.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "files/file_decode.h"
#include "files/file_faults.h"
#include "files/file_input.h"
#include "platform/short_text.h"

namespace files {

// The extension of a kind of file: "BLD" for images, "KFG" for configurations.
platform::ShortText KindExtension(bool isImage);

// True when name is not empty and the file can be opened for reading.
bool FileExists(const platform::ShortText& name);
// True when name is not empty and a file of that name could be written. Nothing on the disk
// changes: an existing file keeps its contents.
bool CanCreateFile(const platform::ShortText& name);

// An image: its header, then exactly the cells its extents call for; a configuration: its 140
// bytes. What comes after is never read.
FileResult ReadImage(Input& in, DecodedImage& image);
FileResult ReadConfiguration(Input& in, sim::RuleTable& rules);
// By host path ("-": standard input).
FileResult ReadImageFile(const std::string& path, DecodedImage& image, const ReadRule& rule = {});
FileResult ReadConfigurationFile(const std::string& path, sim::RuleTable& rules, const ReadRule& rule = {});
// By the program's name for the file.
FileResult LoadImage(const platform::ShortText& name, DecodedImage& image);
FileResult LoadConfiguration(const platform::ShortText& name, sim::RuleTable& rules);

// What an accepted file does to the program's tables: an image replaces both grids and the
// extents and sets the generation counter to 0 (the view that shows it is the caller's to
// compute again); a configuration replaces the rule table with its cell values.
void ApplyImage(const DecodedImage& image);
void ApplyConfiguration(const sim::RuleTable& rules);

// The bytes of the two files: a universe inside its extents (the image's length is returned),
// and a rule table's kConfigurationSize bytes.
std::uint16_t EncodeImage(const sim::Universe& universe, std::array<std::uint8_t, kMaxImageSize>& out);
void EncodeConfiguration(const sim::RuleTable& rules, std::uint8_t* out);

// The program's universe image (isImage) or rule configuration saved under the program's name
// for the file, through the DOS services' replacement: the old file gives way only to a complete
// new one.
FileResult SaveProgramFile(const platform::ShortText& name, bool isImage);

}  // namespace files
