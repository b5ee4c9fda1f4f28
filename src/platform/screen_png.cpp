#include "platform/screen_png.h"

#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/present.h"
#include "platform/replacement.h"

namespace platform {
namespace {

// libpng's messages come here instead of its own lines on standard error: an error ends the
// encode, which its caller reports as a file that could not be written; a warning changes
// nothing of the picture and is dropped.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnPngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng reports errors by longjmp back here; this function holds nothing that longjmp could
// leave half-done (no destructors, no locals changed after setjmp).
bool EncodeRows(png_structp png, png_infop info, std::vector<std::uint8_t>* out, const png_color* palette,
                const png_byte* packed, int width, int height) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  // Frames are written many times a second: the fastest level, and no row filters, which do
  // not pay on palette indices.
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  const std::size_t stride = (static_cast<std::size_t>(width) + 1) / 2;
  for (int y = 0; y < height; ++y) png_write_row(png, packed + y * stride);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool EncodeIndexedPng(const std::uint8_t* indices, int width, int height, std::vector<std::uint8_t>& out) {
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb c = PresentedColour(static_cast<std::uint8_t>(i));
    palette[i] = {c.r, c.g, c.b};
  }
  // Two pixels a byte, the left one in the high half; a row of odd width ends in half a byte.
  const std::size_t stride = (static_cast<std::size_t>(width) + 1) / 2;
  std::vector<png_byte> packed(stride * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = indices + static_cast<std::size_t>(y) * width;
    png_byte* to = packed.data() + y * stride;
    for (int x = 0; x + 1 < width; x += 2) to[x / 2] = static_cast<png_byte>((row[x] & 0x0F) << 4 | (row[x + 1] & 0x0F));
    if (width % 2 != 0) to[width / 2] = static_cast<png_byte>((row[width - 1] & 0x0F) << 4);
  }

  out.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = png && info && EncodeRows(png, info, &out, palette, packed.data(), width, height);
  png_destroy_write_struct(&png, &info);
  return ok;
}

namespace {

// The file written beside its name and put there whole; a link at the name is replaced, never
// written through. errno tells why it failed.
bool WritePngFile(const std::string& path, const std::uint8_t* indices, bool replace) {
  std::vector<std::uint8_t> png;
  if (!EncodeIndexedPng(indices, kScreenWidth, kScreenHeight, png)) {
    errno = ENOMEM;
    return false;
  }
  Replacement file;
  int error = BeginReplacement(file, path, AtTheName::ReplaceLinks);
  if (error == 0) error = WriteReplacement(file, png.data(), png.size());
  if (error == 0) {
    error = CommitReplacement(file, replace);
  } else {
    AbandonReplacement(file);
  }
  errno = error;
  return error == 0;
}

}  // namespace

bool EncodeScreenPng(std::vector<std::uint8_t>& png, bool withPointer) {
  return EncodeIndexedPng(PresentedIndices(withPointer), kScreenWidth, kScreenHeight, png);
}

bool WriteScreenPng(const std::string& hostPath, bool withPointer, bool replace) {
  return WritePngFile(hostPath, PresentedIndices(withPointer), replace);
}

bool WriteIndexedPng(const std::string& hostPath, const std::uint8_t* indices) {
  return WritePngFile(hostPath, indices, true);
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
