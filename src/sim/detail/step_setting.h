// What one generation works with, read once from the records it is computed from (the
// program's or a World's): the grid it reads, the rules, the extents the step may use, the
// boundary mode and the neighbourhood entry chosen by the counter. The step reads nothing else.
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace sim {

struct StepSetting {
  const CellState* current;        // the grid the generation is read from, kGridSlots slots
  const RuleTable* rules;
  int extentX, extentY, extentZ;   // 0..kMaxExtent
  bool wrapped;
  NeighbourhoodEntry entry;        // flags as 0 or 1
  int neighbourCount;              // N, 0..27
  // The cells decided: planes firstX..lastX and rows firstY..lastY, within 1..extent; all of
  // them unless the generation is restricted to the region around the cells that are not dead.
  int firstX, lastX, firstY, lastY;
  // Restricted: every slot outside the decided planes and rows holds the same in both grids, so
  // none of them is copied from `next` into `current`.
  bool restKept;
};

StepSetting SettingOf(const Universe& universe, const RuleTable& rules, const NeighbourhoodTable& neighbourhoods,
                      std::uint8_t cycleLength, std::int16_t counter, bool wrapped);
// From the program's records.
StepSetting CurrentStepSetting();

// Extents above the largest one would make the step read beyond the grid at extent + 1.
constexpr int UsableExtent(std::uint8_t extent) { return extent < kMaxExtent ? extent : kMaxExtent; }

// The neighbourhood entry (1..cycle length) of the generation computed from `counter`.
int NeighbourhoodEntryOf(std::uint8_t cycleLength, std::int16_t counter);

// A slot byte outside 0..3 (no writer of this program stores one) reads as a dead cell, so the
// cell value table is never read out of range.
constexpr CellState ReadableState(std::uint8_t slot) { return slot <= Green ? slot : Dead; }

// The counter after one more generation: a signed 16-bit counter's + 1, passing from 32,767 to
// -32,768.
constexpr std::int16_t Counted(std::int16_t counter) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(counter) + 1u);
}

}  // namespace sim
