// Keyboard events of the window turned into DOS key codes. Printable characters arrive as text
// (code page 437); the keys here are those that produce no text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::sdl {

// The DOS codes of a key press (SDL key code and modifier state): 0, 1 or 2 bytes into out.
// Extended keys give 0 and the scan code.
std::size_t DosKeyCodes(std::int32_t sdlKey, std::uint16_t sdlModifiers, std::uint8_t out[2]);

// Typed text (UTF-8) as code page 437 bytes; characters the code page lacks are dropped.
// Returns how many bytes were written to out (at most capacity).
std::size_t DosTextCodes(std::string_view utf8, std::uint8_t* out, std::size_t capacity);

}  // namespace platform::sdl
