// Reads back the PNGs the program writes, so tests can compare them with the frame; and writes
// what a test saw, for a person to look at.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace test_png {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
};

// Touches image only after the whole file has been decoded, so a false result leaves the caller's
// picture as it was.
inline bool Read(const std::string& path, Image& image) {
  png_image p{};
  p.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&p, path.c_str())) return false;
  // Set between the two libpng calls: the first fills in the file's own format, and the second
  // converts to the one asked for, here three bytes a pixel.
  p.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(p));
  if (!png_image_finish_read(&p, nullptr, rgb.data(), 0, nullptr)) return false;
  image.width = static_cast<int>(p.width);
  image.height = static_cast<int>(p.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
  return true;
}

// Needs width * height values at pixels; their top byte is dropped.
inline bool Write(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
    // The narrowing cast keeps the low eight bits, so 0x00AA5500 becomes AA, 55, 00.
    rgb[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
  }
  png_image p{};
  p.version = PNG_IMAGE_VERSION;
  p.width = static_cast<png_uint_32>(width);
  p.height = static_cast<png_uint_32>(height);
  p.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are packed without padding.
  return png_image_write_to_file(&p, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace test_png
