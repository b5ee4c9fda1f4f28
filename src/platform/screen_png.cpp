#include "platform/screen_png.h"

#include <png.h>
#include <zlib.h>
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
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const png_color* palette, const png_byte* packed) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  // Frames are written many times a second: the fastest level, and no row filters, which do
  // not pay on palette indices.
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) png_write_row(png, packed + y * kScreenWidth / 2);
  png_write_end(png, nullptr);
  return true;
}

// indices: palette indices 0..15, row by row, written as a 4-bit palette PNG in the colours the
// palette shows now.
bool WritePalettePng(const std::string& path, const std::uint8_t* indices, bool replace) {
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb c = PresentedColour(static_cast<std::uint8_t>(i));
    palette[i] = {c.r, c.g, c.b};
  }
  // Two pixels a byte, the left one in the high half.
  std::vector<png_byte> packed(kScreenWidth * kScreenHeight / 2);
  for (std::size_t i = 0; i < packed.size(); ++i)
    packed[i] = static_cast<png_byte>((indices[2 * i] & 0x0F) << 4 | (indices[2 * i + 1] & 0x0F));

  // "x": created here or not at all, so a file that appeared meanwhile is not overwritten.
  std::FILE* file = std::fopen(path.c_str(), replace ? "wb" : "wbx");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && WriteRows(png, info, file, palette, packed.data());
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

bool WriteScreenPng(const std::string& hostPath, bool withPointer, bool replace) {
  return WritePalettePng(hostPath, PresentedIndices(withPointer), replace);
}

bool WriteIndexedPng(const std::string& hostPath, const std::uint8_t* indices) {
  return WritePalettePng(hostPath, indices, true);
}

ShortText FreeScreenshotName() {
  for (int n = 1; n <= 9999; ++n) {
    ShortText name = ShortText::FromAscii("VEXA");
    for (int d = 1000; d >= 1; d /= 10) name.Append(static_cast<std::uint8_t>('0' + n / d % 10));
    name.Append(ShortText::FromAscii(".PNG"));
    struct stat st;
    if (::lstat(HostPathOf(name).c_str(), &st) != 0) return name;
  }
  return ShortText{};
}

}  // namespace platform
