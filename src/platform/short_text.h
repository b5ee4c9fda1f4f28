// ShortText: the program's one string type, a length byte and at most 255 characters of
// code page 437, as every label, menu entry, file name, path and number text is held.
//
// Sources stay UTF-8 and readable; the literal suffix _cp converts at compile time
// ("Flächennachbarn"_cp holds 0x84 for the ä) and refuses characters code page 437 lacks.
// The file layer converts host names with ShortTextFromUtf8 / Utf8FromShortText.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode code points of code page 437's bytes 0x80..0xFF.
inline constexpr std::array<char32_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page 437 byte of a code point; -1 where the code page has none.
// Code points below 0x80 are their own bytes (the control range holds the arrows 10h, 11h, 1Eh, 1Fh).
constexpr int Cp437FromCodePoint(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp437High.size(); ++i)
    if (kCp437High[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

struct ShortText {
  std::uint8_t length = 0;
  std::array<std::uint8_t, 255> chars{};

  constexpr ShortText() = default;

  // Raw code page 437 bytes; anything past 255 is cut.
  static constexpr ShortText FromBytes(const std::uint8_t* bytes, std::size_t count) {
    ShortText t;
    if (count > 255) count = 255;
    for (std::size_t i = 0; i < count; ++i) t.chars[i] = bytes[i];
    t.length = static_cast<std::uint8_t>(count);
    return t;
  }
  // Plain 7-bit text (digits, ASCII names); bytes are taken as they are.
  static constexpr ShortText FromAscii(std::string_view s) {
    ShortText t;
    std::size_t n = s.size() > 255 ? 255 : s.size();
    for (std::size_t i = 0; i < n; ++i) t.chars[i] = static_cast<std::uint8_t>(s[i]);
    t.length = static_cast<std::uint8_t>(n);
    return t;
  }

  constexpr std::size_t size() const { return length; }
  constexpr bool empty() const { return length == 0; }
  constexpr std::uint8_t operator[](std::size_t i) const { return chars[i]; }
  constexpr std::uint8_t& operator[](std::size_t i) { return chars[i]; }

  // Appends one byte; a full text stays as it is.
  constexpr void Append(std::uint8_t c) {
    if (length < 255) chars[length++] = c;
  }
  constexpr void Append(const ShortText& other) {
    for (std::size_t i = 0; i < other.length; ++i) Append(other.chars[i]);
  }
  constexpr ShortText operator+(const ShortText& other) const {
    ShortText t = *this;
    t.Append(other);
    return t;
  }
  // The bytes as a string_view of chars (code page 437, not UTF-8).
  std::string_view Bytes() const {
    return {reinterpret_cast<const char*>(chars.data()), length};
  }

  friend constexpr bool operator==(const ShortText& a, const ShortText& b) {
    if (a.length != b.length) return false;
    for (std::size_t i = 0; i < a.length; ++i)
      if (a.chars[i] != b.chars[i]) return false;
    return true;
  }
};

namespace detail {
// Decodes one UTF-8 sequence at s[i]; advances i. Malformed input yields U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = (b0 >= 0xF0) ? 3 : (b0 >= 0xE0) ? 2 : (b0 >= 0xC0) ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return 0xFFFD;
    auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}
}  // namespace detail

// Host UTF-8 to code page 437; characters the code page lacks become '?'.
constexpr ShortText ShortTextFromUtf8(std::string_view utf8) {
  ShortText t;
  std::size_t i = 0;
  while (i < utf8.size()) {
    int b = Cp437FromCodePoint(detail::DecodeUtf8(utf8, i));
    t.Append(static_cast<std::uint8_t>(b < 0 ? '?' : b));
  }
  return t;
}

// Code page 437 to host UTF-8 (bytes below 0x80 are passed through unchanged).
inline std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  for (char byte : cp437) {
    auto c = static_cast<std::uint8_t>(byte);
    char32_t cp = c < 0x80 ? c : kCp437High[c - 0x80];
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}
inline std::string Utf8FromShortText(const ShortText& t) { return Utf8FromCp437(t.Bytes()); }

namespace detail {
// Not constexpr on purpose: reaching it during constant evaluation is a compile error.
inline void CharacterNotInCodePage437() {}
}  // namespace detail

}  // namespace platform

// "Flächennachbarn"_cp: a ShortText in code page 437, converted while compiling.
consteval platform::ShortText operator""_cp(const char* s, std::size_t n) {
  platform::ShortText t;
  std::string_view v(s, n);
  std::size_t i = 0;
  while (i < v.size()) {
    int b = platform::Cp437FromCodePoint(platform::detail::DecodeUtf8(v, i));
    if (b < 0) platform::detail::CharacterNotInCodePage437();
    t.Append(static_cast<std::uint8_t>(b));
  }
  return t;
}
