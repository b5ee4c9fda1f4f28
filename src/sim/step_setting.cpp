#include "sim/detail/step_setting.h"

#include <algorithm>

#include "sim/step.h"

namespace sim {

namespace {

// Extents above the largest one would make the step read beyond the grid at extent + 1.
int UsableExtent(std::uint8_t extent) { return std::min<int>(extent, kMaxExtent); }

std::uint8_t AsFlag(std::uint8_t flag) { return flag != 0 ? 1 : 0; }

}  // namespace

int ActiveNeighbourhoodEntry() {
  // A cycle length outside 1..4 can only come from outside the dialog; it is read as the nearest
  // length that exists rather than dividing by zero or leaving the table.
  const int length = std::clamp<int>(neighbourhoodCycleLength, 1, kNeighbourhoodEntries);
  // The counter goes negative after 32,767. The remainder is taken the mathematical way, so the
  // entry stays within 1..length and follows the counter as it is shown; with length 3 the entry
  // of 32,767 comes once more at -32,768, as 65,536 counter values are no multiple of 3.
  int remainder = generationCounter % length;
  if (remainder < 0) remainder += length;
  return remainder + 1;
}

StepSetting CurrentStepSetting() {
  StepSetting setting{};
  setting.extentX = UsableExtent(universe.extents.x);
  setting.extentY = UsableExtent(universe.extents.y);
  setting.extentZ = UsableExtent(universe.extents.z);
  setting.wrapped = displayOptions.infiniteUniverse == 0;
  const NeighbourhoodEntry& chosen = neighbourhoodTable.entries[ActiveNeighbourhoodEntry() - 1];
  setting.entry = NeighbourhoodEntry{AsFlag(chosen.face), AsFlag(chosen.edge), AsFlag(chosen.corner),
                                     AsFlag(chosen.centre)};
  setting.neighbourCount = NeighbourCount(setting.entry);
  return setting;
}

void CountGeneration() {
  generationCounter = static_cast<std::int16_t>(static_cast<std::uint16_t>(generationCounter) + 1u);
}

}  // namespace sim
