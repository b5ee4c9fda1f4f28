#include "platform/sdl/detail/keys.h"

#include <SDL.h>

#include "platform/short_text.h"

namespace platform::sdl {
namespace {

struct ExtendedKey {
  SDL_Keycode key;
  std::uint8_t scanCode;
};

constexpr ExtendedKey kExtended[] = {
    {SDLK_UP, 72},     {SDLK_DOWN, 80},     {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79},    {SDLK_PAGEUP, 73},   {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},     {SDLK_F2, 60},       {SDLK_F3, 61},     {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},     {SDLK_F7, 65},       {SDLK_F8, 66},     {SDLK_F9, 67},     {SDLK_F10, 68},
    {SDLK_F11, 133},   {SDLK_F12, 134},
};

}  // namespace

std::size_t DosKeyCodes(std::int32_t sdlKey, std::uint16_t sdlModifiers, std::uint8_t out[2]) {
  switch (sdlKey) {
    case SDLK_BACKSPACE:
      out[0] = 8;
      return 1;
    case SDLK_TAB:
      out[0] = 9;
      return 1;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out[0] = 13;
      return 1;
    case SDLK_ESCAPE:
      out[0] = 27;
      return 1;
    default:
      break;
  }
  // The leading 0 marks an extended key, so Up arrives as 0, 72 and can't be mistaken for the
  // letter H, which is 72 alone.
  for (const ExtendedKey& e : kExtended) {
    if (e.key == sdlKey) {
      out[0] = 0;
      out[1] = e.scanCode;
      return 2;
    }
  }
  // Ctrl with a letter types no text; DOS gives the control code.
  if ((sdlModifiers & KMOD_CTRL) && !(sdlModifiers & KMOD_ALT) && sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
    // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26.
    out[0] = static_cast<std::uint8_t>(sdlKey - SDLK_a + 1);
    return 1;
  }
  // No codes, and out is left unwritten.
  return 0;
}

std::size_t DosTextCodes(std::string_view utf8, std::uint8_t* out, std::size_t capacity) {
  std::size_t n = 0, i = 0;
  // Stops once out is full; text beyond capacity is dropped.
  while (i < utf8.size() && n < capacity) {
    int b = Cp437FromCodePoint(detail::DecodeUtf8(utf8, i));
    // Control characters never come as typed text; the keys above deliver them.
    if (b >= 0x20 && b != 0x7F) out[n++] = static_cast<std::uint8_t>(b);
  }
  return n;
}

}  // namespace platform::sdl
