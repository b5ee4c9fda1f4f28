// The modal drop-down menu: a grooved box of push buttons, one per entry, drawn over the screen
// and the screen put back exactly when it closes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/short_text.h"
#include "ui/rect.h"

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
void RunDropDownMenu(Rect box, const MenuEntries& entries, std::uint8_t& choice);

// The menu's steps; the box's corners in order. Only one area can be kept at a time, and it goes
// back where it was taken.
void SaveMenuArea(Rect box);
void DrawMenuFrame(Rect box);
void RestoreMenuArea();
// Lets go of a kept area without putting it back.
void ForgetMenuArea();

}  // namespace ui
