#include "sim/detail/grid_copy.h"

#include <cstring>

namespace sim {

// What lies before the first row decided, between one plane's last decided row and the next
// plane's first, and after.
void CopyRestOfNext(const StepSetting& s, const CellState* next, CellState* current) {
  if (s.restKept) return;
  int from = 0;
  for (int x = s.firstX; x <= s.lastX; ++x) {
    const int firstRow = SlotIndex(x, s.firstY, 0);
    std::memcpy(current + from, next + from, static_cast<std::size_t>(firstRow - from));
    from = SlotIndex(x, s.lastY + 1, 0);
  }
  std::memcpy(current + from, next + from, static_cast<std::size_t>(kGridSlots - from));
}

void CopyDecidedRows(const StepSetting& s, const CellState* next, CellState* current) {
  const std::size_t rows = static_cast<std::size_t>(kGridSide * (s.lastY - s.firstY + 1));
  for (int x = s.firstX; x <= s.lastX; ++x) {
    const int firstRow = SlotIndex(x, s.firstY, 0);
    std::memcpy(current + firstRow, next + firstRow, rows);
  }
}

}  // namespace sim
