#include "sim/detail/step_setting.h"

#include <algorithm>

#include "sim/step.h"

namespace sim {

namespace {

std::uint8_t AsFlag(std::uint8_t flag) { return flag != 0 ? 1 : 0; }

}  // namespace


int NeighbourhoodEntryOf(std::uint8_t cycleLength, std::int16_t counter) {
  // A cycle length outside 1..4 can only come from outside the dialog; it is read as the nearest
  // length that exists rather than dividing by zero or leaving the table.
  const int length = std::clamp<int>(cycleLength, 1, kNeighbourhoodEntries);
  // The counter goes negative after 32,767. The remainder is taken the mathematical way, so the
  // entry stays within 1..length and follows the counter as it is shown; with length 3 the entry
  // of 32,767 comes once more at -32,768, as 65,536 counter values are no multiple of 3.
  int remainder = counter % length;
  if (remainder < 0) remainder += length;
  return remainder + 1;
}

int ActiveNeighbourhoodEntry() { return NeighbourhoodEntryOf(neighbourhoodCycleLength, generationCounter); }

StepSetting SettingOf(const Universe& universe, const RuleTable& rules, const NeighbourhoodTable& neighbourhoods,
                      std::uint8_t cycleLength, std::int16_t counter, bool wrapped) {
  StepSetting setting{};
  setting.current = universe.current.data();
  setting.rules = &rules;
  setting.extentX = UsableExtent(universe.extents.x);
  setting.extentY = UsableExtent(universe.extents.y);
  setting.extentZ = UsableExtent(universe.extents.z);
  setting.wrapped = wrapped;
  const NeighbourhoodEntry& chosen = neighbourhoods.entries[NeighbourhoodEntryOf(cycleLength, counter) - 1];
  setting.entry = NeighbourhoodEntry{AsFlag(chosen.face), AsFlag(chosen.edge), AsFlag(chosen.corner),
                                     AsFlag(chosen.centre)};
  setting.neighbourCount = NeighbourCount(setting.entry);
  setting.firstX = 1;
  setting.lastX = setting.extentX;
  setting.firstY = 1;
  setting.lastY = setting.extentY;
  setting.restKept = false;
  return setting;
}

StepSetting CurrentStepSetting() {
  return SettingOf(universe, ruleTable, neighbourhoodTable, neighbourhoodCycleLength, generationCounter,
                   displayOptions.infiniteUniverse == 0);
}

}  // namespace sim
