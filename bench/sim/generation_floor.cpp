#include "generation_floor.h"

#include <cstring>

#include "sim/detail/step_setting.h"
#include "sim/model.h"

namespace simbench {

using namespace sim;

void AdvanceFloorGeneration() {
  const StepSetting s = CurrentStepSetting();
  if (s.extentX != 0 && s.extentY != 0 && s.extentZ != 0) {
    // The cells lie in one stretch of slots, from (1, 1, 1) to the last cell, with the border
    // slots of rows and planes between them; those hold the same in both grids. On a full
    // universe the cells are nine tenths of the stretch, and one long copy of it took less time
    // here than one copy a plane of just its rows of cells.
    const int first = SlotIndex(1, 1, 1), last = SlotIndex(s.extentX, s.extentY, s.extentZ);
    std::memcpy(universe.next.data() + first, universe.current.data() + first,
                static_cast<std::size_t>(last - first + 1));
  }
  universe.current = universe.next;
  generationCounter = Counted(generationCounter);
}

}  // namespace simbench
