// The cell spacing dialog's decision apart from its drawing: where a press of its up or down
// button takes the spacing. Internal to the dialogs.
#pragma once

#include <cstdint>

#include "view/view_settings.h"

namespace dialogs {

inline constexpr auto kSmallestSpacing = static_cast<std::int8_t>(view::kSpacingRange.least);
inline constexpr auto kLargestSpacing = static_cast<std::int8_t>(view::kSpacingRange.most);

// Up is looked at first; a press at the limit changes nothing.
constexpr std::int8_t SpacingAfter(std::int8_t spacing, bool up, bool down) {
  if (up && spacing < kLargestSpacing) return static_cast<std::int8_t>(spacing + 1);
  if (down && spacing > kSmallestSpacing) return static_cast<std::int8_t>(spacing - 1);
  return spacing;
}

}  // namespace dialogs
