/*
 * Turns a 640 x 480 picture into an RGB PNG on disk and picks unused names for such files. Both
 * public writers first build a temporary frame of 0x00RRGGBB pixels, one from the rendered screen
 * and one from palette indices, then hand it to the same encoder. That encoder unpacks the pixels
 * to bytes, opens the file and leaves the libpng calls to WriteRows, so cleanup runs whether or
 * not they fail.
 */
#include "platform/screen_png.h"

#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/present.h"

namespace platform {
namespace {

// libpng reports errors by longjmp back here; this function holds nothing that longjmp could
// leave half-done (no destructors, no locals changed after setjmp).
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const png_byte* rgb) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) png_write_row(png, rgb + y * kScreenWidth * 3);
  png_write_end(png, nullptr);
  return true;
}

// frame: 0x00RRGGBB, row by row.
bool WriteRgbPng(const std::string& path, const std::uint32_t* frame, bool replace) {
  std::vector<png_byte> rgb(kScreenWidth * kScreenHeight * 3);
  for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
    // The cast keeps the low 8 bits, so 0x00AA5500 gives the bytes AA, 55, 00.
    rgb[i * 3 + 0] = static_cast<png_byte>(frame[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(frame[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(frame[i]);
  }

  // "x": created here or not at all, so a file that appeared meanwhile is not overwritten.
  std::FILE* file = std::fopen(path.c_str(), replace ? "wb" : "wbx");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && WriteRows(png, info, file, rgb.data());
  // Reached after success and failure alike; either pointer may still be null here.
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a full disk may show up only now.
  if (std::fclose(file) != 0) ok = false;
  // A partial file is removed. A refused open has already returned, so with replace off an
  // existing file never gets here.
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

bool WriteScreenPng(const std::string& hostPath, bool withPointer, bool replace) {
  std::vector<std::uint32_t> frame(kScreenWidth * kScreenHeight);
  RenderFrame(frame.data(), withPointer);
  return WriteRgbPng(hostPath, frame.data(), replace);
}

bool WriteIndexedPng(const std::string& hostPath, const std::uint8_t* indices) {
  std::vector<std::uint32_t> frame(kScreenWidth * kScreenHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const Rgb c = PresentedColour(indices[i]);
    frame[i] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  return WriteRgbPng(hostPath, frame.data(), true);
}

ShortText FreeScreenshotName() {
  for (int n = 1; n <= 9999; ++n) {
    ShortText name = ShortText::FromAscii("VEXA");
    // Peels off four digits from the thousands down, keeping leading zeros: n = 42 gives 0, 0, 4,
    // 2.
    for (int d = 1000; d >= 1; d /= 10) name.Append(static_cast<std::uint8_t>('0' + n / d % 10));
    name.Append(ShortText::FromAscii(".PNG"));
    struct stat st;
    // lstat doesn't follow links, so a dangling symbolic link still counts as taken.
    if (::lstat(HostPathOf(name).c_str(), &st) != 0) return name;
  }
  return ShortText{};
}

}  // namespace platform
