// Decimal numbers as the status panel writes them: right-aligned in a field of fixed width,
// a longer number taking as many characters as it needs.
#pragma once

#include <cstdint>

#include "platform/short_text.h"

namespace shell {

platform::ShortText RightAligned(std::int32_t value, int width);

}  // namespace shell
