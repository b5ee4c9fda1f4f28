#include "sim/detail/box_step.h"

#include <cstring>

namespace sim::slabs {

// What lies before the first row decided, between one plane's last row and the next plane's
// first, and after.
void CopyRestOfNext(const StepSetting& s, const CellState* next, CellState* current) {
  int from = 0;
  for (int x = 1; x <= s.extentX; ++x) {
    const int firstRow = SlotIndex(x, 1, 0);
    std::memcpy(current + from, next + from, static_cast<std::size_t>(firstRow - from));
    from = SlotIndex(x, s.extentY + 1, 0);
  }
  std::memcpy(current + from, next + from, static_cast<std::size_t>(kGridSlots - from));
}

}  // namespace sim::slabs
