// Decimal numbers as the program writes them (the status panel, the dialogs' values and counts):
// right-aligned in a field of fixed width, a longer number taking as many characters as it needs.
#pragma once

#include <cstdint>

#include "platform/short_text.h"

namespace ui {

platform::ShortText RightAligned(std::int32_t value, int width);

}  // namespace ui
