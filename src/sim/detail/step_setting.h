// What one generation works with, read from the model once: the extents the step may use, the
// boundary mode and the neighbourhood entry chosen by the counter.
#pragma once

#include <cstdint>

#include "sim/model.h"

namespace sim {

struct StepSetting {
  int extentX, extentY, extentZ;   // 0..kMaxExtent
  bool wrapped;
  NeighbourhoodEntry entry;        // flags as 0 or 1
  int neighbourCount;              // N, 0..27
};

StepSetting CurrentStepSetting();

// A slot byte outside 0..3 (no writer of this program stores one) reads as a dead cell, so the
// cell value table is never read out of range.
constexpr CellState ReadableState(std::uint8_t slot) { return slot <= Green ? slot : Dead; }

// Adds 1 as a signed 16-bit counter does, passing from 32,767 to -32,768.
void CountGeneration();

}  // namespace sim
