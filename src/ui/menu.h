// The modal drop-down menu: a grooved box of push buttons, one per entry, drawn over the screen
// and the screen put back exactly when it closes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/short_text.h"

namespace ui {

inline constexpr int kMaxMenuEntries = 11;

// 1..11 entries; entries past the eleventh are dropped.
struct MenuEntries {
  std::uint8_t count = 0;
  platform::ShortText text[kMaxMenuEntries];

  MenuEntries() = default;
  MenuEntries(std::initializer_list<platform::ShortText> list);
};

// Corners in any order. choice := k when entry k is clicked; a press of any button outside the
// box closes the menu with choice unchanged (callers set it to 0 first) and is left for the
// caller's next poll. Called and returns with the pointer shown. The shared MouseState is not
// touched: the menu polls into its own sample.
void RunDropDownMenu(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     const MenuEntries& entries, std::uint8_t& choice);

// The menu's steps; x1 <= x2 and y1 <= y2. Only one area can be kept at a time.
void SaveMenuArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void DrawMenuFrame(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void RestoreMenuArea(std::int16_t x1, std::int16_t y1);

}  // namespace ui
