// The screen as the user sees it, written as a PNG file: for screenshots in the window, in
// scripts and in the batch runner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/short_text.h"

namespace platform {

// The presented frame (the mouse pointer composited when it is shown and withPointer is set) as
// the bytes of a 4-bit palette PNG of 640 x 480 in the palette's colours. False when libpng
// could not make them.
bool EncodeScreenPng(std::vector<std::uint8_t>& png, bool withPointer);
// The same picture as a file at the host path, written beside it and put there whole
// (platform/replacement.h); a link at the path is replaced, never written through. With replace
// off an existing entry is never touched and the write fails. False, with errno telling why,
// when the file could not be written.
bool WriteScreenPng(const std::string& hostPath, bool withPointer, bool replace = true);
// A frame of palette indices (640 x 480, row by row) as a 4-bit palette PNG in the colours the
// palette shows now, without the pointer, written as WriteScreenPng writes. False when the file
// could not be written.
bool WriteIndexedPng(const std::string& hostPath, const std::uint8_t* indices);

// A picture of palette indices 0..15 of any size (row by row) as the bytes of a 4-bit palette
// PNG in the colours the palette shows now. False when libpng could not make them.
bool EncodeIndexedPng(const std::uint8_t* indices, int width, int height, std::vector<std::uint8_t>& png);

// The first of VEXA0001.PNG, VEXA0002.PNG, ... VEXA9999.PNG that names no entry of the current
// directory (names compared as the DOS services compare them); empty when every one is taken.
ShortText FreeScreenshotName();

}  // namespace platform
