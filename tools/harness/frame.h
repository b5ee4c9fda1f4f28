// Frames for the tests: a copy of the screen's palette indices, reading it, and comparing two of
// them. A failed comparison names the first differing pixel and how many differ, and leaves the
// expected and the actual frame as PNGs in the test's own folder (FailureFolder()).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/glyphs.h"
#include "platform/graph.h"
#include "platform/short_text.h"

namespace harness {

inline constexpr int kW = platform::kScreenWidth;
inline constexpr int kH = platform::kScreenHeight;

// 640 x 480 palette indices, row by row.
using Frame = std::vector<std::uint8_t>;

Frame Snapshot();
inline std::uint8_t At(const Frame& f, int x, int y) { return f[static_cast<std::size_t>(y * kW + x)]; }

::testing::AssertionResult SameFrame(const Frame& expected, const Frame& actual);

// Beside the test executable, one folder per test: Suite.Name (parameterised names with '/'
// turned into '.').
std::filesystem::path FailureFolder();

// The glyph reader on the screen as it is now and on a frame.
inline bool TextAt(int x, int y, const platform::ShortText& text, std::uint8_t colour) {
  return TextAt(platform::ScreenPixels(), x, y, text, colour);
}
inline bool TextAt(const Frame& f, int x, int y, const platform::ShortText& text, std::uint8_t colour) {
  return TextAt(f.data(), x, y, text, colour);
}
inline std::string ReadText(int x, int y, int count, std::uint8_t colour) {
  return ReadText(platform::ScreenPixels(), x, y, count, colour);
}
inline std::string ReadText(const Frame& f, int x, int y, int count, std::uint8_t colour) {
  return ReadText(f.data(), x, y, count, colour);
}
inline bool TextAnywhere(const Frame& f, const platform::ShortText& text, std::uint8_t colour) {
  return TextAnywhere(f.data(), text, colour);
}

}  // namespace harness
