#include "view/scroll_thumb.h"

#include "platform/real.h"

namespace view {

std::int16_t ScrollThumbX(std::uint8_t entryCount, std::uint8_t page) {
  // Byte arithmetic as the dialog always had it: an empty listing gives 233.
  const std::uint8_t lastPageFirst = entryCount % 24 != 0
                                         ? static_cast<std::uint8_t>(entryCount - entryCount % 24 + 1)
                                         : static_cast<std::uint8_t>(entryCount - 23);
  using platform::Real;
  Real offset = Real(182) / Real(lastPageFirst) * Real(page) * Real(24);
  std::int32_t t = 184 + Trunc(offset);
  if (t > 350) t = 350;
  return static_cast<std::int16_t>(t);
}

}  // namespace view
